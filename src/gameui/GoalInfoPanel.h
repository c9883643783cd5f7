#pragma once
// The quest interface's counters: the lives left beside a heart and the potted balls of the level
// beside a ball, each picture with its pulse (the heart's loss and gain, the ball's count).
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "ui/controls/MotionAnimations.h"

namespace Korvu::Engine {
class GameObject;
class Text;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

// Shows the two counts; the quest interface decides when the pictures pulse.
class GoalGameInfoController : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::Text> _livesCount;
    Engine::ObjectRef<Engine::Text> _ballsLeft;

    void SetLivesCount(int count);
    // `count` balls potted of `total`, as "count/total".
    void SetBallsLeft(int count, int total);
};

struct GoalInfoPanel {
    GoalGameInfoController* info = nullptr;
    UIControllers::Controllers::GoalHeartAnimationController* heart = nullptr;
    UIControllers::Controllers::GoalBallAnimationController* ball = nullptr;
};

// "GoalInfoPanel" at `position` from `anchor` of `parent`: a plate with "Heart" and "LivesCount"
// on its left half, "Ball" and "BallsLeft" on its right.
GoalInfoPanel MakeGoalInfoPanel(Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position);

}  // namespace Korvu::Game::UI
