/*
 * Stores generated images and the texture slots of materials. Images live in one program-wide
 * registry by name and are shared by pointer, while a material holds only references in a map and
 * counts its texture changes.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Korvu::Engine {

namespace {
// The transparent comparator `std::less<>` lets Find look up a string_view without building a
// string.
std::map<std::string, std::shared_ptr<PixelImage>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<PixelImage>, std::less<>> s_images;
    return s_images;
}
}  // namespace

std::shared_ptr<PixelImage> PixelImage::Create(int width, int height, glm::u8vec4 fill) {
    auto img = std::make_shared<PixelImage>();
    // Negative sizes become 0 and give an empty image, on which every pixel access is out of
    // range.
    img->width = std::max(width, 0);
    img->height = std::max(height, 0);
    img->rgba.resize(static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4);
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
        img->rgba[i] = fill.r;
        img->rgba[i + 1] = fill.g;
        img->rgba[i + 2] = fill.b;
        img->rgba[i + 3] = fill.a;
    }
    return img;
}

void PixelImage::SetPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Four bytes per pixel, row by row: in an image 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4
    // = 36. The revision is left for the caller to bump.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

glm::u8vec4 PixelImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Textures::Register(const std::string& name, std::shared_ptr<PixelImage> image) { Registry()[name] = std::move(image); }

std::shared_ptr<PixelImage> Textures::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// Images still held elsewhere outlive this.
void Textures::Clear() { Registry().clear(); }

void Material::SetTexture(std::string_view slot, TextureRef texture) {
    if (texture.empty()) {
        auto it = m_textures.find(slot);
        if (it != m_textures.end()) m_textures.erase(it);
    } else {
        m_textures[std::string(slot)] = std::move(texture);
    }
    // Counts every call, even one that clears a slot already empty.
    ++m_revision;
}

// The pointer leads into the map, so it dangles once the slot is cleared or the material
// destroyed.
const TextureRef* Material::GetTexture(std::string_view slot) const {
    auto it = m_textures.find(slot);
    return it == m_textures.end() ? nullptr : &it->second;
}

}  // namespace Korvu::Engine
