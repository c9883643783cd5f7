#pragma once
// The replay scene's interface: what is played (file, table, game), how (speed, camera) and where
// it stands, over the replay bar of the game's own replays with Again added.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "replay/ShotRecord.h"

namespace Korvu::Engine {
class GameObject;
class Text;
}  // namespace Korvu::Engine
namespace Korvu::GameCore::Balls {
class BallBase;
}
namespace Korvu::Game::UI {
class ReplayBar;
}

namespace Korvu::Replay {

class ShotReplay;

class ReplayControls : public Engine::Behaviour {
public:
    static constexpr const char* CANVAS = "ReplayCanvas";

    // Plays `shot` on `balls` with `replay` and shows it under `title`.
    void Attach(ShotReplay& replay, const ShotRecord& shot, std::vector<GameCore::Balls::BallBase*> balls,
                std::string title);
    // Nothing to play: says why; only Close works.
    void ShowProblem(const std::string& text);

    // The bar's Again and Close.
    void Again();
    void Close();

    const std::string& status() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Refresh();

    ShotReplay* _replay = nullptr;
    ShotRecord _shot;
    std::vector<GameCore::Balls::BallBase*> _balls;
    Engine::GameObject* _canvas = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _info = nullptr;
    Engine::Text* _status = nullptr;
    Game::UI::ReplayBar* _bar = nullptr;
    std::string _notice;
};

}  // namespace Korvu::Replay
