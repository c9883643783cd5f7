#pragma once
// Draws one frame of the loaded scenes: the 3D passes (cameras and their renderers) into an
// offscreen picture, then the interface, and puts them together in the window.
//
// The graphics quality record of the frame decides how the 3D passes draw: into the offscreen
// picture with the level's multisampling and resolution scale (on a CPU rasteriser no more pixels
// than the level's budget there, a budget the measured frame time may shrink and grow again when
// adaptive), edge-smoothed where it has no samples in the same pass that stretches it (linearly)
// over the window before the interface, which always draws at the window's full resolution. Only
// a window that multisamples itself takes the 3D passes straight.
//
// A frame whose 3D passes all report the same content key as the last drawn picture's (nothing
// in the 3D view changed) keeps that picture. A frame in which neither the picture nor the
// interface changed draws nothing at all: the window keeps showing the last frame.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelBudget.h"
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
    uint64_t framesShown = 0;       // frames put together in the window and shown
    uint64_t framesUnchanged = 0;   // frames with nothing new to show: nothing drawn, nothing shown
    uint64_t budgetChanges = 0;     // times the frame time resized the 3D picture
    uint64_t stillLayers = 0;       // pictures of what stands still drawn, to draw what moves over
    uint64_t stillLayerReuses = 0;  // 3D pictures drawn over a kept picture of what stands still
    uint64_t meshDraws = 0;         // meshes drawn by the cameras (what lies outside a view is not)
    uint64_t coarseDraws = 0;       // of them, drawn in their coarse version, small on the screen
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
    // On a CPU rasteriser the measured frame time steers the 3D pixel budget (off: the level's
    // budget as it stands, for runs that must draw the same pictures every time).
    void SetAdaptiveResolution(bool adaptive);
    // Draws the 3D picture when its content changed (cleared with the first drawing camera's
    // solid colour or the default) and runs the interface passes for a window of `window`'s
    // size. The picture reaches the window in PresentFrame.
    void DrawFrame(const FrameTarget& window);
    // Whether this frame has anything to show: a new 3D picture, an interface that drew
    // differently (`interfaceKey`, a digest of what it drew) or `force`. If so, puts the picture
    // into the window's framebuffer, which is bound at the end, for the interface to be drawn
    // over it and the whole to be shown; if not, counts the frame as unchanged and draws nothing.
    bool PresentFrame(const FrameTarget& window, uint64_t interfaceKey, bool force);
    // After a shown frame: it took `workSeconds` (from the start of the frame to the picture
    // shown) where the frame rate allows `targetSeconds`. Frames that drew the 3D picture steer
    // the adaptive pixel budget.
    void FrameShown(double workSeconds, double targetSeconds);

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
    float SceneScale(int width, int height);

    SceneTarget m_scene;
    EdgeSmoothing m_smoothing;
    QualitySettings m_quality{0, true, 1, 1.0f};
    bool m_software = false, m_gles = false;
    bool m_adaptive = false;
    PixelBudget m_budget;
    float m_budgetLevel = -1.0f;  // the level's budget m_budget steers; another level starts afresh
    uint64_t m_pictureKey = 0;  // content key of the picture in m_scene; 0: none kept
    bool m_pictureNew = false;   // drawn since the window last showed it
    bool m_straight = false;     // this frame's 3D passes drew into the window itself
    bool m_drewPicture = false;  // this frame drew the 3D picture
    uint64_t m_shownInterface = 0;  // interface key of the last frame shown; 0: none
    RenderCounters m_counters;
    int m_windowSamples = 0;
    int m_sampleLimit = 16;
    int m_sceneWidth = 0, m_sceneHeight = 0, m_sceneSamples = 0;
    std::string m_reportedError;
};

}  // namespace Korvu::Engine::Sdl
