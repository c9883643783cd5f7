#pragma once
// Framebuffer captures written as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace Korvu::Engine::Sdl {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Reverses the row order of a tightly packed RGBA image in place (GL reads bottom row first).
void FlipRows(Image& image);

// Reads the current read framebuffer (the back buffer before the swap) into an image, top row
// first and with opaque alpha.
Image CaptureFramebuffer(int width, int height);

// Writes `image` as PNG; creates missing parent folders. Returns false and logs on failure.
bool WritePng(const std::string& path, const Image& image);

}  // namespace Korvu::Engine::Sdl
