#pragma once
// SDL events into the engine's input events: y flipped to the bottom-left origin, window
// coordinates scaled to framebuffer pixels, SDL finger ids mapped to small finger numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Input.h"

union SDL_Event;

namespace Korvu::Engine::Sdl {

// SDL key code (SDL_Keycode) to the engine's key; Key::None when the game has no use for it.
Key KeyFromSdl(int32_t sdlKeycode);

class SdlInputTranslator {
public:
    static constexpr int kMaxFingers = 10;

    // Window size in screen coordinates and framebuffer size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Appends the engine events for one SDL event. Mouse events that SDL synthesises from
    // touches are dropped: the engine emulates the mouse from touches itself.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // Releases every held finger, button and key (focus lost), so nothing stays stuck.
    void ReleaseAll(std::vector<InputEvent>& out);

private:
    glm::vec2 FromWindow(float x, float y) const;       // window coordinates, top-left origin
    glm::vec2 FromNormalised(float x, float y) const;   // 0..1 of the window, top-left origin
    int FingerSlot(int64_t sdlFinger, bool create);

    int m_windowWidth = 1, m_windowHeight = 1;
    int m_pixelWidth = 1, m_pixelHeight = 1;
    std::array<std::optional<int64_t>, kMaxFingers> m_fingers{};
    std::array<glm::vec2, kMaxFingers> m_fingerPositions{};
    std::array<bool, kMouseButtonCount> m_buttons{};
    std::vector<Key> m_keys;
};

}  // namespace Korvu::Engine::Sdl
