/*
 * Plays shots on private copies of the table and reports where the balls end, what they touched
 * and which way they set off. Create loads the table and ball descriptions once, and each Play
 * builds a new table from them, so no shot affects the next. One Play copies the live bodies of a
 * game, the other places resting balls from coordinates; both then hand over to Run. SetGameTable
 * must come before the first kind if remembered bounce targets are to carry over.
 */
#include "LevelPredict.h"

#include <cmath>

#include "physics/TableBase.h"
#include "utils/Embed.h"

namespace Korvu::Sim {

using GameCore::Physics::TableSimulation;
using GameCore::Physics::Bodies::BallBody;
using Place = TableSimulation::BallPlace;

namespace {

// The copies are built with the quest game's table option set.
GameCore::Table::TableOptions QuestTable() {
    GameCore::Table::TableOptions options;
    options.goalGame = true;
    return options;
}

// Everything of a ball body that a step reads or carries from one step to the next.
void CopyBody(const BallBody& from, BallBody& to) {
    to.currentState = from.currentState;
    to.oldState = from.oldState;
    to.storedState = from.storedState;
    to.movable = from.movable;
    to.inactiveTime = from.inactiveTime;
    to.isActive = from.isActive;
    to.impulseDenominatorCounter = from.impulseDenominatorCounter;
    to.classID = from.classID;
    to.currentZone = from.currentZone;
    to.label = from.label;
    to.isCueball = from.isCueball;
    to.masseMode = from.masseMode;
    to.justHit = from.justHit;
    to.hitRestitutionCoef = from.hitRestitutionCoef;
    // This id belongs to the game's table and means nothing on the copy until Play translates it.
    to.lastCorrectedBounceTargetID = from.lastCorrectedBounceTargetID;
}

}  // namespace

// The tests run from most to least specific, and the first match names the shot. Tilt 0.4 with a
// side offset of 0.1 is a "jump", with 0.3 a "masse". At low tilt, potting ball 5 after first
// hitting ball 3 is a "combination". Cushions count only for a potted object ball, and the
// vertical offset matters only when nothing earlier applied.
std::string Prediction::Kind(float tilt, glm::vec2 offset) const {
    if (potted == 0) return "leave";
    if (tilt >= 0.35f) return std::fabs(offset.x) >= 0.2f ? "masse" : "jump";
    for (const PredictedBall& b : balls) {
        if (b.index == 0 || b.place != Place::POCKET) continue;
        if (b.index != firstHit) return "combination";
        if (b.touchedObjectBall) return "kiss";
        if (b.cushions > 0) return "bank";
    }
    if (offset.y >= 0.2f) return "follow";
    if (offset.y <= -0.2f) return "draw";
    return "straight";
}

// With three object balls, one pocketed and one off the table, the result is 2. Ball 0 is left
// out.
int Prediction::ballsLeft() const {
    int n = 0;
    // An object ball off the table comes back.
    for (const PredictedBall& b : balls) n += b.index != 0 && b.place != Place::POCKET;
    return n;
}

std::unique_ptr<ShotPredictor> ShotPredictor::Create(int tableSize, std::string& error) {
    std::unique_ptr<ShotPredictor> p(new ShotPredictor());
    p->_tableSize = tableSize;
    p->_sourceName = tableSize != 0 ? GameCore::Physics::PyramidTable::TABLE_12 : GameCore::Physics::PyramidTable::TABLE_10;
    if (!Utils::Embed::GetXML(p->_sourceName, p->_tableXml, error)) return nullptr;
    if (!GameCore::Physics::BallDescription::Load(GameCore::Physics::BallDescription::PYRAMID, p->_balls, error))
        return nullptr;
    // A trial table is built at once, so a description that cannot be used fails here with its
    // error and not at the first shot. Its half sizes are kept as well.
    const auto table = p->NewTable(error);
    if (!table) return nullptr;
    p->_halfWidth = table->table().halfWidth();
    p->_halfLength = table->table().halfLength();
    return p;
}

// Remembers the position of each body in the game table's list under its id. A null table leaves
// the map empty, and remembered targets then become -1 in Play.
void ShotPredictor::SetGameTable(const GameCore::Table::TableBase* table) {
    _gameBodyIndex.clear();
    if (!table) return;
    for (size_t i = 0; i < table->allBodies().size(); ++i) _gameBodyIndex[table->allBodies()[i]->id] = i;
}

std::unique_ptr<TableSimulation> ShotPredictor::NewTable(std::string& error) const {
    auto table = GameCore::Physics::PyramidTable::FromXml(nullptr, _tableXml, _sourceName, QuestTable(), error);
    if (!table) return nullptr;
    return TableSimulation::Create(std::move(table), _balls);
}

Prediction ShotPredictor::Play(const std::vector<std::pair<int, const BallBody*>>& balls,
                               const GameCore::Physics::Strike& strike, int track) {
    std::string error;
    auto sim = NewTable(error);
    std::vector<int> indices;
    int cueball = -1;
    for (const auto& [index, body] : balls) {
        const int i = sim->AddBall(body->currentState.position);
        BallBody& copy = sim->ball(i);
        CopyBody(*body, copy);
        // Ids differ between tables, so the target is matched by list position: if the game's id
        // stands fifth in its list, the copy gets the id of its own fifth body. This relies on
        // both tables listing their bodies in the same order. Unknown ids become -1, meaning no
        // target.
        if (copy.lastCorrectedBounceTargetID != -1) {
            const auto it = _gameBodyIndex.find(copy.lastCorrectedBounceTargetID);
            const auto& bodies = sim->table().allBodies();
            copy.lastCorrectedBounceTargetID = it != _gameBodyIndex.end() && it->second < bodies.size()
                                                   ? bodies[it->second]->id
                                                   : -1;
        }
        indices.push_back(index);
        if (index == 0) cueball = i;
    }
    // Without ball 0 there is nothing to strike; the empty prediction is returned and the
    // simulation count stays unchanged.
    if (cueball < 0) return {};
    sim->SetCueball(cueball);
    BallBody& b = sim->ball(cueball);
    // The flag is only raised, so a true value copied from the game survives a strike that does
    // not set it.
    if (strike.justHit) b.justHit = true;
    b.hitRestitutionCoef = strike.hitRestitutionCoef;
    // Clears the target copied above, so the struck ball starts without a remembered bounce.
    b.lastCorrectedBounceTargetID = -1;
    b.Hit(strike.impulse, strike.delta, GameCore::Physics::HIT_SPIN, GameCore::Physics::HIT_STIFFNESS, strike.masseMode);
    return Run(*sim, indices, track);
}

Prediction ShotPredictor::Play(const std::vector<std::pair<int, glm::vec2>>& balls,
                               const GameCore::Physics::CueStroke& stroke) {
    std::string error;
    auto sim = NewTable(error);
    std::vector<int> indices;
    for (const auto& [index, xz] : balls) {
        sim->AddBall(glm::vec3(xz.x, TableSimulation::BALL_RADIUS, xz.y));
        indices.push_back(index);
    }
    // The stroke goes to slot 0, so ball 0 must be first in the list; any other order returns an
    // empty prediction.
    if (indices.empty() || indices.front() != 0) return {};
    sim->SetCueball(0);
    sim->Hit(0, stroke);
    return Run(*sim, indices, -1);
}

// Steps the table until rest or the step limit. The listener gathers contacts meanwhile, and the
// final places are read at the end. Vectors here go by slot in the simulation; `indices` turns a
// slot into the caller's ball index.
Prediction ShotPredictor::Run(TableSimulation& sim, const std::vector<int>& indices, int track) {
    ++_simulations;
    Prediction p;
    // Frame by frame, as the game steps it, noting the direction each ball first moves in.
    const size_t n = static_cast<size_t>(sim.ballCount());
    // A zero vector marks a ball that has not yet moved.
    std::vector<glm::vec2> headings(n, glm::vec2(0.0f));
    // Who met whom: a contact lasting several steps counts once.
    std::vector<int> cushions(n, 0);
    std::vector<bool> touched(n, false);
    // Starting at -10 lets a contact at step 0 count, since 0 - (-10) is greater than 1.
    std::vector<int64_t> lastCushionStep(n, -10);
    // Finds the slot of a body, or -1 when it is not a ball, which is how cushions are told from
    // balls below.
    const auto slot = [&](const GameCore::Physics::Bodies::Body* body) {
        for (size_t i = 0; i < n; ++i)
            if (&sim.ball(static_cast<int>(i)) == body) return static_cast<int>(i);
        return -1;
    };
    const auto token = sim.world().OnCollision.Add([&](const GameCore::Physics::Events::CollisionEventData& e) {
        const int a = slot(e.ball);
        if (a < 0 || !e.other) return;
        const int b = slot(e.other);
        if (b >= 0) {
            const int ia = indices[static_cast<size_t>(a)], ib = indices[static_cast<size_t>(b)];
            // Only a contact involving ball 0 can set this, and only the first one does; object
            // balls meeting each other earlier leave it open.
            if (p.firstHit < 0 && (ia == 0 || ib == 0)) p.firstHit = ia == 0 ? ib : ia;
            if (ia != 0 && ib != 0) touched[static_cast<size_t>(a)] = touched[static_cast<size_t>(b)] = true;
        } else if (e.other->classID == GameCore::Physics::Bodies::Body::BORDER &&
                   GameCore::Table::Zones::PocketNumber(e.ball->currentZone) < 0) {
            // A cushion away from the pockets: the mouths' own cushion ends do not make a bank.
            if (sim.steps() - lastCushionStep[static_cast<size_t>(a)] > 1) ++cushions[static_cast<size_t>(a)];
            // Updated on each contact, counted or not, so steps 100, 101 and 102 make one cushion,
            // while a return at step 104 makes a second.
            lastCushionStep[static_cast<size_t>(a)] = sim.steps();
        }
    });
    int tracked = -1;
    for (size_t i = 0; i < n; ++i)
        if (indices[i] == track) tracked = static_cast<int>(i);
    p.rested = false;
    // If the limit runs out first, `rested` stays false and the balls are reported where they are
    // at that moment.
    for (int steps = 0; steps < MAX_STEPS; steps += 5) {
        const bool stopped = sim.StepUntilRest(5) >= 0;
        for (size_t i = 0; i < n; ++i) {
            if (headings[i] != glm::vec2(0.0f)) continue;
            const glm::vec3 v = sim.ball(static_cast<int>(i)).currentState.linVelocity;
            const float speed = std::sqrt(v.x * v.x + v.z * v.z);
            // Taken once, at the first check with a horizontal speed above 1.0. A velocity of x 3
            // and z 4 has speed 5 and gives (0.6, 0.8).
            if (speed > 1.0f) headings[i] = glm::vec2(v.x, v.z) / speed;
        }
        if (tracked >= 0) {
            const glm::vec3 q = sim.ball(tracked).currentState.position;
            p.track.emplace_back(q.x, q.z);
        }
        if (stopped) {
            p.rested = true;
            break;
        }
    }
    // The listener holds references to this function's locals, so it must be removed before they
    // go out of scope.
    sim.world().OnCollision.Remove(token);
    for (int i = 0; i < sim.ballCount(); ++i) {
        const glm::vec3 pos = sim.ball(i).currentState.position;
        const size_t k = static_cast<size_t>(i);
        // Ball 0 sets `cueballLost` whether it was pocketed or left the table, while `potted`
        // counts pocketed object balls only.
        const PredictedBall b{indices[k], sim.place(i), {pos.x, pos.z}, headings[k], cushions[k], touched[k]};
        if (b.index == 0)
            p.cueballLost = b.place != Place::ON_TABLE;
        else
            p.potted += b.place == Place::POCKET;
        p.balls.push_back(b);
    }
    return p;
}

}  // namespace Korvu::Sim
