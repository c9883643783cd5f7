#pragma once
// Interface motion: the squash of an animated button, window entrances and the result stars.
// Each component stops its own sequence when its object is destroyed.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace Korvu::UIControllers::Controllers {

// A click squashes the button to 0.9 of its scale in 0.2 s and back in 0.1 s; then OnPressed
// (the button's real action) is raised.
class ButtonAnimationController : public Engine::Behaviour {
public:
    Engine::Event<> OnPressed;
    void Play();
    // Binds the button's action: after the squash when the button has this component, else at
    // the click.
    static void Bind(Engine::Button* button, std::function<void()> action);
    const Engine::Sequence& sequence() const { return _sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec3 _initialScale{1.0f};
    Engine::Sequence _sequence;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::EventToken _clickToken;
};

// Springs the window open when it is created: from 1/1.5 of its scale to 1.1 x in 0.3 s, then to
// 1 x in 0.3 s, with the frame rate raised meanwhile.
class WindowAnimationController : public Engine::Behaviour {
public:
    const Engine::Sequence& sequence() const { return _sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Sequence _sequence;
};

class StripedWindowAnimationController : public WindowAnimationController {};

// Fades every graphic under the object in from transparent in 0.6 s each time it is activated.
class FadeInWindowAnimationController : public Engine::Behaviour {
public:
    float opacity() const { return _opacity; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply();
    struct Item {
        Engine::ObjectRef<Engine::Visual> visual;
        float alpha;
    };
    std::vector<Item> _items;
    float _opacity = 1.0f;
    Engine::Tween _tween;
};

// One result star: star sound, scale 0 -> 1.1 in 0.5 s, -> 1 in 0.3 s, then 1.5 s of rest.
class SuccessStarAnimController : public Engine::Behaviour {
public:
    Engine::Sequence PlayAnim();

protected:
    void OnDestroy() override;

private:
    Engine::Sequence _sequence;
};

}  // namespace Korvu::UIControllers::Controllers
