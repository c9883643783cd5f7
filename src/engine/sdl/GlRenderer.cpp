#include "engine/sdl/GlRenderer.h"

#include "engine/Camera.h"
#include "engine/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace Korvu::Engine::Sdl {

GlRenderer::~GlRenderer() {
    // Without a context the driver has freed everything already.
    if (SDL_GL_GetCurrentContext()) m_scene.Release();
}

void GlRenderer::AddPass(std::unique_ptr<RenderPass> pass, int order) {
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    m_passes.insert(at, Entry{order, std::move(pass)});
}

void GlRenderer::RemovePasses() {
    m_passes.clear();
    m_scene.Release();
}

void GlRenderer::DrawFrame(const FrameTarget& window) {
    glm::vec4 clear = kDefaultClearColour;
    for (Camera* camera : Camera::allCameras()) {
        if (camera->clearFlags() == CameraClear::SolidColor ||
            camera->clearFlags() == CameraClear::Skybox) {
            clear = camera->backgroundColor();
        }
        break;  // the first camera clears the screen; later ones draw over it
    }
    FrameTarget scene = window;
    scene.quality = m_quality;
    scene.width = ScaledSide(window.width, m_quality.resolutionScale);
    scene.height = ScaledSide(window.height, m_quality.resolutionScale);
    const int wanted = std::clamp(m_quality.msaaSamples, 0, std::max(0, m_sampleLimit));
    const bool offscreen = m_windowSamples == 0 && window.width > 0 && window.height > 0 &&
                           (wanted > 0 || scene.width != window.width || scene.height != window.height);
    bool bound = false;
    if (offscreen) {
        bound = m_scene.Bind(scene.width, scene.height, wanted);
        if (!bound && m_scene.error() != m_reportedError) {
            m_reportedError = m_scene.error();
            Debug::LogError(m_reportedError + "; the 3D passes draw straight into the window");
        }
    }
    if (!bound) {
        scene.width = window.width;
        scene.height = window.height;
    }
    scene.pixelScale = window.width > 0 ? static_cast<float>(scene.width) / static_cast<float>(window.width) : 1.0f;
    const int samples = bound ? m_scene.samples() : m_windowSamples;
    if (scene.width != m_sceneWidth || scene.height != m_sceneHeight || samples != m_sceneSamples)
        Debug::Log("3D pass at " + std::to_string(scene.width) + "x" + std::to_string(scene.height) + ", " +
                   std::to_string(samples) + "x MSAA" + (bound ? "" : ", straight into the window"));
    m_sceneWidth = scene.width;
    m_sceneHeight = scene.height;
    m_sceneSamples = samples;

    glViewport(0, 0, scene.width, scene.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    auto e = m_passes.begin();
    for (; e != m_passes.end() && e->order < kInterfaceOrder; ++e) e->pass->Draw(scene);
    if (bound) {
        m_scene.Present(window.width, window.height);
        glViewport(0, 0, window.width, window.height);
    }
    FrameTarget full = window;
    full.quality = m_quality;
    full.pixelScale = 1.0f;
    for (; e != m_passes.end(); ++e) e->pass->Draw(full);
}

}  // namespace Korvu::Engine::Sdl
