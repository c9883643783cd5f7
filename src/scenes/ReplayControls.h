#pragma once
// The replay scene's interface: what is played (file, table, game), how (speed, camera) and where
// it stands, and the buttons: speed, camera, again, close.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "replay/ShotRecord.h"

namespace Korvu::Engine {
class Button;
class GameObject;
class Text;
}  // namespace Korvu::Engine
namespace Korvu::GameCore::Balls {
class BallBase;
}

namespace Korvu::Replay {

class ShotReplay;

class ReplayControls : public Engine::Behaviour {
public:
    static constexpr const char* CANVAS = "ReplayCanvas";
    static constexpr int SORT_ORDER = 2000;  // over the replay's own blank panel

    // Plays `shot` on `balls` with `replay` and shows it under `title`.
    void Attach(ShotReplay& replay, const ShotRecord& shot, std::vector<GameCore::Balls::BallBase*> balls,
                std::string title);
    // Nothing to play: says why; only Close works.
    void ShowProblem(const std::string& text);

    // The buttons.
    void NextSpeed();
    void ToggleCamera();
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
    Engine::Button* _speed = nullptr;
    Engine::Button* _camera = nullptr;
    Engine::Button* _again = nullptr;
    std::string _notice;
};

}  // namespace Korvu::Replay
