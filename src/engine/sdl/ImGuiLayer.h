#pragma once
// Dear ImGui on SDL2 + OpenGL: context, game style and the DejaVu fonts, all scaled with the
// window height (the reference layout is 720 pixels high).
#include <array>
#include <cstdint>
#include <string>

struct ImFont;
union SDL_Event;

namespace Korvu::Engine::Sdl {

class SdlWindow;

enum class FontWeight { Regular, Bold };

struct FontFiles {
    std::string regular;
    std::string bold;
};

class ImGuiLayer {
public:
    static constexpr float kReferenceHeight = 720.0f;
    // Loaded pixel sizes at the reference height; other sizes draw from the next larger one.
    static constexpr std::array<float, 5> kFontSizes{16.0f, 24.0f, 34.0f, 48.0f, 72.0f};

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(SdlWindow& window, const FontFiles& fonts, std::string& error);
    void Shutdown();

    // Forwards one SDL event to ImGui.
    void ProcessEvent(const SDL_Event& event);
    // Starts an ImGui frame; rebuilds fonts and style first when the window height changed.
    void BeginFrame();
    // Finishes the frame: what it draws is recorded, not drawn yet.
    void EndFrame();
    // A digest of everything the finished frame draws (vertices, indices, textures, clipping).
    uint64_t DrawKey() const;
    // Draws the finished frame into the bound framebuffer.
    void Draw();

    // Window height / 720.
    float uiScale() const { return m_scale; }
    // The loaded font best suited to draw text `pixelSize` pixels high (already scaled).
    ImFont* FontFor(FontWeight weight, float pixelSize) const;
    bool wantsMouse() const;

private:
    void BuildFonts();
    void ApplyStyle();

    SdlWindow* m_window = nullptr;
    FontFiles m_files;
    float m_scale = 1.0f;
    float m_builtScale = 0.0f;
    bool m_initialised = false;
    std::array<std::array<ImFont*, kFontSizes.size()>, 2> m_fonts{};
    std::array<float, kFontSizes.size()> m_pixelSizes{};
};

// The game's look for ImGui: warm wood and brass colours, round corners, large touch targets.
void ApplyGameStyle(float scale);

}  // namespace Korvu::Engine::Sdl
