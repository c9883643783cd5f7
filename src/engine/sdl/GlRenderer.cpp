/*
 * Draws a frame in three steps that callers run in order: DrawFrame, PresentFrame, FrameShown.
 * DrawFrame runs the sorted passes, first those below kInterfaceOrder into an offscreen picture
 * and then the interface ones at window size. It skips the 3D passes when a digest of their
 * contents matches the kept picture's key. PresentFrame puts that picture into the window if there
 * is anything new, and FrameShown feeds the measured time back into the pixel budget that
 * SceneScale reads on later frames. The flags m_pictureNew, m_straight and m_drewPicture carry the
 * outcome of one step to the next.
 */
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
    // upper_bound finds the first entry with a larger order, so a pass goes behind its equals:
    // adding order 0 to {0, 100} gives index 1. DrawFrame relies on this sorting to split the list
    // at kInterfaceOrder.
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    m_passes.insert(at, Entry{order, std::move(pass)});
}

void GlRenderer::RemovePasses() {
    m_passes.clear();
    m_scene.Release();
    m_smoothing.Release();
    // The kept picture went with m_scene, so no later key may match it.
    m_pictureKey = 0;
}

void GlRenderer::SetAdaptiveResolution(bool adaptive) {
    m_adaptive = adaptive;
    m_budget.Reset();
}

float GlRenderer::SceneScale(int width, int height) {
    float scale = m_quality.resolutionScale;
    // Written as a negation so that NaN also falls back to full size, along with zero, negative
    // and larger-than-1 scales.
    if (!(scale > 0.0f) || scale > 1.0f) scale = 1.0f;
    const bool budgeted = m_software && m_quality.softwarePixels > 0.0f;
    if (!budgeted || !m_adaptive || !(m_quality.softwareLeastPixels > 0.0f)) {
        // A negative level means nothing is being steered; FrameShown then ignores its timings.
        m_budgetLevel = -1.0f;
    } else if (m_budgetLevel != m_quality.softwarePixels) {
        // Another level: its own budget, from the whole of it.
        m_budgetLevel = m_quality.softwarePixels;
        m_budget.Reset();
        // The least share is a ratio of the two settings: 0.2 of 0.5 million pixels gives 0.4.
        m_budget.SetMinShare(m_quality.softwareLeastPixels / m_quality.softwarePixels);
    }
    if (budgeted && width > 0 && height > 0) {
        float budget = m_quality.softwarePixels * 1.0e6f;
        if (m_budgetLevel > 0.0f) budget *= m_budget.share();
        const float pixels = static_cast<float>(width) * static_cast<float>(height) * scale * scale;
        // Pixels grow with the square of the scale, hence the root. 1920x1080 is 2,073,600 pixels;
        // a budget of 500,000 gives sqrt(0.241), a scale of about 0.49.
        if (pixels > budget) scale *= std::sqrt(budget / pixels);
    }
    return scale;
}

void GlRenderer::DrawFrame(const FrameTarget& window) {
    // These two describe this frame only. m_pictureNew is left alone, because an earlier picture
    // may still be waiting to be shown.
    m_drewPicture = false;
    m_straight = false;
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
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // level asking for 8 under a limit of 4 gets 4.
    const int wanted = std::clamp(m_quality.msaaSamples, 0, std::max(0, m_sampleLimit));
    const bool offscreen = m_windowSamples == 0 && window.width > 0 && window.height > 0;
    bool bound = false;
    if (offscreen) {
        bound = m_scene.Bind(scene.width, scene.height, wanted);
        // An error is logged once while its text stays the same, not on every frame.
        if (!bound && m_scene.error() != m_reportedError) {
            m_reportedError = m_scene.error();
            Debug::LogError(m_reportedError + "; the 3D passes draw straight into the window");
        }
    }
    if (!bound) {
        scene.width = window.width;
        scene.height = window.height;
        // Nothing is kept offscreen on this path, so the next bound frame has to draw.
        m_pictureKey = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    // Size, samples, clear colour and quality change the picture without any pass reporting it, so
    // they are part of the key.
    digest.Add(scene.width);
    digest.Add(scene.height);
    digest.Add(samples);
    digest.Add(clear);
    const QualitySettings& q = m_quality;
    for (float v : {float(q.msaaSamples), float(q.shadows), float(q.reflectionDetail), q.resolutionScale,
                    float(q.shadowMapSize), float(q.softwareShadowMapSize), float(q.shadowLamps), float(q.shadowTaps), float(q.environmentSize), float(q.edgeSmoothing)})
        digest.Add(v);
    bool known = true;
    for (auto p = m_passes.begin(); p != m_passes.end() && p->order < kInterfaceOrder && known; ++p) {
        const uint64_t passKey = p->pass->ContentKey(scene);
        // One pass that cannot tell makes the whole picture unrepeatable, and the remaining passes
        // need not be asked.
        known = passKey != 0;
        digest.Add(passKey);
    }
    // 1 marks a picture that is never reused; 0 is "no picture kept".
    const uint64_t key = known && digest.value() > 1 ? digest.value() : 1;
    const bool reuse = bound && m_pictureKey != 0 && key == m_pictureKey;
    if (reuse) {
        ++m_counters.scenesReused;
        while (e != m_passes.end() && e->order < kInterfaceOrder) ++e;
    } else if (window.width > 0 && window.height > 0) {
        // glClear obeys the scissor test and the depth mask, so state left over from earlier
        // drawing could leave parts of the picture or its depth uncleared.
        glViewport(0, 0, scene.width, scene.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (; e != m_passes.end() && e->order < kInterfaceOrder; ++e) e->pass->Draw(scene);
        ++m_counters.scenesDrawn;
        m_drewPicture = true;
        m_pictureNew = true;
        m_straight = !bound;
        if (bound) {
            m_scene.Resolve();
            // Drawn with a key nothing can repeat: kept, but never reused.
            m_pictureKey = key == 1 ? 0 : key;
        }
    }
    if (!m_straight) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    // The interface passes only record what they draw; it is drawn once the frame is shown.
    FrameTarget full = window;
    full.quality = m_quality;
    full.pixelScale = 1.0f;
    full.counters = &m_counters;
    for (; e != m_passes.end(); ++e) e->pass->Draw(full);
}

bool GlRenderer::PresentFrame(const FrameTarget& window, uint64_t interfaceKey, bool force) {
    // Returns before any flag is cleared, so a picture drawn earlier is still shown once the
    // window has a size again.
    if (window.width <= 0 || window.height <= 0) return false;
    // An interface key of 0 means unknown and counts as a change, as do 3D passes that drew into
    // the window itself.
    const bool changed = m_pictureNew || m_straight || interfaceKey == 0 || interfaceKey != m_shownInterface;
    if (!changed && !force) {
        ++m_counters.framesUnchanged;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    if (!m_straight && m_scene.width() > 0) {
        const bool smooth = m_quality.edgeSmoothing && m_scene.samples() == 0;
        // If the smoothing cannot run, the plain copy below still brings the picture to the
        // window.
        if (smooth && m_smoothing.Apply(m_scene.pictureTexture(), m_scene.width(), m_scene.height(), window.width,
                                        window.height, m_gles)) {
            ++m_counters.smoothingPasses;
        } else {
            m_scene.Present(window.width, window.height);
        }
        glViewport(0, 0, window.width, window.height);
    }
    m_pictureNew = false;
    m_shownInterface = interfaceKey;
    ++m_counters.framesShown;
    return true;
}

void GlRenderer::FrameShown(double workSeconds, double targetSeconds) {
    // A frame that reused its picture says nothing about the cost of the pixels, so only drawn
    // ones steer the budget.
    if (!m_drewPicture || m_budgetLevel < 0.0f) return;
    if (m_budget.FrameDrawn(workSeconds, targetSeconds)) ++m_counters.budgetChanges;
}

}  // namespace Korvu::Engine::Sdl
