/*
 * Converts SDL mouse, wheel, touch and key events into InputEvents appended to a caller's vector.
 * Translate does the sorting and leans on helpers for positions, finger numbers and key codes. It
 * remembers which fingers, buttons and keys are held, and ReleaseAll later walks that record to
 * let go of them. Positions depend on the sizes last given to SetSizes, which therefore has to run
 * before the first event and after a resize; until then the window counts as one pixel.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace Korvu::Engine::Sdl {

// Letters, digits and F1 to F12 are mapped by offset, which relies on both SDL's codes and the Key
// enumerators being consecutive within each run. SDLK_c, for instance, is two past SDLK_a and so
// becomes Key::A + 2. A new key outside these runs needs its own case in the switch.
Key KeyFromSdl(int32_t code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android back button
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

// Sizes are held at 1 or more because FromWindow divides by the window size, and a window can
// report zero.
void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    m_windowWidth = std::max(1, windowWidth);
    m_windowHeight = std::max(1, windowHeight);
    m_pixelWidth = std::max(1, pixelWidth);
    m_pixelHeight = std::max(1, pixelHeight);
}

// Scales first, then flips y against the last pixel row. With a 1280x720 window on a 2560x1440
// framebuffer, the point (100, 50) becomes (200, 1439 - 100) = (200, 1339).
glm::vec2 SdlInputTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(m_pixelWidth) / static_cast<float>(m_windowWidth);
    const float sy = static_cast<float>(m_pixelHeight) / static_cast<float>(m_windowHeight);
    return {x * sx, static_cast<float>(m_pixelHeight - 1) - y * sy};
}

// Finger positions arrive as fractions of the window, so the window size plays no part here. At a
// framebuffer height of 1440, y = 0.5 gives 1439 - 720 = 719.
glm::vec2 SdlInputTranslator::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight - 1) - y * static_cast<float>(m_pixelHeight)};
}

// Looks for the finger among the held slots before taking a free one, so a repeated down event for
// the same finger keeps its number. Slots are reused lowest first: if fingers 0 and 1 are down and
// 0 lifts, the next new finger becomes 0. Without `create`, an unknown finger gives -1.
int SdlInputTranslator::FingerSlot(int64_t sdlFinger, bool create) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (m_fingers[i] && *m_fingers[i] == sdlFinger) return i;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!m_fingers[i]) {
            m_fingers[i] = sdlFinger;
            return i;
        }
    }
    return -1;  // more fingers than the game tracks: ignored
}

void SdlInputTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(InputEvent::MouseMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A button already in the reported state produces nothing. This also swallows the real
            // release that arrives after ReleaseAll has sent its own MouseUp.
            if (m_buttons[button] == down) return;
            m_buttons[button] = down;
            InputEvent ev = down ? InputEvent::MouseDown(button) : InputEvent::MouseUp(button);
            // The position travels with the click, so the press lands in the right place even if
            // no motion event came before it.
            ev.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            ev.hasPosition = true;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float notches = static_cast<float>(e.wheel.y);
            // SDL marks the direction as flipped under natural scrolling; negating restores the
            // ordinary sign, so a flipped -1 becomes +1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0.0f) out.push_back(InputEvent::Scroll(notches));
            return;
        }
        case SDL_FINGERDOWN: {
            const int slot = FingerSlot(e.tfinger.fingerId, true);
            if (slot < 0) return;
            m_fingerPositions[slot] = FromNormalised(e.tfinger.x, e.tfinger.y);
            out.push_back(InputEvent::TouchDown(slot, m_fingerPositions[slot]));
            return;
        }
        case SDL_FINGERMOTION: {
            const int slot = FingerSlot(e.tfinger.fingerId, false);
            // Motion of a finger without a slot is dropped, whether it came down when the slots
            // were full or was cancelled by ReleaseAll.
            if (slot < 0) return;
            m_fingerPositions[slot] = FromNormalised(e.tfinger.x, e.tfinger.y);
            out.push_back(InputEvent::TouchMove(slot, m_fingerPositions[slot]));
            return;
        }
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0) return;
            // The slot is freed at once, so a finger landing later in the same batch of events can
            // take the same number.
            m_fingers[slot].reset();
            out.push_back(InputEvent::TouchUp(slot, FromNormalised(e.tfinger.x, e.tfinger.y)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key yields one KeyDown.
            if (e.key.repeat) return;
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::None) return;
            const bool down = e.type == SDL_KEYDOWN;
            // m_keys holds a key at most once, which lets ReleaseAll send a single KeyUp for it.
            // The event below is sent whether or not the list changed.
            const auto it = std::find(m_keys.begin(), m_keys.end(), key);
            if (down && it == m_keys.end()) m_keys.push_back(key);
            if (!down && it != m_keys.end()) m_keys.erase(it);
            out.push_back(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
            return;
        }
        default:
            return;
    }
}

void SdlInputTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!m_fingers[i]) continue;
        m_fingers[i].reset();
        // Held fingers end as a cancel rather than a TouchUp, so the receiver can tell an
        // interrupted touch from a completed one.
        out.push_back(InputEvent::TouchCancel(i));
    }
    for (int b = 0; b < kMouseButtonCount; ++b) {
        if (!m_buttons[b]) continue;
        m_buttons[b] = false;
        out.push_back(InputEvent::MouseUp(b));
    }
    for (Key k : m_keys) out.push_back(InputEvent::KeyUp(k));
    // Cleared after the loop that reads it, so a second ReleaseAll in a row adds no events.
    m_keys.clear();
}

}  // namespace Korvu::Engine::Sdl
