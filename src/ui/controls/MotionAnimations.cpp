/*
 * Builds tweened motion for interface objects and moves a camera rig along a path. Most components
 * record their resting place or scale in Awake, build a sequence from that record on activation or
 * on a Play call, and kill it when destroyed. Because targets come from the record and not from
 * the current transform, an interrupted run does not shift the next one. Awake must therefore run
 * before anything else moves the object. CameraCart works without tweens: Update advances a 0 to 1
 * position, and CameraCartController watches that position to set the frame rate.
 */
#include "ui/controls/MotionAnimations.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/controls/FPSController.h"

namespace Korvu::UIControllers::Controllers {

using namespace Korvu::Engine;

namespace {
glm::vec3 Offset(glm::vec2 o) { return {o.x, o.y, 0.0f}; }
}  // namespace

// --- Pointers ---

void PointerAnimation::Awake() { _rest = transform().localPosition(); }

// With fewer than two images nothing is switched, so a lone picture stays as it is. Otherwise only
// the image at `index` is left active, and references whose object is gone are skipped.
void PointerAnimation::ShowImage(int index) {
    if (images.size() < 2) return;
    for (size_t i = 0; i < images.size(); ++i)
        if (GameObject* img = images[i].get()) img->SetActive(static_cast<int>(i) == index);
}

void PointerAnimation::OnEnable() {
    // OnDisable only pauses, so a sequence from an earlier activation can still be active here.
    // Restarting it avoids building a second one that would move the same transform.
    if (_sequence.isActive()) {
        _sequence.Restart();
        return;
    }
    // Both ends are offsets from the rest position: from {0, -100} to {0, 200} the pointer travels
    // 300 units and passes through its resting place.
    const glm::vec3 from = _rest + Offset(_motion.from);
    const glm::vec3 to = _rest + Offset(_motion.to);
    transform().setLocalPosition(from);
    _sequence = Tweens::NewSequence();
    _sequence.AppendCallback([this] { ShowImage(0); })
        .Append(Tweens::LocalMoveTo(transform(), to, _motion.duration).WithFrom(from).WithEase(_motion.ease))
        .AppendCallback([this] { ShowImage(1); });
    // The pause belongs to the looped run, so a 1.5 s move with a 1 s pause repeats every 2.5 s,
    // with the second image showing during the pause.
    if (_motion.pauseAfter > 0.0f) _sequence.AppendInterval(_motion.pauseAfter);
    _sequence.WithLoops(-1, _motion.loop);
}

void PointerAnimation::OnDisable() { _sequence.Pause(); }

void PointerAnimation::OnDestroy() { _sequence.Kill(); }

void TutorialScaleFingerAnimation::Awake() { _rest = transform().localScale(); }

void TutorialScaleFingerAnimation::OnEnable() {
    // Kills a pop-in left from the previous activation, so that two sequences never drive the
    // scale together.
    _sequence.Kill();
    transform().setLocalScale(glm::vec3(0.0f));
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::ScaleTo(transform(), _rest * 1.1f, 0.5f)).Append(Tweens::ScaleTo(transform(), _rest, 0.3f));
}

void TutorialScaleFingerAnimation::OnDestroy() { _sequence.Kill(); }

// --- Info texts ---

void InfoTextAnimation::Awake() {
    _restScale = transform().localScale();
    _restPosition = transform().localPosition();
    if (Text* t = GetComponent<Text>()) _ownColour = t->color();
}

void InfoTextAnimation::OnDestroy() { Stop(); }

// Puts back scale and position but not colour. A finished fade leaves the text at alpha 0, so the
// OnEnable methods set a colour right after calling this.
void InfoTextAnimation::Stop() {
    _sequence.Kill();
    transform().setLocalScale(_restScale);
    transform().setLocalPosition(_restPosition);
}

void InfoTextAnimation::SetTextColour(const glm::vec4& c) {
    if (Text* t = GetComponent<Text>()) t->setColor(c);
}

void InfoTextAnimation::AppendPopIn() {
    // Takes effect at the call, not when the sequence reaches this step, so the text is already
    // collapsed before the first tween update.
    transform().setLocalScale(glm::vec3(0.0f));
    _sequence.Append(Tweens::ScaleTo(transform(), _restScale * 1.1f, 0.5f))
        .Append(Tweens::ScaleTo(transform(), _restScale, 0.3f));
}

void InfoTextAnimation::AppendFadeOut(float seconds) {
    // The tween reads and writes alpha only; red, green and blue are taken afresh from the text at
    // each step. Without a Text the getter yields 0 and the setter does nothing.
    _sequence.Append(Tweens::To(
        [this]() -> float {
            const Text* t = GetComponent<Text>();
            return t ? t->color().a : 0.0f;
        },
        [this](const float& a) {
            if (Text* t = GetComponent<Text>()) {
                glm::vec4 c = t->color();
                c.a = a;
                t->setColor(c);
            }
        },
        0.0f, seconds));
}

void TutorialInfoAnimController::OnEnable() {
    Stop();
    SetTextColour(glm::vec4(1.0f));
    _sequence = Tweens::NewSequence();
    AppendPopIn();
}

void ShortInfoFirstGoalController::GetOff() {
    // If the pop-in is still active the fade joins its end; otherwise a new sequence holds just
    // the fade.
    if (!_sequence.isActive()) _sequence = Tweens::NewSequence();
    AppendFadeOut(0.5f);
}

void ShortInfoAnimController::OnEnable() {
    Stop();
    SetTextColour(_ownColour);
    _sequence = Tweens::NewSequence();
    AppendPopIn();
    _sequence.AppendInterval(1.5f);
    AppendFadeOut(0.5f);
}

void HintInfoAnimController::OnEnable() {
    Stop();
    SetTextColour(glm::vec4(1.0f));
    const glm::vec3 above = _restPosition + glm::vec3(0.0f, 50.0f, 0.0f);
    // Placed above at once, so the text does not appear at its resting place before the slide
    // begins.
    transform().setLocalPosition(above);
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::LocalMoveTo(transform(), _restPosition, 0.8f).WithFrom(above)).AppendInterval(2.0f);
    AppendFadeOut(0.5f);
}

// --- Counters ---

void GoalBallAnimationController::Awake() { _rest = transform().localScale(); }

void GoalBallAnimationController::PlayBall() {
    _sequence.Kill();
    transform().setLocalScale(_rest);
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::ScaleTo(transform(), _rest * 2.0f, 0.3f)).Append(Tweens::ScaleTo(transform(), _rest, 0.6f));
}

void GoalBallAnimationController::OnDestroy() { _sequence.Kill(); }

void GoalHeartAnimationController::Awake() { _rest = transform().localScale(); }

// Common start of both heart animations: ends the running one and returns to the rest scale, so a
// quick second call begins from full size. _sequence keeps the handle that the next call or
// OnDestroy kills.
Sequence GoalHeartAnimationController::Fresh() {
    _sequence.Kill();
    transform().setLocalScale(_rest);
    _sequence = Tweens::NewSequence();
    return _sequence;
}

// Swells, vanishes, stays away for 0.3 s and grows back: 0.2 + 0.5 + 0.3 + 0.5 = 1.5 s in all.
void GoalHeartAnimationController::PlayHeartDecrease() {
    Fresh()
        .Append(Tweens::ScaleTo(transform(), _rest * 1.2f, 0.2f))
        .Append(Tweens::ScaleTo(transform(), glm::vec3(0.0f), 0.5f))
        .AppendInterval(0.3f)
        .Append(Tweens::ScaleTo(transform(), _rest, 0.5f));
}

void GoalHeartAnimationController::PlayHeartIncrease() {
    Fresh()
        .Append(Tweens::ScaleTo(transform(), _rest * 1.5f, 0.2f))
        .Append(Tweens::ScaleTo(transform(), _rest, 0.5f));
}

void GoalHeartAnimationController::OnDestroy() { _sequence.Kill(); }

void WaitingDotsAnimationController::OnEnable() {
    _sequence.Kill();
    const int dots = std::min(3, gameObject()->childCount());
    for (int i = 0; i < dots; ++i) gameObject()->GetChild(i)->transform().setLocalScale(glm::vec3(0.0f));
    // One clock for the whole round: dot i grows over [0.3 i, 0.3 i + 0.3] and shrinks 0.3 * dots later.
    auto clock = std::make_shared<float>(0.0f);
    // The callback holds the object by reference handle and shares ownership of the clock, because
    // the tween itself is given only a raw pointer to the float.
    ObjectRef<GameObject> self = gameObject();
    _sequence = Tweens::NewSequence();
    // End value and duration are equal and the ease is linear, so the clock counts seconds: three
    // dots make a round of 1.8 s.
    _sequence.Append(Tweens::To(clock.get(), 0.6f * static_cast<float>(dots), 0.6f * static_cast<float>(dots))
                         .WithEase(Ease::Linear)
                         .OnUpdate([clock, self, dots] {
                             GameObject* obj = self.get();
                             if (!obj) return;
                             for (int i = 0; i < dots && i < obj->childCount(); ++i) {
                                 // With three dots, dot 1 at clock 0.45 has grow 0.5 and shrink 0,
                                 // giving scale 0.75; at 1.35 grow is 1 and shrink 0.5, giving
                                 // 0.25.
                                 const float grow = std::clamp((*clock - 0.3f * i) / 0.3f, 0.0f, 1.0f);
                                 const float shrink = std::clamp((*clock - 0.3f * (dots + i)) / 0.3f, 0.0f, 1.0f);
                                 const float scale = Easing::Evaluate(Ease::OutQuad, grow, 0.0f, 1.0f, 1.0f) -
                                                     Easing::Evaluate(Ease::OutQuad, shrink, 0.0f, 1.0f, 1.0f);
                                 obj->GetChild(i)->transform().setLocalScale(glm::vec3(scale));
                             }
                         }));
    _sequence.WithLoops(-1, LoopMode::Restart);
}

void WaitingDotsAnimationController::OnDisable() { _sequence.Kill(); }

void WaitingDotsAnimationController::OnDestroy() { _sequence.Kill(); }

// --- Main menu ---

void MainMenuAnimationController::Awake() {
    for (int i = 0; i < gameObject()->childCount(); ++i)
        _initialScales.push_back(gameObject()->GetChild(i)->transform().localScale());
}

void MainMenuAnimationController::OnEnable() {
    for (Sequence& s : _sequences) s.Kill();
    _sequences.clear();
    // Scales are matched to children by index, so children added after Awake have no recorded
    // scale and are left alone.
    const int count = std::min(gameObject()->childCount(), static_cast<int>(_initialScales.size()));
    for (int i = 0; i < count; ++i) {
        Transform& t = gameObject()->GetChild(i)->transform();
        const glm::vec3 rest = _initialScales[i];
        t.setLocalScale(glm::vec3(0.0f));
        Sequence s = Tweens::NewSequence();
        // Item i starts 0.1 s after the one before: with a start delay of 0.3, item 2 waits 0.5 s
        // and then takes 0.9 s to settle.
        s.AppendInterval(static_cast<float>(i) / 10.0f + startDelay)
            .Append(Tweens::ScaleTo(t, rest * 1.4f, 0.3f))
            .Append(Tweens::ScaleTo(t, rest, 0.6f));
        // Later items wait longer, so the last sequence handed over is also the last to finish.
        FPSController::SetActionFps(s);
        _sequences.push_back(s);
    }
    _fade.Kill();
    _faded.clear();
    for (Visual* v : gameObject()->GetComponentsInChildren<Visual>(true)) _faded.push_back({v, v->color().a});
    // Scales each visual's recorded alpha instead of overwriting it, so translucent parts keep
    // their proportion: 0.6 at half opacity becomes 0.3.
    auto apply = [this] {
        for (Faded& f : _faded)
            if (Visual* v = f.visual.get()) {
                glm::vec4 c = v->color();
                c.a = f.alpha * _opacity;
                v->setColor(c);
            }
    };
    // Applied once before the tween exists, so the menu is already invisible when the fade begins.
    _opacity = 0.0f;
    apply();
    _fade = Tweens::To([this] { return _opacity; },
                       [this, apply](const float& o) {
                           _opacity = o;
                           apply();
                       },
                       1.0f, 1.0f)
                .WithTarget(this);
    startDelay = 0.0f;
}

void MainMenuAnimationController::OnDestroy() {
    for (Sequence& s : _sequences) s.Kill();
    _fade.Kill();
}

// --- Camera cart ---

void CameraCart::SetPosition(float p) {
    // The clamp makes the end exactly 1.0, which CameraCartController compares against. The
    // position is stored before the path check, so it advances even with an empty path.
    _position = std::clamp(p, 0.0f, 1.0f);
    if (path.empty()) return;
    if (path.size() == 1) {
        transform().setPosition(path[0]);
    } else {
        // Some eases overshoot their range; without the clamp a negative value would reach the
        // cast to size_t below.
        const float along = std::clamp(Engine::Easing::Evaluate(ease, _position), 0.0f, 1.0f);
        const float scaled = along * static_cast<float>(path.size() - 1);
        // With five points and a linear ease, position 0.6 gives 2.4, which is 40% of the way from
        // point 2 to point 3. At 1.0 the cap selects the last segment with fraction 1, so path[i +
        // 1] stays in range.
        const size_t i = std::min(static_cast<size_t>(scaled), path.size() - 2);
        transform().setPosition(glm::mix(path[i], path[i + 1], scaled - static_cast<float>(i)));
    }
    // Turns after moving, so the direction is taken from the new place.
    if (lookAt) transform().LookAt(*lookAt);
}

void CameraCart::Update() {
    if (_position < 1.0f) SetPosition(_position + speed * Time::deltaTime());
}

void CameraCartController::Update() {
    if (!_inAction) return;
    Time::setTargetFrameRate(FPSController::GAME_FPS);
    if (const CameraCart* cart = _cart.get(); cart && cart->position() == 1.0f) {
        // Overrides the 60 requested just above in the same frame; clearing the flag then stops
        // further requests.
        Time::setTargetFrameRate(FPSController::LOBBY_FPS);
        _inAction = false;
    }
}

}  // namespace Korvu::UIControllers::Controllers
