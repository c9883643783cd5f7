#pragma once
// The desktop backend: an SDL2 window with an OpenGL context, SDL input into the engine's
// input, the GL renderer with the interface drawn by Dear ImGui, SDL2_mixer audio, real-time
// frame pacing and screenshots.
//
// One frame: PumpEvents (SDL events -> Input, audio voices tidied) ... RenderFrame (ImGui frame
// begun, the current graphics quality level's record handed to the renderer, clear, 3D passes,
// interface pass) -> the engine's render hooks, which may add ImGui
// windows of their own (debug overlays) -> Present (ImGui drawn, screenshots read, buffers
// swapped). A 3D renderer joins as a RenderPass with an order below 100:
//   backend.renderer().AddPass(std::make_unique<GlRenderer3D>(...), 0);
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/GlTextures.h"
#include "engine/sdl/ImGuiLayer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"

namespace Korvu::Engine::Sdl {

struct SdlBackendConfig {
    WindowConfig window;
    FontFiles fonts = DefaultFonts();
    bool audio = true;

    static FontFiles DefaultFonts();
};

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    // Opens window, context, interface and audio and installs itself as the engine's backend.
    // On failure returns false with a one-line `error`; nothing stays open.
    bool Init(const SdlBackendConfig& config, std::string& error);
    void Shutdown();

    void PumpEvents() override;
    void RenderFrame() override;
    void Present() override;
    double RealTimeSeconds() const override;
    bool QuitRequested() const override { return m_quit; }
    void WaitUntil(double realTime) override;

    void RequestQuit() { m_quit = true; }
    // Saves the frame numbered `frame` (Time::frameCount) as PNG when it is presented.
    void RequestScreenshot(int frame, const std::string& file);
    // Saves the frame being drawn now.
    void RequestScreenshotNow(const std::string& file);
    // The requested screenshots that could not be written (each also logged as an error).
    const std::vector<std::string>& failedScreenshots() const { return m_failedScreenshots; }

    SdlWindow& window() { return m_window; }
    ImGuiLayer& imgui() { return m_imgui; }
    GlRenderer& renderer() { return m_renderer; }
    GlTextures& textures() { return m_textures; }
    SdlAudioDevice& audioDevice() { return m_audio; }
    SdlMixerAudio* audio() { return m_mixer.get(); }

private:
    void ApplyWindowSize();

    SdlWindow m_window;
    ImGuiLayer m_imgui;
    SdlAudioDevice m_audio;
    std::unique_ptr<SdlMixerAudio> m_mixer;
    GlTextures m_textures;
    GlRenderer m_renderer;
    SdlInputTranslator m_input;
    std::vector<InputEvent> m_events;
    std::multimap<int, std::string> m_screenshots;
    std::vector<std::string> m_screenshotsNow;
    std::vector<std::string> m_failedScreenshots;
    uint64_t m_startCounter = 0;
    double m_counterPeriod = 0.0;
    bool m_quit = false;
    bool m_initialised = false;
    bool m_passesAdded = false;
    bool m_ownsSdl = false;
};

}  // namespace Korvu::Engine::Sdl
