#pragma once
// The 3D pass: through every enabled camera (by depth) it draws the active mesh renderers of the
// camera's layers, lit by those of up to six scene lights that reach each mesh's bounds, a soft
// ambient term and the lit cloth's bounce from below, then the flat ball shadows, the transparent
// meshes back to front, and the line and trail ribbons. Light is linear; the display's curve is
// applied per pixel with a filmic shoulder.
//
// Surfaces with baked lighting get the lamps' light per vertex, worked out on the CPU when the
// lights or the mesh change. Up to two spot lights that cast shadows get a shadow map of the
// balls and the cue (the meshes that cast shadows and are not baked), fitted round them.
//
// The frame's quality record: shadows off leaves the shadow maps and the drop shadows out
// (contact shadows stay); the reflection detail picks how glossy surfaces mirror the room (0 not
// at all, 1 and 2 the room probe's cube map at the level's size, or without a probe 1 the ambient
// light along the normal and 2 the room along the reflected view ray).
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
    static constexpr int kMaxShadowMaps = 2;

    Gl3dPass(GlTextures& textures, bool gles);
    ~Gl3dPass() override;
    Gl3dPass(const Gl3dPass&) = delete;
    Gl3dPass& operator=(const Gl3dPass&) = delete;

    void Draw(const FrameTarget& target) override;
    // Cameras, meshes with their materials and poses, lights, shadows, lines, trails and probes.
    uint64_t ContentKey(const FrameTarget& target) override;

    // Shader compile or link failures, for the log and tests; empty when the pass is usable.
    const std::string& error() const { return m_error; }
    size_t cachedMeshCount() const { return m_meshes.size(); }
    size_t bakedMeshCount() const { return m_baked.size(); }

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
        bool castsShadows = false;
    };
    struct LitProgram {
        uint32_t id = 0;
        int model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1;
        int colour = -1, texture = -1, hasTexture = -1, textureST = -1;
        int smoothness = -1, metallic = -1, emission = -1, unlit = -1;
        int ambientSky = -1, ambientGround = -1, lightCount = -1;
        int lightPos = -1, lightDir = -1, lightColour = -1, lightCone = -1;
        int reflection = -1;
        int clearCoat = -1, sheen = -1, output = -1;
        int environment = -1, hasEnvironment = -1, environmentLod = -1;
        int shadowCount = -1, shadowTaps = -1, receiveShadows = -1, shadowMatrix = -1, shadowColour = -1;
        int shadowMap0 = -1, shadowMap1 = -1, shadowTexel = -1;
    };
    struct DepthProgram {
        uint32_t id = 0;
        int model = -1, viewProj = -1;
    };
    struct ShadowMap {
        uint32_t texture = 0, framebuffer = 0;
        int size = 0;
        int light = -1;             // index in m_lights
        glm::mat4 matrix{1.0f};     // world to the map's clip space
    };
    struct Environment {
        uint32_t cube = 0, framebuffer = 0, depth = 0;
        int size = 0;
        const void* probe = nullptr;
        uint64_t revision = 0;
    };
    struct BakedLight {
        uint32_t vbo = 0;
        uint64_t digest = 0;
        uint64_t frame = 0;  // last frame it was drawn
    };
    struct ShadowProgram {
        uint32_t id = 0;
        int viewProj = -1, centre = -1, size = -1, colour = -1, core = -1;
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
    void DrawShadows(const glm::mat4& viewProj, uint32_t mask, const FrameTarget& target);
    // The lit program's per-frame uniforms for a view from `eye`.
    void BeginLit(const glm::mat4& viewProj, const glm::vec3& eye, int reflection, int output);
    void RenderShadowMaps(const FrameTarget& target);
    void UpdateEnvironment(const FrameTarget& target);
    void BindBaked(const DrawItem& item);
    void UseVariant(int variant);
    uint64_t LightsDigest() const;
    void DrawRibbons(Camera& camera, const glm::mat4& viewProj, uint32_t mask);

    GlTextures& m_textures;
    bool m_gles;
    bool m_ready = false;
    bool m_failed = false;
    std::string m_error;
    LitProgram m_variants[2];  // lit per pixel, baked per vertex
    LitProgram m_lit;          // the one in use
    int m_variant = -1;
    DepthProgram m_depth;
    ShadowMap m_shadowMaps[kMaxShadowMaps];
    int m_shadowCount = 0;
    int m_shadowTaps = 4;
    Environment m_environment;
    bool m_environmentBound = false;
    glm::vec3 m_bounce{0.0f};
    uint64_t m_frame = 0;
    uint64_t m_lightsDigest = 0;
    std::unordered_map<const MeshRenderer*, BakedLight> m_baked;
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
