#pragma once
// Draws one frame of the loaded scenes into the default framebuffer: clear, the 3D passes
// (cameras and their renderers), then the interface. Passes read the scene's components each
// frame and keep only GPU resources of their own.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Korvu::Engine::Sdl {

struct FrameTarget {
    int width = 0;   // framebuffer pixels
    int height = 0;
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

    // Adds a pass; passes run in order of `order`, then in the order added.
    void AddPass(std::unique_ptr<RenderPass> pass, int order);
    // Destroys every pass (and its GPU resources): while the context is still current.
    void RemovePasses() { m_passes.clear(); }
    // Clears with the first drawing camera's solid colour (or the default) and runs the passes.
    void DrawFrame(const FrameTarget& target);

private:
    struct Entry {
        int order;
        std::unique_ptr<RenderPass> pass;
    };
    std::vector<Entry> m_passes;
};

}  // namespace Korvu::Engine::Sdl
