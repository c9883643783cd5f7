#pragma once
// The offscreen framebuffer the 3D passes draw into when the quality level multisamples or
// lowers their resolution: a colour and depth-stencil pair, multisampled or not, at the reduced
// size, resolved and stretched (linearly) over the window by Present. Sizes and sample counts
// may change every frame; the attachments are made again only when they do.
#include <cstdint>
#include <string>

namespace Korvu::Engine::Sdl {

// Pixels of the 3D image for a window side and a resolution scale: at least one, never more
// than the window's (a scale above 1 or an invalid one draws at full size).
int ScaledSide(int windowSide, float scale);

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the framebuffer `width` x `height` with `samples` per pixel (0: none; more than the
    // driver has are clamped to its maximum) and binds it for drawing. False, with the reason in
    // error() and nothing bound but the window, when the driver cannot make it.
    bool Bind(int width, int height, int samples);
    // Resolves the samples and stretches the image over the window's framebuffer
    // (`windowWidth` x `windowHeight`), which stays bound afterwards.
    void Present(int windowWidth, int windowHeight);
    // Frees the GL objects: while the context is current.
    void Release();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }  // as made, after clamping
    const std::string& error() const { return m_error; }

private:
    struct Buffers {
        uint32_t framebuffer = 0, colour = 0, depth = 0;
    };
    bool Make(Buffers& b, int width, int height, int samples);
    static void Free(Buffers& b);

    Buffers m_draw;     // where the passes draw: multisampled when samples > 0
    Buffers m_resolve;  // single-sampled copy at the same size, when it must be stretched after a resolve
    int m_width = 0, m_height = 0, m_samples = -1;
    int m_maxSamples = -1;
    std::string m_error;
};

}  // namespace Korvu::Engine::Sdl
