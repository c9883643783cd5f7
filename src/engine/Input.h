#pragma once
// Input service: touches, mouse, keys and axes as seen by the game during one frame.
//
// A backend queues raw events (Input::Submit) as they arrive; once per frame, in the engine's
// input phase, Input::Update() turns the queue into the frame's state: what is held, what went
// down or up this frame, touch phases and deltas.
//
// Screen coordinates are pixels with the origin at the BOTTOM-LEFT corner of the window, x to the
// right and y up (the same convention as Camera::WorldToScreenPoint and the UI layout). A backend
// whose events come top-left (SDL) flips y once: y = screenHeight - 1 - sdlY.
//
// Axes:
//   "Mouse X", "Mouse Y"   pointer movement this frame in pixels times mouseAxisScale (0.1 by
//                          default); positive to the right and up.
//   "Mouse ScrollWheel"    wheel notches this frame times scrollAxisScale (0.1 by default);
//                          positive away from the user.
//
// Emulation between the two pointer kinds:
//   - touchesEmulateMouse (default on): the first touch also holds mouse button 0 and moves the
//     pointer, so code that reads button 0 or the mouse axes works on a touch screen.
//   - mouseEmulatesTouch (default off): where the game asks for touches, mouse button 0 produces
//     one touch with fingerId 0.
// Emulated state never feeds back into the other emulation.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Korvu::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Escape, Space, Return, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "A", "Alpha5", "Space", "LeftShift", ... Empty optional for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// One raw event from a backend or a script.
struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp };
    Type type = Type::MouseMove;
    int id = 0;                  // finger id (touch) or button index (mouse)
    glm::vec2 position{0.0f};    // pixels, bottom-left origin (touch and mouse events)
    bool hasPosition = false;    // mouse down/up may leave the pointer where it is
    float scroll = 0.0f;         // wheel notches (Scroll)
    Key key = Key::None;         // KeyDown / KeyUp

    static InputEvent TouchDown(int finger, glm::vec2 p) { return {Type::TouchDown, finger, p, true, 0, Key::None}; }
    static InputEvent TouchMove(int finger, glm::vec2 p) { return {Type::TouchMove, finger, p, true, 0, Key::None}; }
    static InputEvent TouchUp(int finger, glm::vec2 p) { return {Type::TouchUp, finger, p, true, 0, Key::None}; }
    static InputEvent TouchCancel(int finger) { return {Type::TouchCancel, finger, {}, false, 0, Key::None}; }
    static InputEvent MouseMove(glm::vec2 p) { return {Type::MouseMove, 0, p, true, 0, Key::None}; }
    static InputEvent MouseDown(int button) { return {Type::MouseDown, button, {}, false, 0, Key::None}; }
    static InputEvent MouseUp(int button) { return {Type::MouseUp, button, {}, false, 0, Key::None}; }
    static InputEvent Scroll(float notches) { return {Type::Scroll, 0, {}, false, notches, Key::None}; }
    static InputEvent KeyDown(Key k) { return {Type::KeyDown, 0, {}, false, 0, k}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, 0, {}, false, 0, k}; }
};

// Window size in pixels; backends set it, cameras and the UI layout read it.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static void SetSize(int width, int height);

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
};

class Input {
public:
    // Backend side. Queued events are read by the next Update(); the frame loop runs it only once
    // EventSystem::Install() hooked it in (the sdl backend and HeadlessInput do).
    static void Submit(const InputEvent& event);
    // Runs the feeders, consumes the queued events and computes this frame's state. Called once
    // per frame (EventSystem::Install hooks it into the input phase).
    static void Update();
    // Called at the start of every Update to submit that frame's events (scripted input).
    static int AddFeeder(std::function<void()> feeder);
    static void RemoveFeeder(int id);
    // Clears all state and the queue (new run, tests). Keeps the emulation flags and scales.
    static void Reset();

    // Touches (real ones, plus the emulated one when mouseEmulatesTouch is on).
    static int touchCount() { return static_cast<int>(s_touches.size()); }
    static const Touch& touch(int index);  // index 0..touchCount()-1; out of range: a stale Ended touch
    static const std::vector<Touch>& touches() { return s_touches; }

    // Mouse buttons: 0 left, 1 right, 2 middle.
    static bool IsMouseButtonHeld(int button);
    static bool WasMouseButtonPressed(int button);   // went down this frame
    static bool WasMouseButtonReleased(int button);  // went up this frame
    static glm::vec2 pointerPosition() { return s_pointer; }  // mouse, or the first touch
    static glm::vec2 pointerDelta() { return s_pointerDelta; }
    static float scrollDelta() { return s_scroll; }  // notches this frame

    // "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 for any other name.
    static float GetAxis(std::string_view name);

    static bool IsKeyHeld(Key key);
    static bool WasKeyPressed(Key key);   // went down this frame
    static bool WasKeyReleased(Key key);  // went up this frame
    static bool anyKeyPressed();

    static bool isMobilePlatform();  // Application::isMobilePlatform()

    static bool touchesEmulateMouse() { return s_touchesEmulateMouse; }
    static void setTouchesEmulateMouse(bool on) { s_touchesEmulateMouse = on; }
    static bool mouseEmulatesTouch() { return s_mouseEmulatesTouch; }
    static void setMouseEmulatesTouch(bool on) { s_mouseEmulatesTouch = on; }
    static float mouseAxisScale() { return s_mouseAxisScale; }
    static void setMouseAxisScale(float s) { s_mouseAxisScale = s; }
    static float scrollAxisScale() { return s_scrollAxisScale; }
    static void setScrollAxisScale(float s) { s_scrollAxisScale = s; }

    // Whether the pointer position comes from a real mouse that the backend reported this run.
    static bool mousePresent() { return s_mousePresent; }

private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 framePosition;  // position at the end of the previous frame
        TouchPhase phase;
        bool emulated;
        bool pendingUp;     // went down and up within one frame: Ended next frame
        bool pendingCancel;
    };
    static void ApplyEvent(const InputEvent& e);
    static Finger* FindFinger(int id, bool emulated);

    static inline std::vector<InputEvent> s_queue;
    static inline std::vector<std::pair<int, std::function<void()>>> s_feeders;
    static inline int s_nextFeeder = 0;
    static inline std::vector<Finger> s_fingers;
    static inline std::vector<Touch> s_touches;
    static inline std::array<bool, kMouseButtonCount> s_mouseHeld{};
    static inline std::array<bool, kMouseButtonCount> s_mouseDown{};
    static inline std::array<bool, kMouseButtonCount> s_mouseUp{};
    static inline std::array<bool, kMouseButtonCount> s_realMouseHeld{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> s_keyHeld{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> s_keyDown{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> s_keyUp{};
    static inline glm::vec2 s_mousePosition{0.0f};
    static inline glm::vec2 s_pointer{0.0f};
    static inline glm::vec2 s_pointerDelta{0.0f};
    static inline float s_scroll = 0.0f;
    static inline bool s_mousePresent = false;
    static inline bool s_touchesEmulateMouse = true;
    static inline bool s_mouseEmulatesTouch = false;
    static inline float s_mouseAxisScale = 0.1f;
    static inline float s_scrollAxisScale = 0.1f;
};

}  // namespace Korvu::Engine
