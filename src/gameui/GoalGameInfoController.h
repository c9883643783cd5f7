#pragma once
// The quest plate's two counters: the lives left and the object balls potted of the level's.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Game::UI {

class GoalGameInfoController : public Engine::Behaviour {
public:
    void Setup(Engine::Text* livesCount, Engine::Text* ballsLeft);
    void SetLivesCount(int count);
    // "count/total".
    void SetBallsLeft(int count, int total);

    const std::string& livesText() const;
    const std::string& ballsText() const;

private:
    Engine::ObjectRef<Engine::Text> _livesCount;
    Engine::ObjectRef<Engine::Text> _ballsLeft;
};

}  // namespace Korvu::Game::UI
