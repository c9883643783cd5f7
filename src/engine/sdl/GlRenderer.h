#pragma once
// Draws one frame of the loaded scenes: clear, the 3D passes (cameras and their renderers), then
// the interface. Passes read the scene's components each frame and keep only GPU resources of
// their own.
//
// The graphics quality record of the frame decides how the 3D passes draw: into an offscreen
// picture with the level's multisampling and resolution scale (on a CPU rasteriser no more pixels
// than the level's budget there), edge-smoothed where it has no samples, and stretched (linearly)
// over the window before the interface passes, which always draw at the window's full
// resolution. Only a window that multisamples itself takes the 3D passes straight.
//
// A frame whose 3D passes all report the same content key as the last drawn picture's (nothing
// in the 3D view changed) shows that picture again and draws only the interface over it.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/QualityLevels.h"
#include "engine/sdl/EdgeSmoothing.h"
#include "engine/sdl/SceneTarget.h"

namespace Korvu::Engine::Sdl {

// What the renderer did since it was made, for the log and tests.
struct RenderCounters {
    uint64_t scenesDrawn = 0;       // 3D pictures drawn
    uint64_t scenesReused = 0;      // frames that showed the last 3D picture again
    uint64_t smoothingPasses = 0;   // edge smoothing over a 3D picture
    uint64_t shadowMapPasses = 0;   // lamp shadow maps drawn
    uint64_t environmentFaces = 0;  // cube-map faces of room probes drawn
};

struct FrameTarget {
    int width = 0;   // pixels of the framebuffer being drawn
    int height = 0;
    float pixelScale = 1.0f;  // its pixels per window pixel: below 1 for a reduced 3D resolution
    QualitySettings quality;  // the level's record for this frame
    RenderCounters* counters = nullptr;  // where passes count their costly work; may be null
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Draw(const FrameTarget& target) = 0;
    // A digest of everything Draw would draw into `target` now; 0: cannot tell (drawn every
    // frame). The 3D picture is reused while every 3D pass reports the key it had when drawn.
    virtual uint64_t ContentKey(const FrameTarget&) { return 0; }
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
    // Pixels are shaded on the CPU: the levels' pixel budgets for such rasterisers apply.
    void SetSoftwareRasteriser(bool software) { m_software = software; }
    // Whether the shaders are GLSL ES (the phone build).
    void SetGles(bool gles) { m_gles = gles; }
    // Clears with the first drawing camera's solid colour (or the default) and runs the passes
    // into the window's framebuffer (`window`: its size), which is bound at the end.
    void DrawFrame(const FrameTarget& window);

    // How the last frame's 3D passes drew, for the log and tests: their size and samples.
    int sceneWidth() const { return m_sceneWidth; }
    int sceneHeight() const { return m_sceneHeight; }
    int sceneSamples() const { return m_sceneSamples; }
    const RenderCounters& counters() const { return m_counters; }
    // The 3D picture is drawn again on the next frame, whatever the passes report.
    void Invalidate() { m_pictureKey = 0; }

private:
    struct Entry {
        int order;
        std::unique_ptr<RenderPass> pass;
    };
    std::vector<Entry> m_passes;
    // The 3D picture's size for a window of `width` x `height` at the current level.
    float SceneScale(int width, int height) const;

    SceneTarget m_scene;
    EdgeSmoothing m_smoothing;
    QualitySettings m_quality{0, true, 1, 1.0f};
    bool m_software = false, m_gles = false;
    uint64_t m_pictureKey = 0;  // content key of the picture in m_scene; 0: none kept
    bool m_pictureFiltered = false;
    RenderCounters m_counters;
    int m_windowSamples = 0;
    int m_sampleLimit = 16;
    int m_sceneWidth = 0, m_sceneHeight = 0, m_sceneSamples = 0;
    std::string m_reportedError;
};

}  // namespace Korvu::Engine::Sdl
