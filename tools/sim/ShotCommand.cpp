// korvu-sim shot: one cue strike on the game core, headless. The cue is posed around the cue ball
// as a player poses it (pan, tilt, tip offset), brought to the ball as the strike animation does,
// and the core strikes through the cue's GenerateHit and the ball set's Hit; frames of 1/60 s (or
// 1/N s with --fps N) run until the core reports that every ball rests. Prints the strike, where every ball ended and the
// rule flags the shot left on it; optionally draws the top view with the paths.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "Command.h"
#include "ShotLayout.h"
#include "TopView.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CueFactory.h"
#include "cue/CuePrefabs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"

namespace Korvu::Sim {

namespace {

using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;
using GameCore::Cue::CueBase;
using GameCore::Cue::HitDesc;
using nlohmann::ordered_json;

// Plays a single cue strike through the whole game core and reports its outcome. Run checks the
// pose, starts the engine on the headless backends, sets up the core and, if asked, replaces its
// balls with a layout. The pose is applied twice, once to record the strike and once for the
// core's own hit. Collision events and the state after each frame feed the paths, and the core's
// stop event ends the loop. The order matters: settings before the core, handlers before the hit,
// results only after the rest.
constexpr double MAX_SECONDS = 120.0;  // of simulated time before giving up on the rest

struct ShotOptions {
    int table = 12;
    bool rack = false;
    uint64_t seed = 0;
    std::string layout;
    int cueball = 0;
    double pan = 0.0;
    double tilt = 0.0;
    std::string offset;
    double power = 0.0;
    int fps = GameCore::Core::BASE_FRAMERATE;
    std::string png;
    bool json = false;
};

// Hands back the exit code, so a check can report and leave Run in one return statement.
int BadInput(const std::string& message) {
    PrintError("shot: " + message);
    return EXIT_BAD_INPUT;
}

// Stream formatting keeps six significant digits and drops trailing zeros: 120.0 reads "120",
// where std::to_string would give "120.000000".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Keeps three decimals. A tiny negative value such as -0.0004 becomes -0.0, sign included.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

const char* StateName(BallBase::State s) {
    switch (s) {
        case BallBase::CLEAR: return "CLEAR";
        case BallBase::ON_TABLE: return "ON_TABLE";
        case BallBase::POCKET: return "POCKET";
        case BallBase::OUT: return "OUT";
        case BallBase::RACK: return "RACK";
    }
    return "CLEAR";
}

// The values go out unrounded, unlike the ball positions, so the strike is reported in full
// precision. The ordered JSON type keeps the keys in the order written here.
ordered_json HitJson(const HitDesc& hit) {
    const auto& c = hit.cueState;
    ordered_json s;
    s["pan"] = c.pan;
    s["tilt"] = c.tilt;
    s["distance"] = c.distance;
    s["offsetX"] = c.offsetX;
    s["offsetY"] = c.offsetY;
    s["chalk"] = c.chalk;
    s["cuePositionX"] = c.cuePositionX;
    s["cuePositionY"] = c.cuePositionY;
    s["cuePositionZ"] = c.cuePositionZ;
    s["cueDirectionX"] = c.cueDirectionX;
    s["cueDirectionY"] = c.cueDirectionY;
    s["cueDirectionZ"] = c.cueDirectionZ;
    s["cueballID"] = c.cueballID;
    ordered_json j;
    j["cueball"] = hit.cueball;
    j["power"] = hit.power;
    j["cueState"] = s;
    return j;
}

// Checks of the values that need no table; an empty answer when they are fine.
std::string CheckPose(const ShotOptions& o, glm::vec2& offset) {
    if (o.rack == !o.layout.empty()) return "give either --layout FILE or --rack";
    // Tested after the cast because the cue takes a float: 1e39 is finite as a double but infinite
    // as a float.
    if (!std::isfinite(static_cast<float>(o.pan))) return "--pan must be a finite angle in radians";
    if (!std::isfinite(o.tilt) || o.tilt < 0.0 || o.tilt > static_cast<double>(CueBase::MAX_TILT))
        return "--tilt must be from 0 to " + Num(CueBase::MAX_TILT) + " rad (80 degrees), got " + Num(o.tilt);
    // Written as a negated range so that NaN is refused too; every comparison with NaN is false,
    // which makes the whole test true.
    if (!(o.power >= 0.0 && o.power <= 1.0)) return "--power must be from 0 to 1, got " + Num(o.power);
    offset = glm::vec2(0.0f);
    if (!o.offset.empty()) {
        if (!ParsePair(o.offset, offset)) return "--offset expects \"x,y\" in ball radii, got \"" + o.offset + "\"";
        // The length counts, not each number alone: 0.6,0.6 has length 0.849 and passes, while
        // 0.8,0.8 has 1.131 and is refused.
        if (glm::length(offset) > 1.0f)
            return "--offset " + o.offset + " lies off the ball face (its length must be at most 1 ball radius)";
    }
    return {};
}

int Run(const ShotOptions& o) {
    glm::vec2 offset(0.0f);
    // Runs before the engine is started, so a bad pose costs nothing and leaves nothing to shut
    // down.
    if (std::string problem = CheckPose(o, offset); !problem.empty()) return BadInput(problem);
    std::string layoutText, readError;
    if (!o.layout.empty() && !ReadInputText(o.layout, layoutText, readError))
        return BadInput("cannot read layout file " + readError);

    // The game core on the headless backend: fixed frames, recorded sound, the game's templates.
    Engine::HeadlessBackend backend;
    backend.SetFrameRate(o.fps);
    Engine::HeadlessAudio audio;
    // Everything made below goes before the backends do.
    struct Shutdown {
        // Locals are destroyed in reverse order, so this runs while audio and backend still exist,
        // on each of the early returns below as well.
        ~Shutdown() { Engine::Engine::Shutdown(); }
    } shutdown;
    // Seeded before Init, because the rack order already draws on the random source.
    Engine::Random::Seed(o.seed);
    Managers::Settings::ResetToDefaults();
    // Follows the reset, which would otherwise undo it, and comes before the core's environment
    // reads the table size below. 1 is the 12 ft table, 0 the 10 ft one.
    Managers::Settings::setTableSize(o.table == 12 ? 1 : 0);
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();

    // A main camera above the near end: the balls' sounds are scaled by the distance to it.
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->setTag(Engine::Camera::kMainCameraTag);
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->transform().setPosition({0.0f, 3.0f, -1.0f});
    cameraObject->transform().LookAt(glm::vec3(0.0f));

    Engine::GameObject* game = Engine::GameObject::Create("Game");
    GameCore::Core* core = game->AddComponent<GameCore::Core>();
    // Table size and cue go into the environment before Init is called on the core.
    core->environment().tableSize = Managers::Settings::TableSize();
    GameCore::Cue::InstallCue(core->environment());
    std::string error;
    if (!core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &error)) {
        PrintError("shot: " + error);
        return EXIT_RUN_FAILED;
    }
    BallsBase& balls = *core->balls();
    CueBase& cue = *core->cue();
    const GameCore::Table::TableBase& table = *core->table();
    const int n = balls.count();

    if (!o.layout.empty()) {
        // The parser needs the table's measures, the ball radius and the number of balls, all
        // known only after Init.
        const FieldLimits field{table.halfWidth(), table.halfLength(), balls.radius()};
        std::vector<ShotBall> layout;
        if (!ParseShotLayout(layoutText, field, n, layout, error))
            return BadInput("\"" + o.layout + "\": " + error);
        // All balls are cleared before the listed ones are placed, so a ball missing from the list
        // does not keep its place from the start layout. Each ball is put at a height of one
        // radius. With --rack this block is skipped and the balls stay as Init left them.
        for (int i = 0; i < n; ++i) balls.ClearBall(balls.ball(i));
        for (const ShotBall& b : layout) balls.PutonBall(b.index, glm::vec3(b.xz.x, balls.radius(), b.xz.y));
    }
    const auto& onTable = balls.ballsOnTable();
    // Holds for the rack and for a layout alike. The range is tested first, then whether the ball
    // is among those on the table.
    if (o.cueball < 0 || o.cueball >= n || std::find(onTable.begin(), onTable.end(), o.cueball) == onTable.end()) {
        std::string listed;
        for (int i : onTable) listed += (listed.empty() ? "" : ", ") + std::to_string(i);
        return BadInput("--cueball " + std::to_string(o.cueball) + " is not on the table (balls on it: " +
                        (listed.empty() ? "none" : listed) + ")");
    }
    balls.ChangeCueball(o.cueball);

    // The cue as a player sets it up: shown on the cue ball (level and centred), turned to the pan,
    // raised to the tilt, the tip offset chosen; then the strike brings the tip to the ball.
    const auto pose = [&] {
        // Uses the cue ball's position, so ChangeCueball has to come before the first call.
        cue.PlacePivotInKorvuUnits(balls.cueballPositionInKorvuUnits());
        cue.setPan(static_cast<float>(o.pan));
        cue.setTilt(static_cast<float>(o.tilt));
        cue.Offset(offset);
        cue.setDistance(cue.instance().shootDistance());
    };
    // The strike record comes from the same pose the core strikes from: GenerateHit depends on
    // nothing else, and it puts the cue back at rest, so the pose is set up again for the core.
    pose();
    // Converted once, so the recorded strike and the core's own strike get the same float.
    const float power = static_cast<float>(o.power);
    const HitDesc hit = cue.GenerateHit(power);
    pose();

    std::unordered_map<const GameCore::Physics::Bodies::Body*, int> indexOf;
    for (int i = 0; i < n; ++i) indexOf[&balls.ball(i).body()] = i;
    std::vector<std::vector<glm::vec2>> paths(static_cast<size_t>(n));
    // Looks at the state at the moment of the call, so a ball that goes out gets no further points
    // from the frame loop.
    const auto inPlay = [&](int i) {
        const BallBase::State s = balls.ball(i).state();
        return s == BallBase::ON_TABLE || s == BallBase::POCKET;
    };
    // Adds a point only when the ball is at least 2 mm from its last one, or has none yet, which
    // keeps slow balls from piling up points.
    const auto track = [&](int i) {
        const glm::vec3 p = balls.ball(i).body().position();
        auto& path = paths[static_cast<size_t>(i)];
        const glm::vec2 xz(p.x, p.z);
        if (path.empty() || glm::distance(xz, path.back()) >= 2.0f) path.push_back(xz);
    };
    for (int i = 0; i < n; ++i)
        if (inPlay(i)) track(i);

    int firstHitBall = -1;
    // The frame loop sees balls only at the end of a frame, so the contact positions are added
    // here; otherwise a path could cut the corner where a ball turns at a cushion or another ball.
    core->physics()->OnCollision.Add([&](const GameCore::Physics::Events::CollisionEventData& e) {
        if (!e.ball || !e.other) return;
        const auto self = indexOf.find(e.ball);
        if (self == indexOf.end()) return;
        track(self->second);
        const auto other = indexOf.find(e.other);
        if (other == indexOf.end()) return;
        track(other->second);
        const int cueball = balls.cueballIndex();
        // Only the first contact of the cue ball with another ball is kept. The event may name the
        // cue ball on either side: with cue ball 0, both (0, 5) and (5, 0) give 5.
        if (firstHitBall < 0 && (self->second == cueball || other->second == cueball))
            firstHitBall = self->second == cueball ? other->second : self->second;
    });
    bool stopped = false;
    // Added before the hit so that the stop cannot be missed.
    core->OnPhysicStoppedAction.Add([&stopped] { stopped = true; });

    core->Hit(power);
    // Below 30 fps a frame simulates less than its own length (the core's step cap).
    using GameCore::Core;
    // The time one frame really advances, the smaller of its length and the step cap. At 60 fps
    // the limit is 120 * 60 = 7200 frames. At 10 fps, with the cap at 1/30 s, it is 3600; counting
    // full frames of 1/10 s would stop at 1200, after 40 simulated seconds.
    const double simulatedPerFrame = std::min(
        1.0 / o.fps, static_cast<double>(Core::MAX_SUB_STEPS) / (Core::BASE_FRAMERATE * Core::PHYSICS_SUB_STEPS));
    const int maxFrames = static_cast<int>(std::ceil(MAX_SECONDS / simulatedPerFrame));
    int frames = 0;
    while (!stopped && frames < maxFrames) {
        backend.RunFrames(1);
        ++frames;
        for (int i = 0; i < n; ++i)
            if (inPlay(i)) track(i);
    }
    if (!stopped) {
        PrintError("shot: the balls did not come to rest within " + Num(MAX_SECONDS) + " simulated seconds");
        return EXIT_RUN_FAILED;
    }

    if (!o.png.empty()) {
        TopView view(table);
        view.DrawTable();
        for (int i = 0; i < n; ++i) view.DrawPath(paths[static_cast<size_t>(i)], TopView::PathColour(i));
        for (int i = 0; i < n; ++i) {
            const BallBase& b = balls.ball(i);
            // Cleared balls and balls in the rack state have no position on the table to show.
            if (b.state() == BallBase::CLEAR || b.state() == BallBase::RACK) continue;
            const glm::vec3 p = b.body().position();
            view.DrawBall({p.x, p.z}, i, i == balls.cueballIndex(), b.state() != BallBase::ON_TABLE);
        }
        if (!view.WritePng(o.png)) return BadInput("cannot write PNG \"" + o.png + "\"");
    }

    ordered_json out;
    out["table"] = o.table;
    out["frames"] = frames;
    out["hitDesc"] = HitJson(hit);
    // Worked out here from the collision events, -1 if the cue ball met no ball; hitBall below is
    // the ball set's own record.
    out["firstHitBall"] = firstHitBall;
    out["hitBall"] = balls.hitBall();
    out["balls"] = ordered_json::array();
    for (int i = 0; i < n; ++i) {
        const BallBase& b = balls.ball(i);
        const glm::vec3 p = b.body().position();
        const bool placed = b.state() != BallBase::CLEAR && b.state() != BallBase::RACK;
        ordered_json j;
        j["index"] = i;
        j["state"] = StateName(b.state());
        j["pocket"] = b.state() == BallBase::POCKET ? b.pocketNumber() : -1;
        // Null instead of a number, so a reader does not take a leftover body position for a place
        // on the table.
        j["x"] = placed ? ordered_json(Round3(p.x)) : ordered_json(nullptr);
        j["z"] = placed ? ordered_json(Round3(p.z)) : ordered_json(nullptr);
        j["collided"] = b.collided();
        j["marked"] = b.marked();
        j["done"] = b.done();
        j["border"] = b.border();
        j["borders"] = b.borders();
        j["crossX"] = b.crossX();
        out["balls"].push_back(j);
    }

    if (o.json) {
        std::printf("%s\n", out.dump(2).c_str());
        return EXIT_OK;
    }
    const auto& c = hit.cueState;
    std::printf("table %d ft: ball %d struck at power %.4f (pan %.4f, tilt %.4f, offset %.3f,%.3f); %d frames\n",
                o.table, hit.cueball, hit.power, c.pan, c.tilt, c.offsetX, c.offsetY, frames);
    std::printf("first ball hit: %d\n", firstHitBall);
    for (const auto& b : out["balls"]) {
        // A null x marks a ball that was not placed; it gets a short line, as get<double>() on a
        // null would throw.
        if (b["x"].is_null()) {
            std::printf("  ball %2d  %s\n", b["index"].get<int>(), b["state"].get<std::string>().c_str());
            continue;
        }
        std::printf("  ball %2d  %-8s pocket %2d  x %9.2f  z %9.2f%s%s%s%s%s\n", b["index"].get<int>(),
                    b["state"].get<std::string>().c_str(), b["pocket"].get<int>(), b["x"].get<double>(),
                    b["z"].get<double>(), b["collided"].get<bool>() ? "  collided" : "",
                    b["marked"].get<bool>() ? "  marked" : "", b["done"].get<bool>() ? "  done" : "",
                    b["border"].get<bool>() ? "  border" : "", b["crossX"].get<bool>() ? "  crossX" : "");
    }
    return EXIT_OK;
}

const bool registered = RegisterCommand(
    {"shot", "Strike one ball with the cue on the game core and run the shot until every ball rests",
     [](CLI::App& sub) {
         // Kept alive by the returned lambda, since parsing fills these fields after this function
         // has returned.
         auto o = std::make_shared<ShotOptions>();
         sub.add_option("--table", o->table, "table size in feet")->check(CLI::IsMember({10, 12}))->required();
         sub.add_flag("--rack", o->rack, "the game's start layout (the rack and the cue ball on the home line)");
         AddSeedOption(sub, o->seed, "seed of the engine's random source: rack order, ball turns (default 0)");
         sub.add_option("--layout", o->layout,
                        "JSON list of the balls on the table: {\"index\", \"x\", \"z\"} in mm; "
                        "the balls not listed are off the table");
         sub.add_option("--cueball", o->cueball, "index of the ball to strike")->required();
         sub.add_option("--pan", o->pan,
                        "cue azimuth, rad: the cue lies towards (cos pan, sin pan) from the ball, "
                        "the shot goes the other way")
             ->required();
         sub.add_option("--tilt", o->tilt, "cue elevation, rad, 0 to 1.3962635 (default 0)");
         sub.add_option("--offset", o->offset, "\"x,y\": tip offset in ball radii, right and up (default 0,0)");
         sub.add_option("--power", o->power, "strike power, 0 to 1")->required();
         // The lower bound of 1 also keeps the division by fps in Run valid.
         sub.add_option("--fps", o->fps, "frames per second: each frame is 1/N s of game time (default 60)")
             ->check(CLI::Range(1, 1000));
         sub.add_option("--png", o->png, "write a top view with the paths to this PNG file");
         sub.add_flag("--json", o->json, "print the result as JSON");
         return [o] { return Run(*o); };
     }});

}  // namespace

}  // namespace Korvu::Sim
