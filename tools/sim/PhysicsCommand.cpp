// korvu-sim physics: run the world from a layout until every ball rests; print where the balls
// ended, how far they travelled and how often they met balls and cushions; draw the paths.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "BallInput.h"
#include "Command.h"
#include "TopView.h"
#include "physics/TableSimulation.h"

namespace Korvu::Sim {

namespace {

using GameCore::Physics::TableSimulation;
using GameCore::Physics::Bodies::Body;

// Drives the table simulation directly and measures what its balls do. Run checks the options,
// builds the table, adds the balls and lets them settle, and only then hands out velocities and
// hooks up the contact counter. From there each step goes in a fixed order: ContactCounter::Begin,
// the step, then track, since the counter compares consecutive steps and the path sums compare
// consecutive positions. The totals gather in locals of Run and end in one JSON object, from which
// the text output takes its ball lines too.
struct PhysicsOptions {
    int table = 12;
    std::string balls;
    bool rack = false;
    std::string strike;
    bool skip = false;
    std::string png;
    bool json = false;
    double maxSeconds = 120.0;
    std::string trace;
};

// Counts contacts as they begin: a pair touching in consecutive steps is one contact.
class ContactCounter {
public:
    explicit ContactCounter(std::function<bool(const Body&)> isBall) : _isBall(std::move(isBall)) {}
    // Has to run before each step. The pairs of the step just done become the previous ones, and
    // the set emptied here collects the new ones. Without it a pair would stay known after the
    // bodies part, and their next contact would not count.
    void Begin() {
        std::swap(_previous, _current);
        _current.clear();
    }
    // Builds one 64-bit key per pair, the first id in the upper half and the second in the lower.
    // Two balls are ordered by id, so 3 meeting 7 and 7 meeting 3 both give 3 << 32 | 7 =
    // 12884901895 and count once.
    void Add(const Body& ball, const Body& other) {
        const bool ballPair = other.type == Body::SPHERE && _isBall(other);
        // The cast to 32 bits comes before the widening, so a negative id cannot spread its sign
        // bits over the other half of the key.
        uint64_t a = static_cast<uint32_t>(ball.id), b = static_cast<uint32_t>(other.id);
        if (ballPair && b < a) std::swap(a, b);
        const uint64_t key = a << 32 | b;
        // The insert comes first on purpose: a contact that goes on is not counted again, but it
        // must still enter the current set, or the step after next would take it for a new one.
        if (!_current.insert(key).second || _previous.count(key)) return;
        // The class of the other body picks the counter. A pair that is neither cushion, jaw nor
        // ball against ball is remembered in the set but adds to no total.
        switch (other.classID) {
            case Body::BORDER:
            case Body::BORDER_END: ++cushion; break;
            case Body::POCKET_SPHERE: ++jaw; break;
            default:
                if (ballPair) ++ballBall;
                break;
        }
    }
    long ballBall = 0, cushion = 0, jaw = 0;

private:
    std::function<bool(const Body&)> _isBall;
    std::unordered_set<uint64_t> _previous, _current;
};

// Rounds to three decimals, halves away from zero: 1.23456 becomes 1234.56, then 1235, then 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

const char* PlaceName(TableSimulation::BallPlace p) {
    switch (p) {
        case TableSimulation::BallPlace::ON_TABLE: return "ON_TABLE";
        case TableSimulation::BallPlace::POCKET: return "POCKET";
        case TableSimulation::BallPlace::OUT: return "OUT";
    }
    return "ON_TABLE";
}

int Run(const PhysicsOptions& o) {
    // True when both sources are given or neither is, so exactly one of them gets past this point.
    if (o.rack == !o.balls.empty()) {
        PrintError("physics: give either --balls FILE or --rack");
        return EXIT_BAD_INPUT;
    }
    glm::vec2 strike(0.0f);
    const bool hasStrike = !o.strike.empty();
    std::string error;
    if (hasStrike && !ParseStrike(o.strike, strike, error)) {
        PrintError("physics: " + error);
        return EXIT_BAD_INPUT;
    }
    std::string layoutText;
    if (!o.balls.empty() && !ReadInputText(o.balls, layoutText, error)) {
        PrintError("physics: cannot read ball file " + error);
        return EXIT_BAD_INPUT;
    }

    auto sim = TableSimulation::Create(o.table == 12 ? 1 : 0, error);
    if (!sim) {
        PrintError("physics: " + error);
        return EXIT_RUN_FAILED;
    }
    const float radius = TableSimulation::BALL_RADIUS;

    // The layout goes in at rest; velocities are given after the optional settle.
    std::vector<BallSpec> specs;
    int cueball = 0;
    if (o.rack) {
        sim->AddRack();
        // One default spec per racked ball, so that the velocity loop below can index specs by
        // ball in both cases.
        specs.resize(static_cast<size_t>(sim->ballCount()));
    } else {
        // The limits come from the created table, which is why the text is parsed only now
        // although it was read earlier.
        FieldLimits field{sim->table().halfWidth(), sim->table().halfLength(), radius};
        if (!ParseBalls(layoutText, field, specs, error)) {
            PrintError("physics: \"" + o.balls + "\": " + error);
            return EXIT_BAD_INPUT;
        }
        // Balls are added in file order because the rest of Run takes specs[i] and sim->ball(i)
        // for the same ball. Of several specs marked as cue ball, this loop keeps the last; with
        // none marked, ball 0 stays the cue ball.
        for (size_t i = 0; i < specs.size(); ++i) {
            sim->AddBall(specs[i].position);
            if (specs[i].cueball) cueball = static_cast<int>(i);
        }
    }
    sim->SetCueball(cueball);
    // The strike replaces a velocity the layout gave the cue ball. Its second number is z:
    // "1000,-250" becomes (1000, 0, -250).
    if (hasStrike) specs[static_cast<size_t>(cueball)].linVelocity = glm::vec3(strike.x, 0.0f, strike.y);

    // As at the start of a game, the layout first settles silently (balls given above the cloth
    // drop onto it); --skip starts from the layout exactly as given.
    if (!o.skip) sim->Skip();
    for (int i = 0; i < sim->ballCount(); ++i) {
        auto& b = sim->ball(i);
        const BallSpec& s = specs[static_cast<size_t>(i)];
        // Only the velocities are overwritten; the position stays where the settle left it.
        // Whatever speed the settle left is replaced as well, for balls without a velocity of
        // their own too.
        b.currentState.linVelocity = s.linVelocity;
        b.currentState.rotVelocity = s.rotVelocity;
        b.CopyCurrentStateToOld();
        b.StoreState();
        b.Activate();
    }

    const int n = sim->ballCount();
    // The keys are addresses of the simulation's bodies, so the map holds only as long as those
    // bodies stay where they are.
    std::unordered_map<const Body*, int> index;
    for (int i = 0; i < n; ++i) index[&sim->ball(i)] = i;
    ContactCounter contacts([&index](const Body& b) { return index.count(&b) > 0; });
    // Added after the settle, so contacts made while the layout drops into place are not in the
    // totals.
    sim->world().OnCollision.Add([&contacts](const GameCore::Physics::Events::CollisionEventData& e) {
        if (e.ball && e.other) contacts.Add(*e.ball, *e.other);
    });

    std::vector<double> pathLength(static_cast<size_t>(n), 0.0);
    std::vector<std::vector<glm::vec2>> paths(static_cast<size_t>(n));
    std::vector<glm::vec3> last(static_cast<size_t>(n));
    // Each path starts with the settled position. This also lets track call back() on a path
    // without checking that it is empty.
    for (int i = 0; i < n; ++i) {
        last[static_cast<size_t>(i)] = sim->ball(i).currentState.position;
        paths[static_cast<size_t>(i)].emplace_back(last[static_cast<size_t>(i)].x, last[static_cast<size_t>(i)].z);
    }
    // The deleter closes the file on every early return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
    if (!o.trace.empty()) {
        trace.reset(std::fopen(o.trace.c_str(), "w"));
        if (!trace) {
            PrintError("physics: cannot write trace \"" + o.trace + "\"");
            return EXIT_BAD_INPUT;
        }
        std::fprintf(trace.get(), "step,ball,x,y,z,vx,vy,vz\n");
    }
    long steps = 0;
    // Takes in the positions after a step. The path length adds up each movement in three
    // dimensions, while the drawn path gets a point only after 2 mm in the x-z plane. A ball
    // moving 0.7 mm a step adds 0.7 to its length each time but gets a new point at the third
    // step, at 2.1 mm.
    auto track = [&] {
        for (int i = 0; i < n; ++i) {
            if (trace) {
                const auto& s = sim->ball(i).currentState;
                // Balls with no linear velocity write no line, so a step in which only one ball
                // moves takes one row.
                if (glm::length(s.linVelocity) > 0.0f)
                    std::fprintf(trace.get(), "%ld,%d,%.3f,%.3f,%.3f,%.1f,%.1f,%.1f\n", steps, i, s.position.x,
                                 s.position.y, s.position.z, s.linVelocity.x, s.linVelocity.y, s.linVelocity.z);
            }
            const size_t k = static_cast<size_t>(i);
            const glm::vec3 p = sim->ball(i).currentState.position;
            pathLength[k] += glm::distance(p, last[k]);
            last[k] = p;
            const glm::vec2 xz(p.x, p.z);
            if (glm::distance(xz, paths[k].back()) >= 2.0f) paths[k].push_back(xz);
        }
    };

    // Frames of five steps, the ball set's pocket and out bookkeeping after each frame.
    const long maxSteps = static_cast<long>(o.maxSeconds * 300.0);
    bool rested = false;
    const auto t0 = std::chrono::steady_clock::now();
    while (!rested && steps < maxSteps) {
        for (int s = 0; s < 4 && !rested; ++s) {
            contacts.Begin();
            ++steps;
            rested = !sim->Step();
            track();
        }
        // The fifth step of a frame runs with the bookkeeping; after a stop it only books.
        if (!rested) {
            contacts.Begin();
            ++steps;
        }
        // The call stands left of the || so that it also runs when the balls have already stopped;
        // the other way round, the short circuit would drop the bookkeeping of the last frame.
        rested = sim->StepUntilRest(1) >= 0 || rested;
        track();
    }
    // Covers the stepping and the trace writing, but not the settle or the drawing.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Every line of the trace reached the file (a full disk fails here, not silently).
    if (trace && (std::fflush(trace.get()) != 0 || std::ferror(trace.get()) || std::fclose(trace.release()) != 0)) {
        PrintError("physics: cannot write trace \"" + o.trace + "\"");
        return EXIT_BAD_INPUT;
    }
    if (!rested) {
        std::ostringstream limit;
        limit << o.maxSeconds;
        PrintError("physics: the balls did not come to rest within " + limit.str() + " simulated seconds");
        return EXIT_RUN_FAILED;
    }

    if (!o.png.empty()) {
        TopView view(sim->table());
        view.DrawTable();
        if (!o.skip)
            for (int i = 0; i < n; ++i) view.DrawPath(paths[static_cast<size_t>(i)], TopView::PathColour(i));
        for (int i = 0; i < n; ++i) {
            const glm::vec3 p = sim->ball(i).currentState.position;
            view.DrawBall({p.x, p.z}, i, i == cueball, sim->place(i) != TableSimulation::BallPlace::ON_TABLE);
        }
        if (!view.WritePng(o.png)) {
            PrintError("physics: cannot write PNG \"" + o.png + "\"");
            return EXIT_BAD_INPUT;
        }
    }

    nlohmann::ordered_json out;
    out["table"] = o.table;
    out["steps"] = steps;
    out["simulatedSeconds"] = Round3(static_cast<double>(steps) * TableSimulation::TIME_STEP);
    // Real time, left unrounded; it differs from run to run, so it has to be left out when two
    // results are compared.
    out["wallSeconds"] = wall;
    out["balls"] = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = sim->ball(i).currentState.position;
        nlohmann::ordered_json b;
        b["index"] = i;
        b["state"] = PlaceName(sim->place(i));
        // The pocket is asked for only when the ball is in one; the others report -1.
        b["pocket"] = sim->place(i) == TableSimulation::BallPlace::POCKET ? sim->pocketOf(i) : -1;
        b["x"] = Round3(p.x);
        b["y"] = Round3(p.y);
        b["z"] = Round3(p.z);
        b["pathLength"] = Round3(pathLength[static_cast<size_t>(i)]);
        b["speed"] = Round3(glm::length(sim->ball(i).currentState.linVelocity));
        out["balls"].push_back(b);
    }
    out["ballBallContacts"] = contacts.ballBall;
    out["cushionContacts"] = contacts.cushion;
    out["jawContacts"] = contacts.jaw;

    if (o.json) {
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("table %d ft: %ld steps, %.3f s simulated in %.4f s\n", o.table, steps,
                    out["simulatedSeconds"].get<double>(), wall);
        for (const auto& b : out["balls"])
            std::printf("  ball %2d  %-8s pocket %2d  x %9.2f  z %9.2f  path %8.1f\n", b["index"].get<int>(),
                        b["state"].get<std::string>().c_str(), b["pocket"].get<int>(), b["x"].get<double>(),
                        b["z"].get<double>(), b["pathLength"].get<double>());
        std::printf("contacts: %ld ball-ball, %ld cushion, %ld jaw\n", contacts.ballBall, contacts.cushion,
                    contacts.jaw);
    }
    return EXIT_OK;
}

const bool registered = RegisterCommand(
    {"physics", "Run the physics world from a layout until every ball rests", [](CLI::App& sub) {
         // The options bind to fields of this object and are filled in after this function has
         // returned. The returned lambda holds a share of it, which keeps it alive until Run reads
         // it.
         auto o = std::make_shared<PhysicsOptions>();
         sub.add_option("--table", o->table, "table size in feet")
             ->check(CLI::IsMember({10, 12}))
             ->default_val(12);
         sub.add_option("--balls", o->balls,
                        "JSON list of balls: {\"x\",\"z\"} in mm, optional \"y\", \"v\":[vx,vy,vz] mm/s, "
                        "\"w\":[wx,wy,wz] rad/s, \"cueball\":true");
         sub.add_flag("--rack", o->rack, "the start layout of the ball description");
         sub.add_option("--strike", o->strike, "\"vx,vz\": initial velocity of the cue ball, mm/s");
         sub.add_flag("--skip", o->skip,
                      "skip the silent settle of the layout before the shot (start exactly as given) and "
                      "leave the paths out of the picture");
         sub.add_option("--png", o->png, "write a top view with the paths to this PNG file");
         sub.add_flag("--json", o->json, "print the result as JSON");
         RequireFinite(sub.add_option("--max-seconds", o->maxSeconds, "give up after this much simulated time"))
             ->check(CLI::Range(0.1, 3600.0));
         sub.add_option("--trace", o->trace, "write every moving ball's state after each step (CSV)");
         return [o] { return Run(*o); };
     }});

}  // namespace

}  // namespace Korvu::Sim
