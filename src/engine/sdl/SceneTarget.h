#pragma once
// The offscreen images the 3D passes draw into: a colour and depth-stencil pair at the 3D size,
// multisampled or not; a single-sampled texture that holds the resolved picture; and a second
// texture for the picture after edge smoothing. The last finished picture stays in them, so a
// frame in which nothing in the 3D view changed shows it again (Present) without drawing it.
// Sizes and sample counts may change every frame; the images are made again only when they do.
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

    // Makes the images `width` x `height` with `samples` per pixel (0: none; more than the
    // driver has are clamped to its maximum) and binds the drawing one. False, with the reason
    // in error() and nothing bound but the window, when the driver cannot make them.
    bool Bind(int width, int height, int samples);
    // Resolves the samples of the drawing image into the picture texture (nothing to do without
    // samples: the drawing image is that texture).
    void Resolve();
    // The resolved picture, for a filter to read.
    uint32_t pictureTexture() const;
    // Binds the framebuffer of the second texture (same size) for a filter to write into.
    bool BindFiltered();
    // Stretches the last picture (the filtered one when `filtered`) over the window's
    // framebuffer (`windowWidth` x `windowHeight`), which stays bound afterwards.
    void Present(int windowWidth, int windowHeight, bool filtered);
    // Frees the GL objects: while the context is current.
    void Release();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }  // as made, after clamping
    const std::string& error() const { return m_error; }

private:
    struct Buffers {
        uint32_t framebuffer = 0, colour = 0, texture = 0, depth = 0;
    };
    // `depth`: with a depth-stencil buffer; samples 0 give a colour texture, more a renderbuffer.
    bool Make(Buffers& b, int width, int height, int samples, bool depth);
    static void Free(Buffers& b);

    Buffers m_draw;      // where the passes draw
    Buffers m_resolve;   // the resolved picture, when the drawing image multisamples
    Buffers m_filtered;  // the picture after edge smoothing
    int m_width = 0, m_height = 0, m_samples = -1;
    int m_maxSamples = -1;
    std::string m_error;
};

}  // namespace Korvu::Engine::Sdl
