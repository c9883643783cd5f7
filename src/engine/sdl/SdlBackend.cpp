#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/EventSystem.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/UiPass.h"
#include "engine/sdl/gl3d/Gl3dPass.h"

#include <SDL.h>

#include <cstdlib>

namespace Korvu::Engine::Sdl {

#ifndef KORVU_FONT_FILE
#define KORVU_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef KORVU_FONT_BOLD_FILE
#define KORVU_FONT_BOLD_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

FontFiles SdlBackendConfig::DefaultFonts() { return FontFiles{KORVU_FONT_FILE, KORVU_FONT_BOLD_FILE}; }

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(const SdlBackendConfig& config, std::string& error) {
    if (m_initialised) return true;
    // Touches arrive as finger events; the engine emulates the mouse from them itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m_ownsSdl = true;
    m_startCounter = SDL_GetPerformanceCounter();
    m_counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());

    if (!m_window.Open(config.window, error) || !m_imgui.Init(m_window, config.fonts, error)) {
        Shutdown();
        return false;
    }
    // A CPU rasteriser pays several times the frame for multisampling: the levels' is left out
    // there unless asked for (the config, or KORVU_SOFTWARE_MSAA=1 for measuring).
    const char* softwareMsaa = std::getenv("KORVU_SOFTWARE_MSAA");
    const bool msaaInSoftware =
        config.window.multisampleInSoftware || (softwareMsaa && std::string(softwareMsaa) == "1");
    m_renderer.SetSampleLimit(m_window.isSoftware() && !msaaInSoftware ? 0 : 16);
    if (m_window.isSoftware() && !msaaInSoftware) Debug::Log("Software renderer: the quality levels draw without multisampling");
    m_renderer.SetSoftwareRasteriser(m_window.isSoftware());
    m_renderer.SetGles(m_window.isGles());
    if (config.audio) m_audio.Open();
    m_mixer = std::make_unique<SdlMixerAudio>(m_audio);
    ApplyWindowSize();
    if (!m_passesAdded) {
        // The 3D passes go below order 100; the interface is drawn over them.
        m_renderer.AddPass(std::make_unique<Gl3dPass>(m_textures, m_window.isGles()), 0);
        m_renderer.AddPass(std::make_unique<UiPass>(m_imgui, m_textures), GlRenderer::kInterfaceOrder);
        m_passesAdded = true;
    }
    EventSystem::Install();
    m_quit = false;
    m_initialised = true;
    Engine::SetBackend(this);
    return true;
}

void SdlBackend::Shutdown() {
    if (Engine::backend() == this) Engine::SetBackend(nullptr);
    m_mixer.reset();
    m_audio.Close();
    if (m_initialised) {
        const RenderCounters& c = m_renderer.counters();
        Debug::Log("Renderer: " + std::to_string(c.scenesDrawn) + " 3D pictures drawn, " +
                   std::to_string(c.scenesReused) + " reused, " + std::to_string(c.smoothingPasses) +
                   " edge smoothing passes, " + std::to_string(c.shadowMapPasses) + " shadow maps, " +
                   std::to_string(c.environmentFaces) + " room probe faces");
    }
    if (m_window.isOpen()) {  // GPU resources go while their context exists
        m_renderer.RemovePasses();
        m_passesAdded = false;
        m_textures.Clear();
    }
    m_imgui.Shutdown();
    m_window.Close();
    if (m_ownsSdl) {
        SDL_Quit();
        m_ownsSdl = false;
    }
    m_initialised = false;
}

void SdlBackend::ApplyWindowSize() {
    m_window.UpdateSize();
    m_input.SetSizes(m_window.width(), m_window.height(), m_window.drawableWidth(), m_window.drawableHeight());
    Screen::SetSize(m_window.drawableWidth(), m_window.drawableHeight());
}

void SdlBackend::PumpEvents() {
    SDL_Event event;
    m_events.clear();
    while (SDL_PollEvent(&event)) {
        m_imgui.ProcessEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_APP_TERMINATING:
                m_quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Phones: nothing stays pressed and the sound stops while the game is away.
                m_input.ReleaseAll(m_events);
                if (m_mixer) m_mixer->SetSuspended(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (m_mixer) m_mixer->SetSuspended(false);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    ApplyWindowSize();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    m_input.ReleaseAll(m_events);
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    m_quit = true;
                }
                break;
            default:
                m_input.Translate(event, m_events);
                break;
        }
    }
    for (const InputEvent& e : m_events) Input::Submit(e);
    if (m_mixer) m_mixer->Update();
}

void SdlBackend::RenderFrame() {
    if (!m_initialised) return;
    // Starts the interface frame here so render hooks can add to it; Present draws it.
    m_imgui.BeginFrame();
    // The level may have changed since the last frame (the settings window's quality selector).
    m_renderer.SetQuality(CurrentQualitySettings());
    m_renderer.SetWindowSamples(m_window.msaaSamples());
    FrameTarget target;
    target.width = m_window.drawableWidth();
    target.height = m_window.drawableHeight();
    m_renderer.DrawFrame(target);
}

void SdlBackend::Present() {
    if (!m_initialised) return;
    m_imgui.EndFrame();
    const int frame = Time::frameCount();
    auto [first, last] = m_screenshots.equal_range(frame);
    if (first != last || !m_screenshotsNow.empty()) {
        const Image image = CaptureFramebuffer(m_window.drawableWidth(), m_window.drawableHeight());
        const auto write = [&](const std::string& file) {
            if (!WritePng(file, image)) m_failedScreenshots.push_back(file);
        };
        for (auto it = first; it != last; ++it) write(it->second);
        for (const std::string& file : m_screenshotsNow) write(file);
        m_screenshots.erase(first, last);
        m_screenshotsNow.clear();
    }
    m_window.SwapBuffers();
}

double SdlBackend::RealTimeSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - m_startCounter) * m_counterPeriod;
}

void SdlBackend::WaitUntil(double realTime) {
    // Whole milliseconds of sleep while more than two remain (SDL_Delay may oversleep by one),
    // then yield until the moment.
    for (double now = RealTimeSeconds(); now < realTime; now = RealTimeSeconds()) {
        const double left = realTime - now;
        SDL_Delay(left > 0.002 ? static_cast<Uint32>((left - 0.002) * 1000.0) + 1 : 0);
    }
}

void SdlBackend::RequestScreenshot(int frame, const std::string& file) { m_screenshots.emplace(frame, file); }

void SdlBackend::RequestScreenshotNow(const std::string& file) { m_screenshotsNow.push_back(file); }

}  // namespace Korvu::Engine::Sdl
