#pragma once
// The bar of a shot replay along the bottom edge: the speed (normal, half, quarter), the camera
// (following the cue ball, or from the top) and close, each choice lit while it holds; the replay
// scene adds Again. It has a canvas of its own over the replay's blank panel, so its presses are
// its own and a touch anywhere else still ends an in-game replay.
#include <array>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "replay/ShotReplay.h"

namespace Korvu::Engine {
class Button;
class GameObject;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

class ReplayBar : public Engine::Behaviour {
public:
    using Speed = Replay::ShotReplay::Speed;
    using CameraMode = Replay::ShotReplay::CameraMode;

    static constexpr const char* kCanvasName = "ReplayBar";
    static constexpr int kSortOrder = Replay::ShotReplay::OVERLAY_SORT_ORDER + 1000;
    // How much larger than the table a replay seen from the top frames it: the pockets stay clear
    // of the bar (and of the replay scene's title plate).
    static constexpr float kTopMargin = 1.35f;

    // The bar on a new object under `parent` (null: the scene root), hidden; `again` adds Again.
    static ReplayBar* Create(Engine::GameObject* parent, bool again = false);

    // Shows the bar driving `replay` (null: none, only Close can be pressed); Hide takes it away.
    void Show(Replay::ShotReplay* replay);
    void Hide();
    bool shown() const;

    // The buttons' work; a choice is kept for the next replay (speed() and camera()).
    void ChooseSpeed(Speed speed);
    void ChooseCamera(CameraMode camera);
    Speed speed() const { return _speed; }
    CameraMode camera() const { return _camera; }
    Engine::Event<> OnClose;
    Engine::Event<> OnAgain;

    Engine::GameObject* canvas() const { return _canvas.get(); }
    Engine::Button* speedButton(Speed speed) const;
    Engine::Button* cameraButton(CameraMode camera) const;

protected:
    void Update() override;

private:
    void Build(bool again);
    void Light();

    Engine::ObjectRef<Engine::GameObject> _canvas;
    Engine::ObjectRef<Replay::ShotReplay> _replay;
    std::array<Engine::ObjectRef<Engine::Button>, 3> _speedButtons;
    std::array<Engine::ObjectRef<Engine::Button>, 2> _cameraButtons;
    Engine::ObjectRef<Engine::Button> _againButton;
    Speed _speed = Speed::NORMAL;
    CameraMode _camera = CameraMode::FOLLOW_CUEBALL;
};

}  // namespace Korvu::Game::UI
