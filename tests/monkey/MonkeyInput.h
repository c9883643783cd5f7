#pragma once
// Seeded random play: each frame, pointer, touch, key, wheel and widget input of the kind a
// careless player (or a cat on the keyboard) gives, through the engine's input queue as the
// backends fill it. The same seed gives the same input on every machine.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PointerEvents.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/base/GameBase.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {

// splitmix64: portable, so a failing seed fails everywhere.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : _state(seed) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }
    bool Chance(int percent) { return Below(100) < percent; }
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 40) / 16777216.0f; }

private:
    uint64_t _state;
};

class MonkeyInput {
public:
    // `playPercent`: how often, on a frame with input, the monkey plays on as a player would
    // instead of doing something at random.
    MonkeyInput(uint64_t seed, int playPercent) : _random(seed), _playPercent(playPercent) {}

    // Input for the next frame.
    void Frame() {
        namespace KE = Korvu::Engine;
        const glm::vec2 screen(static_cast<float>(KE::Screen::width()), static_cast<float>(KE::Screen::height()));
        if (_downPending) {  // the mouse came over the spot last frame; it goes down now
            _downPending = false;
            Submit(KE::InputEvent::MouseDown(0));
            return;
        }
        // A gesture under way goes on: the pointer moves in steps, now and then a wild one.
        if (_dragFrames > 0) {
            --_dragFrames;
            _pointer += _dragStep * (_random.Chance(10) ? _random.Between(-20.0f, 20.0f) : 1.0f);
            Move(_pointer);
            if (_dragFrames == 0) Release();
            return;
        }
        if (!_random.Chance(60)) return;  // idle frames let animations and the computer run
        if (_random.Chance(_playPercent) && LikeAPlayer()) return;
        switch (_random.Below(16)) {
            case 0:
            case 1:
            case 2:
            case 3: Tap(TargetPoint(screen)); break;
            case 4: TapBall(); break;
            case 5: LikeAPlayer(); break;
            case 6:
            case 7: DragFromWidget(screen); break;
            case 8: Drag(AnyPoint(screen), screen); break;
            case 9: Submit(KE::InputEvent::Scroll(Wheel())); break;
            case 10:
            case 11: Key(); break;
            case 12: Touch(screen); break;
            case 13: Submit(KE::InputEvent::MouseMove(AnyPoint(screen))); break;
            case 14:
                Submit(_random.Chance(50) ? KE::InputEvent::MouseDown(_random.Below(3))
                                          : KE::InputEvent::MouseUp(_random.Below(3)));
                break;
            default: ReleaseAll(); break;
        }
    }

    // Lets go of every key, button and finger.
    void ReleaseAll() {
        namespace KE = Korvu::Engine;
        for (int k = 1; k < static_cast<int>(KE::Key::Count); ++k)
            if (KE::Input::IsKeyHeld(static_cast<KE::Key>(k))) Submit(KE::InputEvent::KeyUp(static_cast<KE::Key>(k)));
        for (int b = 0; b < KE::kMouseButtonCount; ++b) Submit(KE::InputEvent::MouseUp(b));
        for (int f = 0; f < 3; ++f) Submit(KE::InputEvent::TouchUp(f, _pointer));
        _dragFrames = 0;
        _downPending = false;
    }

    // The active widgets a player could press or drag, in canvas order.
    static std::vector<Korvu::Engine::GameObject*> ActiveTargets() {
        namespace KE = Korvu::Engine;
        std::vector<KE::GameObject*> out;
        for (KE::Canvas* canvas : KE::Canvas::SortedCanvases()) {
            if (!canvas->gameObject()->activeInHierarchy()) continue;
            for (KE::Behaviour* b : canvas->gameObject()->GetComponentsInChildren<KE::Behaviour>()) {
                if (!b->gameObject()->activeInHierarchy() || !b->gameObject()->GetComponent<KE::RectTransform>()) continue;
                if (auto* c = dynamic_cast<KE::Control*>(b); c && !c->interactable()) continue;
                if (dynamic_cast<KE::IPointerDownHandler*>(b) || dynamic_cast<KE::IPointerClickHandler*>(b) ||
                    dynamic_cast<KE::IDragHandler*>(b))
                    out.push_back(b->gameObject());
            }
        }
        return out;
    }

private:
    static void Submit(const Korvu::Engine::InputEvent& e) { Korvu::Engine::Input::Submit(e); }
    static bool Touching() { return Korvu::Engine::Input::isMobilePlatform(); }

    // Mostly on the screen, sometimes off it or far off it.
    glm::vec2 AnyPoint(glm::vec2 screen) {
        if (_random.Chance(2)) {  // beyond any screen: the largest floats, infinity, not a number
            static constexpr float kWild[] = {3.4e38f, -3.4e38f, 1e30f, INFINITY, -INFINITY, NAN};
            return {kWild[_random.Below(6)], kWild[_random.Below(6)]};
        }
        if (_random.Chance(8)) return {_random.Between(-1e5f, 1e5f), _random.Between(-1e5f, 1e5f)};
        if (_random.Chance(10))
            return {_random.Between(-200.0f, screen.x + 200.0f), _random.Between(-200.0f, screen.y + 200.0f)};
        return {_random.Between(0.0f, screen.x), _random.Between(0.0f, screen.y)};
    }

    float Wheel() {
        switch (_random.Below(4)) {
            case 0: return _random.Chance(50) ? 1.0f : -1.0f;
            case 1: return _random.Between(-0.05f, 0.05f);
            case 2: return _random.Chance(90) ? _random.Between(-1e6f, 1e6f) : (_random.Chance(50) ? 3.4e38f : NAN);
            default: return _random.Between(-30.0f, 30.0f);
        }
    }

    void Press(glm::vec2 at) {
        namespace KE = Korvu::Engine;
        _pointer = at;
        if (Touching()) {
            Submit(KE::InputEvent::TouchDown(0, at));
        } else {
            Submit(KE::InputEvent::MouseMove(at));
            _downPending = true;
        }
    }
    void Move(glm::vec2 at) {
        namespace KE = Korvu::Engine;
        Submit(Touching() ? KE::InputEvent::TouchMove(0, at) : KE::InputEvent::MouseMove(at));
    }
    void Release() {
        namespace KE = Korvu::Engine;
        Submit(Touching() ? KE::InputEvent::TouchUp(0, _pointer) : KE::InputEvent::MouseUp(0));
    }

    void Tap(glm::vec2 at) {
        Press(at);
        _dragStep = glm::vec2(0.0f);
        _dragFrames = 1;
    }

    void Drag(glm::vec2 from, glm::vec2 screen) {
        Press(from);
        const float reach = _random.Chance(20) ? 4.0f : 0.3f;
        _dragStep = glm::vec2(_random.Between(-reach, reach) * screen.x, _random.Between(-reach, reach) * screen.y) /
                    static_cast<float>(4 + _random.Below(30));
        _dragFrames = 2 + _random.Below(60);
    }

    // A widget of the window on top, mostly, as a player answers it; else any widget.
    glm::vec2 TargetPoint(glm::vec2 screen) {
        std::vector<Korvu::Engine::GameObject*> targets = ActiveTargets();
        const auto windows = Korvu::Managers::WindowManager::OpenWindows();
        if (!windows.empty() && !_random.Chance(25)) {
            std::vector<Korvu::Engine::GameObject*> top;
            for (Korvu::Engine::GameObject* o : targets)
                for (const Korvu::Engine::Transform* t = &o->transform(); t; t = t->parent())
                    if (t->gameObject() == windows.back()) {
                        top.push_back(o);
                        break;
                    }
            if (!top.empty()) targets = std::move(top);
        }
        if (targets.empty()) return AnyPoint(screen);
        Korvu::Engine::GameObject* o = targets[static_cast<size_t>(_random.Below(static_cast<int>(targets.size())))];
        return o->GetComponent<Korvu::Engine::RectTransform>()->screenRect().center();
    }

    // A pull on a slider, the power bar, the aiming wheel or a level row.
    void DragFromWidget(glm::vec2 screen) {
        Drag(TargetPoint(screen), screen);
        if (_random.Chance(50)) _dragStep = glm::vec2(0.0f, -std::fabs(_dragStep.y) - 1.0f);  // a pull down
    }

    static glm::vec2 OnScreen(const Korvu::GameCore::Balls::BallsBase& balls, int index) {
        Korvu::Engine::Camera* camera = Korvu::Engine::Camera::main();
        if (!camera) return glm::vec2(0.0f);
        return glm::vec2(camera->WorldToScreenPoint(balls.ball(index).body().position() *
                                                    Korvu::GameCore::Core::KORVU_WORLD_SCALE));
    }

    static Korvu::GameCore::Balls::BallsBase* Balls() {
        Korvu::Game::GameBase* game = Korvu::Game::GameBase::instance();
        return game && game->core() ? game->core()->balls() : nullptr;
    }

    void TapBall() {
        Korvu::GameCore::Balls::BallsBase* balls = Balls();
        if (!balls || balls->count() == 0) return;
        const glm::vec2 at = OnScreen(*balls, _random.Below(balls->count()));
        if (_random.Chance(50)) {
            Tap(at);
        } else {  // a drag off the ball: placing it, or pulling the cue behind it
            Press(at);
            _dragStep = glm::vec2(_random.Between(-30.0f, 30.0f), _random.Between(-30.0f, 30.0f));
            _dragFrames = 2 + _random.Below(40);
        }
    }

    // What moves the game on: the cue ball tapped where it is to be placed or chosen, the power
    // bar pulled down while aiming.
    bool LikeAPlayer() {
        Korvu::GameCore::Balls::BallsBase* balls = Balls();
        if (!balls) return false;
        const std::string& label = Korvu::Game::GameBase::instance()->stateLabel();
        if (label == "Aiming") {
            Korvu::Engine::GameObject* bar = Korvu::Engine::Canvas::FindWidget("GameUI/AimingStatePanel/PowerBar");
            if (!bar || !bar->activeInHierarchy()) return false;
            Press(bar->GetComponent<Korvu::Engine::RectTransform>()->screenRect().center());
            _dragStep = glm::vec2(0.0f, -_random.Between(5.0f, 40.0f));
            _dragFrames = 2 + _random.Below(6);
            return true;
        }
        if (label == "Drag" || label == "Select Cueball" || label == "Take Bueball") {
            const std::vector<int>& on = balls->ballsOnTable();
            if (on.empty()) return false;
            const int index =
                label == "Drag" ? balls->cueballIndex() : on[static_cast<size_t>(_random.Below(static_cast<int>(on.size())))];
            Tap(OnScreen(*balls, index));
            return true;
        }
        return false;
    }

    void Key() {
        namespace KE = Korvu::Engine;
        static constexpr KE::Key kKeys[] = {KE::Key::Z,      KE::Key::X,     KE::Key::B,     KE::Key::LeftShift,
                                            KE::Key::Escape, KE::Key::Tab,   KE::Key::Space, KE::Key::Return,
                                            KE::Key::A,      KE::Key::UpArrow, KE::Key::F1,  KE::Key::Backspace};
        const KE::Key k = kKeys[_random.Below(static_cast<int>(std::size(kKeys)))];
        Submit(KE::Input::IsKeyHeld(k) || _random.Chance(30) ? KE::InputEvent::KeyUp(k) : KE::InputEvent::KeyDown(k));
    }

    // Fingers on their own: one, two for a pinch, three, lifted in any order.
    void Touch(glm::vec2 screen) {
        namespace KE = Korvu::Engine;
        const int finger = _random.Below(3);
        const glm::vec2 at = AnyPoint(screen);
        switch (_random.Below(4)) {
            case 0: Submit(KE::InputEvent::TouchDown(finger, at)); break;
            case 1: Submit(KE::InputEvent::TouchMove(finger, at)); break;
            case 2: Submit(KE::InputEvent::TouchUp(finger, at)); break;
            default: Submit(KE::InputEvent::TouchCancel(finger)); break;
        }
    }

    MonkeyRandom _random;
    int _playPercent;
    glm::vec2 _pointer{0.0f};
    glm::vec2 _dragStep{0.0f};
    int _dragFrames = 0;
    bool _downPending = false;
};

}  // namespace KorvuTest
