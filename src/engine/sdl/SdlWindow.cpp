/*
 * Opens an SDL window with an OpenGL context, keeps its sizes and swaps its buffers. Open starts
 * SDL video if nobody has, tries the requested multisampling and then none, and may build the
 * window a second time once the driver's name shows that it renders on the CPU. The attributes are
 * set before each window is created, since SDL chooses the pixel format from them at that moment.
 * Failures after video has started go through Close, which undoes as much as was done.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Korvu::Engine::Sdl {
namespace {

// The attributes are global to SDL and outlast a window, so they are reset first; otherwise a
// retry or an earlier window's settings could leak into this one.
void SetContextAttributes(bool gles, int samples) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

// The names are matched as case-sensitive substrings because drivers add details around them:
// "llvmpipe (256 bits)" still matches.
bool IsSoftwareRenderer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

SdlWindow::~SdlWindow() { Close(); }

// The video subsystem is checked first, so before it starts the result is an empty string rather
// than one built from a null pointer.
std::string SdlWindow::videoDriver() const {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "";
}

bool SdlWindow::Open(const WindowConfig& config, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        // Noted so that Close shuts down video that was started here and leaves alone video that
        // was already running.
        m_ownsVideo = true;
    }
#if defined(__ANDROID__)
    m_gles = true;
#else
    m_gles = false;
#endif
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Multisampling first; without it when the driver has no such visual.
    for (int samples : {config.msaaSamples, 0}) {
        // The list is the wanted count followed by 0. A request for 4 tries 4, then 0; a request
        // for 0 tries once and stops at the break below; a negative request goes straight to 0.
        if (samples < 0) continue;
        SetContextAttributes(m_gles, samples);
        m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
        if (m_window) {
            m_context = SDL_GL_CreateContext(m_window);
            if (m_context) {
                m_samples = samples;
                break;
            }
            // The window goes too when its context fails, because its pixel format was chosen for
            // the refused sample count.
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        if (samples == 0) break;
    }
    if (!m_window || !m_context) {
        // The error text is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot create an OpenGL window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);

    int sampleBuffers = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &sampleBuffers);
    // Replaces the requested count with the one the context reports, since a driver may grant a
    // different number.
    m_samples = sampleBuffers;
    // A software rasteriser pays for every sample on the CPU: multisampling there costs several
    // times the frame. Such a context is made again without it.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_software = IsSoftwareRenderer(renderer);
    if (m_samples > 0 && !config.multisampleInSoftware && m_software) {
        Debug::Log("Software renderer " + renderer + ": multisampling off");
        // Both context and window are rebuilt, as the sample count is part of the window's pixel
        // format. The context pointer is nulled so that Close cannot delete it twice if the
        // rebuild fails.
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        m_context = nullptr;
        SetContextAttributes(m_gles, 0);
        m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) {
            error = std::string("cannot create an OpenGL window: ") + SDL_GetError();
            Close();
            return false;
        }
        // The new context needs its own make-current and swap interval; those set above belonged
        // to the deleted one.
        SDL_GL_MakeCurrent(m_window, m_context);
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        m_samples = 0;
    }
    // OpenGL ES 3.0 has no GL_MULTISAMPLE switch, so it is set on desktop contexts alone.
    if (m_samples > 0 && !m_gles) glEnable(GL_MULTISAMPLE);
    UpdateSize();

    // The driver strings are asked for again because the context may have been replaced since the
    // first query.
    Debug::Log(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(m_samples) +
               "x MSAA, window " + std::to_string(m_width) + "x" + std::to_string(m_height));
    return true;
}

// The context goes before its window and video last. Handles are nulled and ownership is cleared
// on the way, so a repeated call, such as the destructor's after an explicit Close, does nothing.
void SdlWindow::Close() {
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_ownsVideo = false;
    }
}

void SdlWindow::SwapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

void SdlWindow::UpdateSize() {
    if (!m_window) return;
    // The two sizes differ on high-density screens: a 1280x720 window may have a 2560x1440
    // drawable. With no window, the last values stay.
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
}

}  // namespace Korvu::Engine::Sdl
