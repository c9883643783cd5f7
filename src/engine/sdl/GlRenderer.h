#pragma once
// Draws one frame of the loaded scenes: clear, the 3D passes (cameras and their renderers), then
// the interface. Passes read the scene's components each frame and keep only GPU resources of
// their own.
//
// The graphics quality record of the frame decides how the 3D passes draw: straight into the
// window, or into an offscreen framebuffer with the level's multisampling and resolution scale
// that is resolved and stretched (linearly) over the window before the interface passes, which
// always draw at the window's full resolution.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SceneTarget.h"
#include "shell/quality/QualityLevels.h"

namespace Korvu::Engine::Sdl {

struct FrameTarget {
    int width = 0;   // pixels of the framebuffer being drawn
    int height = 0;
    float pixelScale = 1.0f;  // its pixels per window pixel: below 1 for a reduced 3D resolution
    QualitySettings quality;  // the level's record for this frame
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Draw(const FrameTarget& target) = 0;
};

class GlRenderer {
public:
    // Seen where nothing draws: deep billiard-room green.
    static constexpr glm::vec4 kDefaultClearColour{0.055f, 0.16f, 0.10f, 1.0f};
    // Passes from this order on are the interface: drawn over the 3D image at full resolution.
    static constexpr int kInterfaceOrder = 100;

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Adds a pass; passes run in order of `order`, then in the order added.
    void AddPass(std::unique_ptr<RenderPass> pass, int order);
    // Destroys every pass and the offscreen framebuffer (their GPU resources): while the
    // context is still current.
    void RemovePasses();
    // The quality the next frames are drawn at.
    void SetQuality(const QualitySettings& quality) { m_quality = quality; }
    // Samples the window's own framebuffer has: one that multisamples cannot take the offscreen
    // image, so the 3D passes then draw straight into it at full resolution.
    void SetWindowSamples(int samples) { m_windowSamples = samples; }
    // Most samples per pixel the offscreen image may have, whatever the level asks for.
    void SetSampleLimit(int samples) { m_sampleLimit = samples; }
    // Clears with the first drawing camera's solid colour (or the default) and runs the passes
    // into the window's framebuffer (`window`: its size), which is bound at the end.
    void DrawFrame(const FrameTarget& window);

    // How the last frame's 3D passes drew, for the log and tests: their size and samples.
    int sceneWidth() const { return m_sceneWidth; }
    int sceneHeight() const { return m_sceneHeight; }
    int sceneSamples() const { return m_sceneSamples; }

private:
    struct Entry {
        int order;
        std::unique_ptr<RenderPass> pass;
    };
    std::vector<Entry> m_passes;
    SceneTarget m_scene;
    QualitySettings m_quality{0, true, 1, 1.0f};
    int m_windowSamples = 0;
    int m_sampleLimit = 16;
    int m_sceneWidth = 0, m_sceneHeight = 0, m_sceneSamples = 0;
    std::string m_reportedError;
};

}  // namespace Korvu::Engine::Sdl
