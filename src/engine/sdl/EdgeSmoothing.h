#pragma once
// A cheap edge smoothing for a 3D picture that was drawn without multisampling: where the
// brightness steps across a few pixels, the picture is blended along the edge's direction (one
// full-screen pass, at most nine reads a pixel, flat areas left untouched after five).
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

    // Draws the smoothed `picture` (width x height) over the bound framebuffer. False when the
    // program cannot be built (the reason in error(); it is not tried again).
    bool Apply(uint32_t picture, int width, int height, bool gles);
    // Frees the GL objects: while the context is current.
    void Release();
    const std::string& error() const { return m_error; }

private:
    uint32_t m_program = 0, m_vao = 0;
    int m_texel = -1;
    bool m_failed = false;
    std::string m_error;
};

}  // namespace Korvu::Engine::Sdl
