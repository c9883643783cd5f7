/*
 * Reads pixels back from GL and saves them as PNG. CaptureFramebuffer fills a tightly packed RGBA
 * image and turns it upright with FlipRows; WritePng encodes an image in memory and hands the
 * bytes to WriteOutputFile. The stb encoder is compiled into this unit as static functions.
 */
#include "engine/sdl/Screenshot.h"

#include "engine/Log.h"
#include "engine/OutputFile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Korvu::Engine::Sdl {

// Swaps rows from the outside inwards: with 5 rows, 0 and 4, then 1 and 3, while the middle one
// stays. A buffer too small for its stated size is left untouched.
void FlipRows(Image& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    if (stride == 0 || image.rgba.size() < stride * static_cast<size_t>(image.height)) return;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

Image CaptureFramebuffer(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The buffer has no room for row padding; an alignment of 8 would add 4 bytes to each row of
    // an odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Blending can leave alpha below 255, which would make the saved picture translucent.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    FlipRows(image);
    return image;
}

bool WritePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        Debug::LogError("Screenshot " + path + ": empty image");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Passing `ec` keeps a failure from throwing. A bare file name has no parent and skips this.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &size);
    // This text stands when the encoder returns null, because the write is then skipped.
    std::string error = "cannot be encoded";
    const bool ok = png && WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(size)), error);
    if (png) STBIW_FREE(png);
    if (!ok) {
        Debug::LogError("Screenshot " + path + " " + error);
        return false;
    }
    Debug::Log("Screenshot saved to " + path);
    return true;
}

}  // namespace Korvu::Engine::Sdl
