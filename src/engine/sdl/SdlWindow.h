#pragma once
// The game window and its OpenGL context (3.3 core on desktop, ES 3.0 on mobile targets).
#include <string>

struct SDL_Window;

namespace Korvu::Engine::Sdl {

struct WindowConfig {
    std::string title = "Korvu Pyramid";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // The window's own multisampling, asked for; falls back to none when the driver refuses. The
    // 3D passes multisample offscreen by the quality level, which needs a window without.
    int msaaSamples = 0;
    bool vsync = false;   // frame pacing is ours; vsync only when asked for
    // Keep multisampling (the window's and the quality levels') on a software rasteriser, where
    // every sample costs CPU time: several times the frame.
    bool multisampleInSoftware = false;
};

// Whether a GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, SwiftShader).
bool IsSoftwareRenderer(const std::string& glRenderer);

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Initialises SDL video, creates the window and its context. On failure returns false and
    // sets `error` to one line.
    bool Open(const WindowConfig& config, std::string& error);
    void Close();
    bool isOpen() const { return m_window != nullptr; }

    void SwapBuffers();
    // Refreshes the cached sizes; call after a resize event.
    void UpdateSize();

    SDL_Window* handle() const { return m_window; }
    void* glContext() const { return m_context; }
    int width() const { return m_width; }      // window size in screen coordinates
    int height() const { return m_height; }
    int drawableWidth() const { return m_drawableWidth; }  // framebuffer size in pixels
    int drawableHeight() const { return m_drawableHeight; }
    int msaaSamples() const { return m_samples; }
    bool isGles() const { return m_gles; }
    // Whether the context's pixels are shaded on the CPU (llvmpipe and the like).
    bool isSoftware() const { return m_software; }
    const char* glslVersion() const { return m_gles ? "#version 300 es" : "#version 330 core"; }
    // SDL's video driver ("x11", "wayland", "offscreen", ...); empty before Open.
    std::string videoDriver() const;

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0, m_height = 0;
    int m_drawableWidth = 0, m_drawableHeight = 0;
    int m_samples = 0;
    bool m_gles = false;
    bool m_software = false;
    bool m_ownsVideo = false;
};

}  // namespace Korvu::Engine::Sdl
