/*
 * Connects SDL's window, events, clock and sound to the engine and its renderer. In a frame,
 * PumpEvents notes the start time and submits input, RenderFrame opens the interface frame and
 * draws the scene, and Present closes that frame, asks the renderer whether the window needs
 * showing again, then draws the interface and swaps. Present therefore has to follow RenderFrame.
 * m_showNext carries a forced redraw from window events to Present, and capture requests force one
 * as well.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/EventSystem.h"
#include "engine/sdl/Digest.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/UiPass.h"
#include "engine/sdl/gl3d/Gl3dPass.h"

#include <SDL.h>

#include <cstdlib>

namespace Korvu::Engine::Sdl {

#ifndef KORVU_FONT_FILE
// A build can define its own font paths; these are the fallbacks.
#define KORVU_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef KORVU_FONT_BOLD_FILE
#define KORVU_FONT_BOLD_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

FontFiles SdlBackendConfig::DefaultFonts() { return FontFiles{KORVU_FONT_FILE, KORVU_FONT_BOLD_FILE}; }

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Shutdown(); }

// A second call while running returns true and ignores the new configuration. On failure Shutdown
// takes down whatever was already started.
bool SdlBackend::Init(const SdlBackendConfig& config, std::string& error) {
    if (m_initialised) return true;
    // Touches arrive as finger events; the engine emulates the mouse from them itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks the X11 window manager not to switch its compositor off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m_ownsSdl = true;
    m_startCounter = SDL_GetPerformanceCounter();
    m_counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());

    // The order matters: ImGui is given the opened window, and is skipped when opening failed.
    if (!m_window.Open(config.window, error) || !m_imgui.Init(m_window, config.fonts, error)) {
        Shutdown();
        return false;
    }
    // A CPU rasteriser pays several times the frame for multisampling: the levels' is left out
    // there unless asked for (the config, or KORVU_SOFTWARE_MSAA=1 for measuring).
    const char* softwareMsaa = std::getenv("KORVU_SOFTWARE_MSAA");
    // The variable counts only when it is exactly "1".
    const bool msaaInSoftware =
        config.window.multisampleInSoftware || (softwareMsaa && std::string(softwareMsaa) == "1");
    // A limit of 0 turns off the quality levels' multisampling; 16 leaves them room.
    m_renderer.SetSampleLimit(m_window.isSoftware() && !msaaInSoftware ? 0 : 16);
    if (m_window.isSoftware() && !msaaInSoftware) Debug::Log("Software renderer: the quality levels draw without multisampling");
    m_renderer.SetSoftwareRasteriser(m_window.isSoftware());
    m_renderer.SetAdaptiveResolution(config.adaptiveResolution);
    if (m_window.isSoftware() && config.adaptiveResolution)
        Debug::Log("Software renderer: the 3D picture's size follows the frame time");
    m_renderer.SetGles(m_window.isGles());
    // The result is ignored on purpose: with a closed device the mixer is still installed and its
    // Play returns no voice.
    if (config.audio) m_audio.Open();
    // Created after the device is opened, because its constructor reads the device's format.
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
    // Installed last, so the engine gets a backend whose window, renderer and sound are set up.
    Engine::SetBackend(this);
    return true;
}

// Also runs on a partly started backend, from a failed Init. Whatever depends on something else
// goes first: voices before the audio device, GL resources before the window, and SDL itself at
// the end.
void SdlBackend::Shutdown() {
    if (Engine::backend() == this) Engine::SetBackend(nullptr);
    // Its destructor halts channels and frees chunks, which must happen while SDL_mixer is still
    // open.
    m_mixer.reset();
    m_audio.Close();
    // Skipped after a failed Init, when no frames were shown.
    if (m_initialised) {
        const RenderCounters& c = m_renderer.counters();
        Debug::Log("Renderer: " + std::to_string(c.framesShown) + " frames shown, " +
                   std::to_string(c.framesUnchanged) + " unchanged and not drawn; " +
                   std::to_string(c.scenesDrawn) + " 3D pictures drawn, " + std::to_string(c.scenesReused) +
                   " reused, " + std::to_string(c.smoothingPasses) + " edge smoothing passes, " +
                   std::to_string(c.shadowMapPasses) + " shadow maps, " + std::to_string(c.environmentFaces) +
                   " room probe faces, " + std::to_string(c.budgetChanges) + " 3D size changes for the frame time, " +
                   std::to_string(c.stillLayers) + " pictures of what stands still, " +
                   std::to_string(c.stillLayerReuses) + " 3D pictures drawn over one, " +
                   std::to_string(c.meshDraws) + " meshes drawn, " + std::to_string(c.coarseDraws) + " of them coarse");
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

// Window units and drawable pixels differ on high-density displays: input gets both so it can
// relate them, while Screen gets pixels.
void SdlBackend::ApplyWindowSize() {
    m_window.UpdateSize();
    m_input.SetSizes(m_window.width(), m_window.height(), m_window.drawableWidth(), m_window.drawableHeight());
    Screen::SetSize(m_window.drawableWidth(), m_window.drawableHeight());
}

// ImGui sees an event before the engine does. Translated input collects in m_events and is
// submitted once the queue is empty, so resizes in the same batch have already taken effect.
void SdlBackend::PumpEvents() {
    m_frameStart = RealTimeSeconds();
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
                m_showNext = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    ApplyWindowSize();
                    m_showNext = true;
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           event.window.event == SDL_WINDOWEVENT_SHOWN ||
                           event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    // What the window showed may be gone: the last frame is drawn again.
                    m_showNext = true;
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Key releases go to another window once focus is lost, so held keys would
                    // otherwise stay pressed.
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
    // Runs after the events, so a suspension from this batch is already in force.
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
    // Screenshots booked for this frame number and captures waiting for the next frame both force
    // the picture to be drawn, even if nothing changed.
    const bool capture = first != last || !m_captures.empty();
    FrameTarget window;
    window.width = m_window.drawableWidth();
    window.height = m_window.drawableHeight();
    Digest interfaceKey;
    interfaceKey.Add(m_imgui.DrawKey());
    // New pixels in an existing texture leave the draw data the same, so the upload count is part
    // of the key.
    interfaceKey.Add(m_textures.uploads());
    // When nothing needs showing, this leaves without a swap and the window keeps its last
    // picture.
    if (!m_renderer.PresentFrame(window, interfaceKey.value(), capture || m_showNext)) return;
    m_showNext = false;
    m_imgui.Draw();
    if (capture) {
        // Read after the interface is drawn, so it is in the picture, and before the swap, after
        // which the back buffer's contents are undefined.
        const Image image = CaptureFramebuffer(window.width, window.height);
        for (auto it = first; it != last; ++it) WriteScreenshot(it->second, image);
        m_screenshots.erase(first, last);
        std::vector<std::function<void(const Image&)>> captures;
        // Emptied before the callbacks run: one that requests another capture adds it for a later
        // frame instead of changing the list being walked.
        captures.swap(m_captures);
        for (const auto& c : captures) c(image);
    }
    m_window.SwapBuffers();
    const int fps = Time::targetFrameRate();
    // The time runs from PumpEvents to after the swap, against a budget of 1/30 s at a target of
    // 30; a target of 0 or less counts as 60.
    m_renderer.FrameShown(RealTimeSeconds() - m_frameStart, 1.0 / (fps > 0 ? fps : 60));
}

double SdlBackend::RealTimeSeconds() const {
    // Subtracting whole ticks before converting keeps precision when the counter's value is large.
    return static_cast<double>(SDL_GetPerformanceCounter() - m_startCounter) * m_counterPeriod;
}

void SdlBackend::WaitUntil(double realTime) {
    // Whole milliseconds of sleep while more than two remain (SDL_Delay may oversleep by one),
    // then yield until the moment.
    for (double now = RealTimeSeconds(); now < realTime; now = RealTimeSeconds()) {
        const double left = realTime - now;
        // With 10.5 ms left, 8.5 is cut to 8 and one is added, so it sleeps 9 ms and yields
        // through the last 1.5.
        SDL_Delay(left > 0.002 ? static_cast<Uint32>((left - 0.002) * 1000.0) + 1 : 0);
    }
}

void SdlBackend::WriteScreenshot(const std::string& file, const Image& image) {
    // Failed files are remembered by name as well as logged.
    if (!WritePng(file, image)) m_failedScreenshots.push_back(file);
}

// Present compares `frame` with Time::frameCount() for an exact match; one frame may have several
// files.
void SdlBackend::RequestScreenshot(int frame, const std::string& file) { m_screenshots.emplace(frame, file); }

void SdlBackend::RequestScreenshotNow(const std::string& file) {
    // The closure holds its own copy of the file name, because it runs later, inside Present.
    RequestCapture([this, file](const Image& image) { WriteScreenshot(file, image); });
}

void SdlBackend::RequestCapture(std::function<void(const Image&)> capture) { m_captures.push_back(std::move(capture)); }

}  // namespace Korvu::Engine::Sdl
