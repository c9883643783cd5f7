/*
 * Plays the interface's motion through tweens, each held by the component that starts it.
 * ButtonAnimationController sits between a click and its action: the click starts the squash, and
 * completion raises OnPressed. Window entrances start by themselves on Awake or on each
 * activation, while a star waits for PlayAnim. OnDestroy kills the running tween, since its
 * callbacks and targets belong to the component or its object.
 */
#include "ui/controls/Animations.h"

#include "engine/GameObject.h"
#include "ui/controls/FPSController.h"
#include "ui/controls/UISounds.h"

namespace Korvu::UIControllers::Controllers {

using namespace Korvu::Engine;

void ButtonAnimationController::Awake() {
    // Taken once at rest; every squash starts from and returns to this scale, so repeated clicks
    // cannot shrink the button further and further.
    _initialScale = transform().localScale();
    if (Button* b = GetComponent<Button>()) {
        _button = b;
        _clickToken = b->onClick.Add([this] { Play(); });
    }
}

// The choice is made at the time of binding, so the animation component has to be on the button
// already; if it is added later, the action stays at the click.
void ButtonAnimationController::Bind(Button* button, std::function<void()> action) {
    if (!button) return;
    if (auto* animation = button->GetComponent<ButtonAnimationController>())
        animation->OnPressed.Add(std::move(action));
    else
        button->onClick.Add(std::move(action));
}

void ButtonAnimationController::Play() {
    if (_sequence.isActive()) _sequence.Kill();
    // A click during a running squash may find the button part-way shrunk, so the new run begins
    // from the full scale.
    transform().setLocalScale(_initialScale);
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::ScaleTo(transform(), _initialScale * 0.9f, 0.2f))
        .Append(Tweens::ScaleTo(transform(), _initialScale, 0.1f));
    _sequence.OnComplete([this] { OnPressed.Invoke(); });
}

void ButtonAnimationController::OnDestroy() {
    _sequence.Kill();
    if (Button* b = _button.get()) b->onClick.Remove(_clickToken);
}

void WindowAnimationController::Awake() {
    // Read before the window is shrunk, because both targets below are relative to the scale it
    // was built with.
    const glm::vec3 rest = transform().localScale();
    transform().setLocalScale(rest / 1.5f);
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::ScaleTo(transform(), rest * 1.1f, 0.3f)).Append(Tweens::ScaleTo(transform(), rest, 0.3f));
    FPSController::SetActionFps(_sequence);
}

void WindowAnimationController::OnDestroy() { _sequence.Kill(); }

void FadeInWindowAnimationController::OnEnable() {
    _tween.Kill();
    _items.clear();
    // The alphas are recorded while the graphics are unfaded. OnDisable restores them for this
    // reason: otherwise a fade cut short would have its partial values recorded as full at the
    // next activation.
    for (Visual* v : gameObject()->GetComponentsInChildren<Visual>(true)) _items.push_back({v, v->color().a});
    _opacity = 0.0f;
    // Applied at once so that the graphics are transparent before the tween takes its first step.
    Apply();
    _tween = Tweens::To([this] { return _opacity; },
                        [this](const float& o) {
                            _opacity = o;
                            Apply();
                        },
                        1.0f, 0.6f)
                 .WithTarget(this);
}

void FadeInWindowAnimationController::OnDisable() {
    _tween.Kill();
    _opacity = 1.0f;
    Apply();
}

void FadeInWindowAnimationController::OnDestroy() { _tween.Kill(); }

void FadeInWindowAnimationController::Apply() {
    for (Item& item : _items)
        if (Visual* v = item.visual.get()) {
            glm::vec4 c = v->color();
            // Scales the graphic's own alpha instead of replacing it: 0.5 at opacity 0.4 gives
            // 0.2, and the fade ends at 0.5, not 1.
            c.a = item.alpha * _opacity;
            v->setColor(c);
        }
}

Sequence SuccessStarAnimController::PlayAnim() {
    _sequence.Kill();
    UISounds::Play(UISound::Star);
    transform().setLocalScale(glm::vec3(0.0f));
    // The returned sequence lasts 0.5 + 0.3 + 1.5 = 2.3 s, so a caller that waits for it also
    // waits out the rest.
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::ScaleTo(transform(), 1.1f, 0.5f))
        .Append(Tweens::ScaleTo(transform(), 1.0f, 0.3f))
        .AppendInterval(1.5f);
    return _sequence;
}

void SuccessStarAnimController::OnDestroy() { _sequence.Kill(); }

}  // namespace Korvu::UIControllers::Controllers
