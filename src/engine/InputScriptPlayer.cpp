/*
 * Feeds a parsed script into Input as the frames go by. On each input update SubmitFrame first
 * sends the follow-up events that have come due, then runs script steps from the cursor m_next on.
 * Run maps plain touch, mouse and key steps straight to events, while steps that name a widget or
 * scene object are first resolved to a screen point. A press that needs a later release leaves it
 * in m_pending. A step that fails to resolve is logged and recorded, and playback goes on with the
 * next one.
 */
#include "engine/InputScriptPlayer.h"

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace Korvu::Engine {

InputScriptPlayer::InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

// The feeder's lambda captures this, so it has to be removed before the player goes away.
InputScriptPlayer::~InputScriptPlayer() { Stop(); }

// A second call while running does nothing, so the feeder is not registered twice. Starting again
// after Stop resumes at m_next; the script is not rewound.
void InputScriptPlayer::Start() {
    if (m_feeder >= 0) return;
    EventSystem::Install();
    m_feeder = Input::AddFeeder([this] { SubmitFrame(Time::frameCount()); });
}

void InputScriptPlayer::Stop() {
    if (m_feeder >= 0) Input::RemoveFeeder(m_feeder);
    m_feeder = -1;
}

// A script that ends in a click on frame 50 is finished only after frame 51, when the release has
// been sent.
bool InputScriptPlayer::finished() const { return m_next >= m_script.steps.size() && m_pending.empty(); }

// Returns void so that Run can leave with `return Fail(...)`. The cursor has already moved past
// the step, so it is not tried again.
void InputScriptPlayer::Fail(const ScriptStep& step, const std::string& why) {
    std::string msg = fmt::format("input script {}: step {} (\"{}\"): {}", m_script.source, step.index,
                                  ScriptActionName(step.action), why);
    Debug::LogError(msg);
    m_errors.push_back(std::move(msg));
}

bool InputScriptPlayer::UseTouch(const ScriptStep& step) const {
    if (step.via == ScriptPointer::Touch) return true;
    if (step.via == ScriptPointer::Mouse) return false;
    return Input::isMobilePlatform();
}

// Everything up to `frame` is taken, not just an exact match: if the count jumps from 10 to 13,
// the steps of 11, 12 and 13 all go in now, in file order.
void InputScriptPlayer::SubmitFrame(int frame) {
    // Follow-ups first: they belong to steps of earlier frames.
    std::vector<Pending> due;
    // Due events are copied out while they are removed, which keeps their order and leaves later
    // ones queued.
    std::erase_if(m_pending, [&](const Pending& p) {
        if (p.frame > frame) return false;
        due.push_back(p);
        return true;
    });
    // With clicks on frames 20 and 21, frame 21 sends the first click's up before the second one's
    // down.
    for (const auto& p : due) Input::Submit(p.event);
    while (m_next < m_script.steps.size() && m_script.steps[m_next].frame <= frame) Run(m_script.steps[m_next++], frame);
}

namespace {

InputEvent MouseAt(InputEvent e, glm::vec2 p) {
    e.position = p;
    e.hasPosition = true;
    return e;
}

}  // namespace

// `pixel` is empty when the step has no position. The touchDown, touchMove and mouseMove cases
// dereference it unchecked, relying on the parser having required one.
void InputScriptPlayer::Run(const ScriptStep& step, int frame) {
    auto pixel = step.PixelPosition(Screen::width(), Screen::height());
    switch (step.action) {
        case ScriptAction::TouchDown: Input::Submit(InputEvent::TouchDown(step.finger, *pixel)); return;
        case ScriptAction::TouchMove: Input::Submit(InputEvent::TouchMove(step.finger, *pixel)); return;
        case ScriptAction::TouchUp: {
            // Stays at (-1, -1) when the step gives no position and no current touch has this
            // finger id.
            glm::vec2 p = pixel ? *pixel : glm::vec2(-1.0f);
            if (!pixel) {
                for (const Touch& t : Input::touches())
                    if (t.fingerId == step.finger) p = t.position;
            }
            Input::Submit(InputEvent::TouchUp(step.finger, p));
            return;
        }
        case ScriptAction::MouseMove: Input::Submit(InputEvent::MouseMove(*pixel)); return;
        case ScriptAction::MouseDown:
        case ScriptAction::MouseUp: {
            InputEvent e = step.action == ScriptAction::MouseDown ? InputEvent::MouseDown(step.button)
                                                                  : InputEvent::MouseUp(step.button);
            Input::Submit(pixel ? MouseAt(e, *pixel) : e);
            return;
        }
        case ScriptAction::Scroll: Input::Submit(InputEvent::Scroll(step.scroll)); return;
        case ScriptAction::KeyDown: Input::Submit(InputEvent::KeyDown(step.key)); return;
        case ScriptAction::KeyUp: Input::Submit(InputEvent::KeyUp(step.key)); return;
        case ScriptAction::Screenshot:
            m_screenshots.push_back({step.target, frame});
            if (onScreenshot) onScreenshot(step.target, frame);
            return;
        case ScriptAction::Quit:
            if (onQuit) onQuit();
            else Application::Quit();
            return;
        case ScriptAction::PressButton:
        case ScriptAction::PointerDown:
        case ScriptAction::PointerUp:
        case ScriptAction::Click: break;
    }

    glm::vec2 at(0.0f);
    if (step.action == ScriptAction::PressButton) {
        GameObject* widget = Canvas::FindWidget(step.target);
        if (!widget) return Fail(step, fmt::format("no interface element at \"{}\"", step.target));
        if (!widget->activeInHierarchy()) return Fail(step, fmt::format("\"{}\" is not active", step.target));
        auto* rt = widget->GetComponent<RectTransform>();
        if (!rt) return Fail(step, fmt::format("\"{}\" has no rect transform", step.target));
        at = rt->screenRect().center();
    } else {
        GameObject* obj = GameObject::Find(step.target);
        if (!obj) return Fail(step, fmt::format("no active object \"{}\"", step.target));
        Camera* cam = EventSystem::eventCamera();  // the camera that picks is the one to aim with
        if (!cam) return Fail(step, "no main camera to project the object with");
        glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
        // A depth of zero or less means the point is not in front of the camera, so its x and y
        // are no place to aim at.
        if (s.z <= 0.0f) return Fail(step, fmt::format("\"{}\" is behind the main camera", step.target));
        at = {s.x, s.y};
    }

    bool touch = UseTouch(step);
    InputEvent down = touch ? InputEvent::TouchDown(0, at) : MouseAt(InputEvent::MouseDown(0), at);
    InputEvent up = touch ? InputEvent::TouchUp(0, at) : MouseAt(InputEvent::MouseUp(0), at);
    switch (step.action) {
        case ScriptAction::PointerDown: Input::Submit(down); break;
        // The target was resolved afresh for this step, so an object that moved since pointerDown
        // gets its release at the new place.
        case ScriptAction::PointerUp: Input::Submit(up); break;
        default:  // pressButton, click: down now, up on the next frame
            Input::Submit(down);
            // Counts from the frame being run, not from step.frame, so the release comes a frame
            // later even if the step ran late. It reuses the point of the press, even if the
            // target moves in between.
            m_pending.push_back({frame + 1, up});
            break;
    }
}

}  // namespace Korvu::Engine
