#pragma once
// Surface description for the renderer: colour, textures by slot, and a few lighting values.
// A texture is a name the renderer resolves (an asset path, or a name registered in Textures),
// or an image generated in code.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Korvu::Engine {

// RGBA8 pixels, rows from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t revision = 1;  // bump after editing the pixels
    bool repeat = false;    // texture coordinates beyond 0..1 tile the image instead of its edge

    static std::shared_ptr<PixelImage> Create(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    void SetPixel(int x, int y, glm::u8vec4 c);
    glm::u8vec4 GetPixel(int x, int y) const;
};

struct TextureRef {
    std::string name;              // asset path or registered name; empty with a generated image
    std::shared_ptr<PixelImage> image;  // generated in code
    bool empty() const { return name.empty() && !image; }
};

// Images made in code, by name, so several materials can share them.
class Textures {
public:
    static void Register(const std::string& name, std::shared_ptr<PixelImage> image);
    static std::shared_ptr<PixelImage> Find(std::string_view name);
    static void Clear();
};

class Material {
public:
    static constexpr const char* kMainTexture = "_BaseMap";

    explicit Material(std::string name = "Material") : m_name(std::move(name)) {}
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const glm::vec4& color() const { return m_color; }  // linear RGBA 0..1
    void setColor(const glm::vec4& c) { m_color = c; }
    float smoothness() const { return m_smoothness; }
    void setSmoothness(float s) { m_smoothness = s; }
    float metallic() const { return m_metallic; }
    void setMetallic(float m) { m_metallic = m; }
    const glm::vec3& emission() const { return m_emission; }
    void setEmission(const glm::vec3& e) { m_emission = e; }
    bool transparent() const { return m_transparent; }  // blended, drawn after the opaque pass
    void setTransparent(bool t) { m_transparent = t; }
    bool unlit() const { return m_unlit; }
    void setUnlit(bool u) { m_unlit = u; }
    // A clear varnish over the colour (polished balls): each lamp's sharp highlight, a Fresnel
    // rim and the room mirrored in it. 0..1.
    float clearCoat() const { return m_clearCoat; }
    void setClearCoat(float c) { m_clearCoat = c; }
    // The soft shine of a napped fabric at grazing angles (cloth). 0..1.
    float sheen() const { return m_sheen; }
    void setSheen(float s) { m_sheen = s; }
    // Matte surfaces that never move: the lamps' light is worked out once per vertex (again only
    // when the lights, the mesh or its pose change) instead of for every pixel of every frame.
    // The mesh wants vertices close enough to carry the light's pools.
    bool bakedLighting() const { return m_bakedLighting; }
    void setBakedLighting(bool b) { m_bakedLighting = b; }

    // Slot "_BaseMap" is the main texture.
    void SetTexture(std::string_view slot, TextureRef texture);
    void SetTexture(std::string_view slot, std::string name) { SetTexture(slot, TextureRef{std::move(name), nullptr}); }
    void SetTexture(std::string_view slot, std::shared_ptr<PixelImage> image) { SetTexture(slot, TextureRef{{}, std::move(image)}); }
    const TextureRef* GetTexture(std::string_view slot) const;  // null when the slot is empty
    const TextureRef* mainTexture() const { return GetTexture(kMainTexture); }
    const std::map<std::string, TextureRef, std::less<>>& textures() const { return m_textures; }
    // Texture coordinates scale and offset of the main texture.
    glm::vec4 mainTextureScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    uint64_t revision() const { return m_revision; }

private:
    std::string m_name;
    glm::vec4 m_color{1.0f};
    float m_smoothness = 0.5f;
    float m_metallic = 0.0f;
    glm::vec3 m_emission{0.0f};
    bool m_transparent = false;
    bool m_unlit = false;
    float m_clearCoat = 0.0f;
    float m_sheen = 0.0f;
    bool m_bakedLighting = false;
    std::map<std::string, TextureRef, std::less<>> m_textures;
    uint64_t m_revision = 1;
};

}  // namespace Korvu::Engine
