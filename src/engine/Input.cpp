/*
 * Turns queued raw events into one frame's touches, buttons, keys and pointer, all kept in static
 * state. Submit only appends to the queue; Update runs the feeders, clears the previous frame's
 * edges, ages the tracked fingers, passes each queued event to ApplyEvent in arrival order, then
 * rebuilds the touch list and the pointer. The query functions at the end just read that result,
 * so an event shows up only after the next Update. Button 0 is shared by the real mouse and the
 * emulating finger.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"

namespace Korvu::Engine {

namespace {

// Indexed by the numeric value of Key, so the order must match the enum: Key::A is 1 and
// kKeyNames[1] is "A". Too many names fail to compile, but too few leave empty entries at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

size_t KeyIndex(Key k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < kMouseButtonCount; }

// -1 means no finger drives it; ApplyEvent tests for below zero, so real finger ids must be zero
// or more.
int s_primaryFinger = -1;  // real finger that drives the emulated mouse
glm::vec2 s_mouseDelta{0.0f};

}  // namespace

// The search starts at 1, so "None" gives an empty optional like an unknown name. Matching is
// exact and case-sensitive.
std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    size_t i = KeyIndex(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

// Sizes below 1 become 1, so code dividing by the width or height never meets zero.
void Screen::SetSize(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Input::Submit(const InputEvent& event) { s_queue.push_back(event); }

// Registered feeders stay too, and their ids keep counting up.
void Input::Reset() {
    s_queue.clear();
    s_fingers.clear();
    s_touches.clear();
    s_mouseHeld = {};
    s_mouseDown = {};
    s_mouseUp = {};
    s_realMouseHeld = {};
    s_keyHeld = {};
    s_keyDown = {};
    s_keyUp = {};
    s_mousePosition = s_pointer = s_pointerDelta = glm::vec2(0.0f);
    s_mouseDelta = glm::vec2(0.0f);
    s_scroll = 0.0f;
    s_mousePresent = false;
    s_primaryFinger = -1;
}

// Skips a finger that has already ended, so an id reused in the same frame gets a new entry beside
// the Ended one. The pointer leads into s_fingers and must not be kept across an insertion or
// erase.
Input::Finger* Input::FindFinger(int id, bool emulated) {
    for (auto& f : s_fingers) {
        bool finished = (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) && !f.pendingUp &&
                        !f.pendingCancel;
        if (f.id == id && f.emulated == emulated && !finished) return &f;
    }
    return nullptr;
}

namespace {

// The edge is set only on a real change. A press and release within one frame leaves held false
// with both down and up true, so a quick click is still seen.
void PressButton(std::array<bool, kMouseButtonCount>& held, std::array<bool, kMouseButtonCount>& down, int b) {
    if (!held[b]) {
        held[b] = true;
        down[b] = true;
    }
}

void ReleaseButton(std::array<bool, kMouseButtonCount>& held, std::array<bool, kMouseButtonCount>& up, int b) {
    if (held[b]) {
        held[b] = false;
        up[b] = true;
    }
}

}  // namespace

void Input::ApplyEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    // The input model holds only finite positions and wheel turns; an event with anything else
    // (no backend makes one, a script or another feeder might) is dropped.
    if (e.hasPosition && !(std::isfinite(e.position.x) && std::isfinite(e.position.y))) return;
    if (e.type == T::Scroll && !std::isfinite(e.scroll)) return;
    auto fingerDown = [](int id, glm::vec2 p, bool emulated) {
        if (Finger* f = FindFinger(id, emulated)) {  // a down for a finger we already track: a move
            f->position = p;
            if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
            return;
        }
        s_fingers.push_back(Finger{id, p, p, TouchPhase::Began, emulated, false, false});
    };
    auto fingerMove = [](int id, glm::vec2 p, bool emulated) {
        if (Finger* f = FindFinger(id, emulated)) {
            f->position = p;
            if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
        }
    };
    // Without a position, as for a cancel, the finger ends where it last was. A tap wholly inside
    // frame 10 reports Began in frame 10 and Ended in frame 11.
    auto fingerEnd = [](int id, std::optional<glm::vec2> p, bool emulated, bool cancel) {
        Finger* f = FindFinger(id, emulated);
        if (!f) return;
        if (p) f->position = *p;
        if (f->phase == TouchPhase::Began) {  // down and up in one frame: report Began now, the end next frame
            (cancel ? f->pendingCancel : f->pendingUp) = true;
        } else {
            f->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        }
    };

    switch (e.type) {
        case T::TouchDown:
            fingerDown(e.id, e.position, false);
            // Later fingers don't take over while one is primary, nor when it lifts; the next
            // TouchDown does. The position is set without adding to the delta, so touching far
            // from the last spot doesn't jolt the mouse axes.
            if (s_touchesEmulateMouse && s_primaryFinger < 0) {
                s_primaryFinger = e.id;
                s_mousePosition = e.position;
                PressButton(s_mouseHeld, s_mouseDown, 0);
            }
            break;
        case T::TouchMove:
            fingerMove(e.id, e.position, false);
            if (s_primaryFinger == e.id) {
                s_mouseDelta += e.position - s_mousePosition;
                s_mousePosition = e.position;
            }
            break;
        case T::TouchUp:
        case T::TouchCancel: {
            std::optional<glm::vec2> p;
            if (e.type == T::TouchUp) p = e.position;
            fingerEnd(e.id, p, false, e.type == T::TouchCancel);
            // A cancel releases button 0 as well, otherwise it would stay held with no finger left
            // to lift it.
            if (s_primaryFinger == e.id) {
                if (p) {
                    s_mouseDelta += *p - s_mousePosition;
                    s_mousePosition = *p;
                }
                s_primaryFinger = -1;
                ReleaseButton(s_mouseHeld, s_mouseUp, 0);
            }
            break;
        }
        case T::MouseMove:
            s_mousePresent = true;
            s_mouseDelta += e.position - s_mousePosition;
            s_mousePosition = e.position;
            // Tests the real button, not s_mouseHeld, which a touch may be holding; that keeps one
            // emulation from feeding the other.
            if (s_mouseEmulatesTouch && s_realMouseHeld[0]) fingerMove(0, e.position, true);
            break;
        case T::MouseDown:
        case T::MouseUp: {
            if (!ValidButton(e.id)) break;
            s_mousePresent = true;
            if (e.hasPosition) s_mousePosition = e.position;  // a jump, not a movement
            bool down = e.type == T::MouseDown;
            if (down) {
                s_realMouseHeld[e.id] = true;
                PressButton(s_mouseHeld, s_mouseDown, e.id);
            } else {
                s_realMouseHeld[e.id] = false;
                ReleaseButton(s_mouseHeld, s_mouseUp, e.id);
            }
            if (s_mouseEmulatesTouch && e.id == 0) {
                if (down) fingerDown(0, s_mousePosition, true);
                else fingerEnd(0, s_mousePosition, true, false);
            }
            break;
        }
        case T::Scroll:
            s_scroll += e.scroll;
            break;
        case T::KeyDown:
            // The held test drops auto-repeated downs, so a key held for many frames counts as
            // pressed once. The range tests also keep the index inside the arrays.
            if (e.key != Key::None && e.key < Key::Count && !s_keyHeld[KeyIndex(e.key)]) {
                s_keyHeld[KeyIndex(e.key)] = true;
                s_keyDown[KeyIndex(e.key)] = true;
            }
            break;
        case T::KeyUp:
            if (e.key != Key::None && e.key < Key::Count && s_keyHeld[KeyIndex(e.key)]) {
                s_keyHeld[KeyIndex(e.key)] = false;
                s_keyUp[KeyIndex(e.key)] = true;
            }
            break;
    }
}

// Ids start at 1 and are not reused, so removing a feeder twice does no harm.
int Input::AddFeeder(std::function<void()> feeder) {
    s_feeders.emplace_back(++s_nextFeeder, std::move(feeder));
    return s_nextFeeder;
}

void Input::RemoveFeeder(int id) {
    std::erase_if(s_feeders, [id](const auto& f) { return f.first == id; });
}

void Input::Update() {
    // Because a copy is walked, a feeder added during this loop first runs next frame, and one
    // removed by another still runs now.
    auto feeders = s_feeders;  // a feeder may remove itself
    for (auto& f : feeders) f.second();

    // Edges and deltas must be cleared before the events are applied; the held arrays carry over.
    s_mouseDown = {};
    s_mouseUp = {};
    s_keyDown = {};
    s_keyUp = {};
    s_scroll = 0.0f;
    s_mouseDelta = glm::vec2(0.0f);

    // Touches that ended last frame are gone; the rest start this frame at rest.
    std::erase_if(s_fingers, [](const Finger& f) {
        return (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) && !f.pendingUp && !f.pendingCancel;
    });
    // Must precede ApplyEvent: framePosition becomes the base for this frame's delta, and
    // fingerMove turns only Stationary into Moved.
    for (auto& f : s_fingers) {
        f.framePosition = f.position;
        if (f.pendingUp || f.pendingCancel) {
            f.phase = f.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended;
            f.pendingUp = f.pendingCancel = false;
        } else {
            f.phase = TouchPhase::Stationary;
        }
    }

    std::vector<InputEvent> events;
    events.swap(s_queue);
    for (const auto& e : events) ApplyEvent(e);

    s_touches.clear();
    const Touch* firstReal = nullptr;
    for (const auto& f : s_fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.phase == TouchPhase::Began ? glm::vec2(0.0f) : f.position - f.framePosition;
        t.phase = f.phase;
        // Going from 50 to 60 and back to 50 within a frame nets zero, so it is reported as
        // Stationary.
        if (t.phase == TouchPhase::Moved && t.deltaPosition == glm::vec2(0.0f)) t.phase = TouchPhase::Stationary;
        s_touches.push_back(t);
    }
    // Both vectors share the same order, so one index fits both. The address is taken only after
    // the list is full, since push_back could move its elements.
    for (size_t i = 0; i < s_fingers.size(); ++i) {
        if (!s_fingers[i].emulated) {
            firstReal = &s_touches[i];
            break;
        }
    }

    // A real touch wins over the mouse even with touchesEmulateMouse off, and still counts in the
    // frame it ends.
    if (firstReal) {
        s_pointer = firstReal->position;
        s_pointerDelta = firstReal->deltaPosition;
    } else {
        s_pointer = s_mousePosition;
        s_pointerDelta = s_mouseDelta;
    }
}

// The reference is good until the next Update or Reset rebuilds the list.
const Touch& Input::touch(int index) {
    static const Touch kNone{-1, {}, {}, TouchPhase::Ended};
    if (index < 0 || index >= touchCount()) return kNone;
    return s_touches[static_cast<size_t>(index)];
}

bool Input::IsMouseButtonHeld(int button) { return ValidButton(button) && s_mouseHeld[button]; }
bool Input::WasMouseButtonPressed(int button) { return ValidButton(button) && s_mouseDown[button]; }
bool Input::WasMouseButtonReleased(int button) { return ValidButton(button) && s_mouseUp[button]; }

// With the default scale of 0.1, 30 pixels to the right give 3. It reads the mouse delta, not the
// pointer delta, so fingers count only through emulation.
float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return s_mouseDelta.x * s_mouseAxisScale;
    if (name == "Mouse Y") return s_mouseDelta.y * s_mouseAxisScale;
    if (name == "Mouse ScrollWheel") return s_scroll * s_scrollAxisScale;
    return 0.0f;
}

// Key::None passes the range test but reads false, because ApplyEvent never sets its slot.
bool Input::IsKeyHeld(Key key) { return key < Key::Count && s_keyHeld[KeyIndex(key)]; }
bool Input::WasKeyPressed(Key key) { return key < Key::Count && s_keyDown[KeyIndex(key)]; }
bool Input::WasKeyReleased(Key key) { return key < Key::Count && s_keyUp[KeyIndex(key)]; }
bool Input::anyKeyPressed() {
    return std::any_of(s_keyDown.begin(), s_keyDown.end(), [](bool b) { return b; });
}

bool Input::isMobilePlatform() { return Application::isMobilePlatform(); }

}  // namespace Korvu::Engine
