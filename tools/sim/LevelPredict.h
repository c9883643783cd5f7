#pragma once
// What a stroke will do, found by playing it on a headless copy of the table: the quest table of
// the level's size, the balls copied body for body from the running game (so a stroke made with
// the game's own cue plays out exactly as the game will play it), or from bare positions.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <pugixml.hpp>

#include "physics/BallDescription.h"
#include "physics/StrikeMath.h"
#include "physics/TableSimulation.h"

namespace Korvu::Sim {

struct PredictedBall {
    int index = 0;
    GameCore::Physics::TableSimulation::BallPlace place = GameCore::Physics::TableSimulation::BallPlace::ON_TABLE;
    glm::vec2 xz{0.0f};
    glm::vec2 heading{0.0f};  // unit direction the ball first moved in; zero if it never moved
    int cushions = 0;         // cushion hits
    bool touchedObjectBall = false;  // met another ball than ball 0
};

struct Prediction {
    std::vector<PredictedBall> balls;  // in the order given
    int potted = 0;                    // object balls pocketed
    int firstHit = -1;                 // the first ball ball 0 met
    bool cueballLost = false;          // ball 0 pocketed or off the table
    bool rested = true;                // false: still rolling at the step limit
    // What kind of shot it turned out to be: leave (nothing potted), combination (the ball potted
    // was not the one ball 0 met first), kiss (it met another ball on its way), bank (it came off a
    // cushion), else straight; masse and jump for a raised cue, follow and draw for the tip high
    // or low on a straight one.
    std::string Kind(float tilt, glm::vec2 offset) const;
    std::vector<glm::vec2> track;      // the tracked ball's centre after every frame
    int ballsLeft() const;             // object balls still on the table
};

class ShotPredictor {
public:
    static constexpr int MAX_STEPS = 300 * 90;

    // The quest table (its jaws as goal games have them) of `tableSize` (0: 10 ft, 1: 12 ft).
    static std::unique_ptr<ShotPredictor> Create(int tableSize, std::string& error);

    // Ball 0 is struck with `strike`; `balls` are the bodies on the table in the world's order.
    // Ball `track` (if any) has its path recorded.
    Prediction Play(const std::vector<std::pair<int, const GameCore::Physics::Bodies::BallBody*>>& balls,
                    const GameCore::Physics::Strike& strike, int track = -1);
    // Ball 0 (the first entry) is struck by a cue posed as `stroke`, the balls resting at `balls`.
    Prediction Play(const std::vector<std::pair<int, glm::vec2>>& balls, const GameCore::Physics::CueStroke& stroke);

    // The running game's table: the cushion a ball last bounced off is named by that table's body
    // ids, which the copies' own ids stand for.
    void SetGameTable(const GameCore::Table::TableBase* table);

    int simulations() const { return _simulations; }
    float halfWidth() const { return _halfWidth; }
    float halfLength() const { return _halfLength; }

private:
    ShotPredictor() = default;
    std::unique_ptr<GameCore::Physics::TableSimulation> NewTable(std::string& error) const;
    Prediction Run(GameCore::Physics::TableSimulation& sim, const std::vector<int>& indices, int track);

    int _tableSize = 0;
    std::string _sourceName;
    pugi::xml_document _tableXml;
    GameCore::Physics::BallDescription _balls;
    float _halfWidth = 0.0f, _halfLength = 0.0f;
    int _simulations = 0;
    std::unordered_map<int, size_t> _gameBodyIndex;  // game table body id -> creation index
};

}  // namespace Korvu::Sim
