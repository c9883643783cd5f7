#pragma once
// The 3D pass: through every enabled camera (by depth) it draws the active mesh renderers of the
// camera's layers, lit by those of up to six scene lights that reach each mesh's bounds and a soft
// ambient term, then the flat ball shadows, the transparent meshes back to front, and the line and
// trail ribbons.
//
// The frame's quality record: shadows off leaves the shadow quads out; the reflection detail
// picks how glossy surfaces mirror the room (0 not at all, 1 the ambient light along the normal,
// 2 the room along the reflected view ray, the lamp's glow overhead included).
//
// Meshes are uploaded when first seen and again when their revision changes; buffers of meshes
// that no longer exist are freed each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/gl3d/Ribbons.h"

namespace Korvu::Engine {
class Camera;
class Mesh;
class Material;
class MeshRenderer;
}  // namespace Korvu::Engine

namespace Korvu::Engine::Sdl {

class GlTextures;

class Gl3dPass : public RenderPass {
public:
    static constexpr int kMaxLights = 6;  // the shader's light arrays

    // `gles`: compile the shaders as GLSL ES 3.00 instead of GLSL 3.30 core.
    Gl3dPass(GlTextures& textures, bool gles);
    ~Gl3dPass() override;
    Gl3dPass(const Gl3dPass&) = delete;
    Gl3dPass& operator=(const Gl3dPass&) = delete;

    void Draw(const FrameTarget& target) override;

    // Shader compile or link failures, for the log and tests; empty when the pass is usable.
    const std::string& error() const { return m_error; }
    size_t cachedMeshCount() const { return m_meshes.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        uint64_t revision = 0;
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        glm::vec3 centre{0.0f};  // of the mesh's bounds
        float radius = 0.0f;     // of the sphere round the bounds
        glm::vec3 halfSize{0.0f};  // of the bounds
    };
    struct SceneLight {
        glm::vec4 pos, dir, colour, cone;  // as the shader takes them
        float cosHalf = -1.0f;             // of the spot's outer half angle
    };
    struct LitProgram {
        uint32_t id = 0;
        int model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1;
        int colour = -1, texture = -1, hasTexture = -1, textureST = -1;
        int smoothness = -1, metallic = -1, emission = -1, unlit = -1;
        int ambientSky = -1, ambientGround = -1, lightCount = -1;
        int lightPos = -1, lightDir = -1, lightColour = -1, lightCone = -1;
        int reflection = -1;
    };
    struct ShadowProgram {
        uint32_t id = 0;
        int viewProj = -1, centre = -1, size = -1, colour = -1;
    };
    struct RibbonProgram {
        uint32_t id = 0;
        int viewProj = -1;
    };
    struct DrawItem {
        MeshRenderer* renderer;
        GpuMesh* gpu;
        Material* material;
        glm::mat4 model;
        float distance;
    };

    bool EnsureResources();
    void FreeResources();
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    void CollectMeshes();
    void DrawCamera(Camera& camera, bool first, const FrameTarget& target);
    void GatherLights();
    void SetLights(const DrawItem& item);
    void DrawMesh(const DrawItem& item);
    void DrawShadows(const glm::mat4& viewProj, uint32_t mask);
    void DrawRibbons(Camera& camera, const glm::mat4& viewProj, uint32_t mask);

    GlTextures& m_textures;
    bool m_gles;
    bool m_ready = false;
    bool m_failed = false;
    std::string m_error;
    LitProgram m_lit;
    ShadowProgram m_shadow;
    RibbonProgram m_ribbon;
    uint32_t m_sampler = 0;
    uint32_t m_quadVao = 0, m_quadVbo = 0;
    uint32_t m_ribbonVao = 0, m_ribbonVbo = 0;
    size_t m_ribbonCapacity = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::vector<DrawItem> m_opaque, m_transparent;
    std::vector<SceneLight> m_lights;
    uint32_t m_boundLights = ~0u;  // which of m_lights the program holds now, one bit each
    std::vector<RibbonVertex> m_ribbonVertices;
};

}  // namespace Korvu::Engine::Sdl
