#pragma once
// A cheap edge smoothing for a 3D picture that was drawn without multisampling, done in the copy
// of the picture to the window: where the brightness steps across a few of the picture's pixels,
// it is blended along the edge's direction (nine reads a pixel). A picture smaller than the
// window is smoothed at its own size and then stretched, so the cost follows the 3D pixels.
#include <cstdint>
#include <string>

namespace Korvu::Engine::Sdl {

class EdgeSmoothing {
public:
    // The shader sources, for a compile test; the fragment reads `uPicture`.
    static const char* const kVertex;
    static const char* const kFragment;

    EdgeSmoothing() = default;
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    // Draws `picture` (width x height) smoothed and stretched over the bound framebuffer
    // (outWidth x outHeight). False when the program cannot be built (the reason in error(); it
    // is not tried again).
    bool Apply(uint32_t picture, int width, int height, int outWidth, int outHeight, bool gles);
    // Frees the GL objects: while the context is current.
    void Release();
    const std::string& error() const { return m_error; }

private:
    // The smoothed picture at its own size, when it is stretched after.
    bool EnsureTarget(int width, int height);

    uint32_t m_program = 0, m_vao = 0;
    uint32_t m_framebuffer = 0, m_texture = 0;
    int m_width = 0, m_height = 0;
    int m_texel = -1;
    bool m_failed = false;
    std::string m_error;
};

}  // namespace Korvu::Engine::Sdl
