#include "LevelPredict.h"

#include "physics/TableBase.h"
#include "utils/Embed.h"

namespace Korvu::Sim {

using GameCore::Physics::TableSimulation;
using GameCore::Physics::Bodies::BallBody;
using Place = TableSimulation::BallPlace;

namespace {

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
    to.lastCorrectedBounceTargetID = from.lastCorrectedBounceTargetID;
}

}  // namespace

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
    const auto table = p->NewTable(error);
    if (!table) return nullptr;
    p->_halfWidth = table->table().halfWidth();
    p->_halfLength = table->table().halfLength();
    return p;
}

std::unique_ptr<TableSimulation> ShotPredictor::NewTable(std::string& error) const {
    auto table = GameCore::Physics::PyramidTable::FromXml(nullptr, _tableXml, _sourceName, QuestTable(), error);
    if (!table) return nullptr;
    return TableSimulation::Create(std::move(table), _balls);
}

Prediction ShotPredictor::Play(const std::vector<std::pair<int, const BallBody*>>& balls,
                               const GameCore::Physics::Strike& strike) {
    std::string error;
    auto sim = NewTable(error);
    std::vector<int> indices;
    int cueball = -1;
    for (const auto& [index, body] : balls) {
        const int i = sim->AddBall(body->currentState.position);
        CopyBody(*body, sim->ball(i));
        indices.push_back(index);
        if (index == 0) cueball = i;
    }
    if (cueball < 0) return {};
    sim->SetCueball(cueball);
    BallBody& b = sim->ball(cueball);
    if (strike.justHit) b.justHit = true;
    b.hitRestitutionCoef = strike.hitRestitutionCoef;
    b.lastCorrectedBounceTargetID = -1;
    b.Hit(strike.impulse, strike.delta, GameCore::Physics::HIT_SPIN, GameCore::Physics::HIT_STIFFNESS, strike.masseMode);
    return Run(*sim, indices);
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
    if (indices.empty() || indices.front() != 0) return {};
    sim->SetCueball(0);
    sim->Hit(0, stroke);
    return Run(*sim, indices);
}

Prediction ShotPredictor::Run(TableSimulation& sim, const std::vector<int>& indices) {
    ++_simulations;
    Prediction p;
    p.rested = sim.StepUntilRest(MAX_STEPS) >= 0;
    for (int i = 0; i < sim.ballCount(); ++i) {
        const glm::vec3 pos = sim.ball(i).currentState.position;
        const PredictedBall b{indices[static_cast<size_t>(i)], sim.place(i), {pos.x, pos.z}};
        if (b.index == 0)
            p.cueballLost = b.place != Place::ON_TABLE;
        else
            p.potted += b.place == Place::POCKET;
        p.balls.push_back(b);
    }
    return p;
}

}  // namespace Korvu::Sim
