#pragma once
// GPU copies of the engine's textures: images made in code (uploaded again when their revision
// changes), names registered in Textures, and PNG files under the assets folder. Shared by the
// interface and the 3D passes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"

namespace Korvu::Engine::Sdl {

struct GlTexture {
    uint32_t id = 0;  // GL texture name; 0: none
    int width = 0;
    int height = 0;
    explicit operator bool() const { return id != 0; }
};

class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The texture for `ref`; none for an empty reference or a name that resolves to nothing
    // (logged once per name).
    GlTexture Get(const TextureRef& ref);
    GlTexture Get(const std::string& name);
    // Frees textures of images that no longer exist. Call once per frame.
    void Collect();
    void Clear();
    // Images uploaded so far: a picture that samples textures is out of date when it changes.
    uint64_t uploads() const { return m_uploads; }

private:
    struct ImageEntry {
        std::weak_ptr<PixelImage> image;
        uint64_t revision = 0;
        GlTexture texture;
    };
    struct NamedEntry {
        std::weak_ptr<PixelImage> registered;  // set when the name came from Textures
        uint64_t revision = 0;
        GlTexture texture;
        bool missing = false;
        bool fromRegistry = false;
    };
    GlTexture Upload(const PixelImage& image, GlTexture existing);

    std::unordered_map<const PixelImage*, ImageEntry> m_images;
    std::unordered_map<std::string, NamedEntry> m_named;
    uint64_t m_uploads = 0;
};

}  // namespace Korvu::Engine::Sdl
