#pragma once
// The match against the computer: decides from the difficulty whether the computer's next shot
// should pot, asks the brain for a decision, shows it with two arrows, draws the cue back and
// strikes through the core.
#include <memory>
#include <optional>
#include <vector>

#include "ai/AIBrain.h"
#include "ai/AIDecision.h"
#include "engine/Routine.h"
#include "game/match/TurnBasedGame.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Game {

class PVEGame : public TurnBasedGame {
public:
    static constexpr const char* SCENE_NAME = "PVEGameScene";

    // How far the computer may go at one difficulty; drawn before each of its shots.
    struct Limits {
        int maxLead = 0;
        int maxRemain = 0;
        int maxMisses = 0;
        int maxBallsInRow = 0;
    };

    // Set by the scene: the declared ball's and the declared pocket's markers (optional); each
    // has a child graphic hidden in the top view.
    Engine::GameObject* arrow1 = nullptr;
    Engine::GameObject* arrow2 = nullptr;

    static float DesiredSuccessPercent(int difficulty);
    static Limits DrawLimits(int difficulty);
    // Whether the computer's shot should pot; `p` and `c` are the human's and the computer's scores.
    static bool ShotShouldSucceed(const Limits& limits, int missCounter, int ballsInRow, int p, int c,
                                  bool matchResultShouldBe);

    void InitCore() override;
    void StartGame() override;
    void Check() override;
    void Hit(float power) override;
    void TopViewUpdated(bool value) override;
    void WaitingForDecision() override;
    void WaitingForDecidedTakeBall() override;
    void StartSpectacle() override;

    void OnDecisionDone(AI::AIDecision decision);
    void OnDecisionTakeBallDone(int index);

    AI::AIBrain* gameAI() const { return _gameAI.get(); }
    const std::optional<AI::AIDecision>& decision() const { return _decision; }
    bool matchResultShouldBe() const { return _matchResultShouldBe; }
    float desiredSuccessPercent() const { return _desiredSuccessPercent; }
    int AIMissCounter() const { return _AIMissCounter; }
    // The answer given to the brain for the last computer shot.
    bool lastShotResultShouldBe() const { return _lastShotResultShouldBe; }

private:
    std::vector<int> CueballCandidates() const;
    void ShowArrows(bool visible);
    Engine::Routine Shot();

    float _desiredSuccessPercent = 0.8f;
    std::unique_ptr<AI::AIBrain> _gameAI;
    std::optional<AI::AIDecision> _decision;
    bool _matchResultShouldBe = false;
    int _AIMissCounter = 0;
    bool _lastShotResultShouldBe = false;
};

}  // namespace Korvu::Game
