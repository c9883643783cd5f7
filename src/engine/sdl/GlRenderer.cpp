#include "engine/sdl/GlRenderer.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/sdl/Digest.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace Korvu::Engine::Sdl {

GlRenderer::~GlRenderer() {
    // Without a context the driver has freed everything already.
    if (SDL_GL_GetCurrentContext()) {
        m_scene.Release();
        m_smoothing.Release();
    }
}

void GlRenderer::AddPass(std::unique_ptr<RenderPass> pass, int order) {
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    m_passes.insert(at, Entry{order, std::move(pass)});
}

void GlRenderer::RemovePasses() {
    m_passes.clear();
    m_scene.Release();
    m_smoothing.Release();
    m_pictureKey = 0;
}

float GlRenderer::SceneScale(int width, int height) const {
    float scale = m_quality.resolutionScale;
    if (!(scale > 0.0f) || scale > 1.0f) scale = 1.0f;
    if (m_software && m_quality.softwarePixels > 0.0f && width > 0 && height > 0) {
        const float budget = m_quality.softwarePixels * 1.0e6f;
        const float pixels = static_cast<float>(width) * static_cast<float>(height) * scale * scale;
        if (pixels > budget) scale *= std::sqrt(budget / pixels);
    }
    return scale;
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
    scene.counters = &m_counters;
    const float scale = SceneScale(window.width, window.height);
    scene.width = ScaledSide(window.width, scale);
    scene.height = ScaledSide(window.height, scale);
    const int wanted = std::clamp(m_quality.msaaSamples, 0, std::max(0, m_sampleLimit));
    const bool offscreen = m_windowSamples == 0 && window.width > 0 && window.height > 0;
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
        m_pictureKey = 0;
    }
    scene.pixelScale = window.width > 0 ? static_cast<float>(scene.width) / static_cast<float>(window.width) : 1.0f;
    const int samples = bound ? m_scene.samples() : m_windowSamples;
    if (scene.width != m_sceneWidth || scene.height != m_sceneHeight || samples != m_sceneSamples)
        Debug::Log("3D pass at " + std::to_string(scene.width) + "x" + std::to_string(scene.height) + ", " +
                   std::to_string(samples) + "x MSAA" + (bound ? "" : ", straight into the window"));
    m_sceneWidth = scene.width;
    m_sceneHeight = scene.height;
    m_sceneSamples = samples;

    // What the 3D picture would show: the passes' contents, its size and the level.
    auto e = m_passes.begin();
    Digest digest;
    digest.Add(scene.width);
    digest.Add(scene.height);
    digest.Add(samples);
    digest.Add(clear);
    const QualitySettings& q = m_quality;
    for (float v : {float(q.msaaSamples), float(q.shadows), float(q.reflectionDetail), q.resolutionScale,
                    float(q.shadowMapSize), float(q.shadowLamps), float(q.shadowTaps), float(q.environmentSize), float(q.edgeSmoothing)})
        digest.Add(v);
    bool known = true;
    for (auto p = m_passes.begin(); p != m_passes.end() && p->order < kInterfaceOrder && known; ++p) {
        const uint64_t passKey = p->pass->ContentKey(scene);
        known = passKey != 0;
        digest.Add(passKey);
    }
    // 1 marks a picture that is never reused; 0 is "no picture kept".
    const uint64_t key = known && digest.value() > 1 ? digest.value() : 1;
    const bool reuse = bound && m_pictureKey != 0 && key == m_pictureKey;
    if (reuse) {
        ++m_counters.scenesReused;
        while (e != m_passes.end() && e->order < kInterfaceOrder) ++e;
    } else {
        glViewport(0, 0, scene.width, scene.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (; e != m_passes.end() && e->order < kInterfaceOrder; ++e) e->pass->Draw(scene);
        ++m_counters.scenesDrawn;
        m_pictureFiltered = false;
        if (bound) {
            m_scene.Resolve();
            if (m_quality.edgeSmoothing && m_scene.samples() == 0 && m_scene.BindFiltered() &&
                m_smoothing.Apply(m_scene.pictureTexture(), m_scene.width(), m_scene.height(), m_gles)) {
                m_pictureFiltered = true;
                ++m_counters.smoothingPasses;
            }
            // Drawn with a key nothing can repeat: kept, but never reused.
            m_pictureKey = key == 1 ? 0 : key;
        }
    }
    if (bound) {
        m_scene.Present(window.width, window.height, m_pictureFiltered);
        glViewport(0, 0, window.width, window.height);
    }
    FrameTarget full = window;
    full.quality = m_quality;
    full.pixelScale = 1.0f;
    full.counters = &m_counters;
    for (; e != m_passes.end(); ++e) e->pass->Draw(full);
}

}  // namespace Korvu::Engine::Sdl
