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
// With one camera over the whole single-sampled picture, what stands still (opaque meshes that
// cast no shadows: the room and the table) is kept as a picture with its depth once it stayed
// the same two frames running. A frame then copies it and draws only what moves over it, and
// again the surfaces that take shadows within the reach of each caster's shadow.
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
#include "engine/sdl/gl3d/Gl3dShaders.h"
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
    static constexpr int kMaxLights = 6;  // the shader's light arrays: per-pixel lights of one mesh
    static constexpr int kMaxSceneLights = 24;  // lights taken from the scene, baked ones included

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
        bool bakedOnly = false;  // lights baked surfaces only
    };
    struct LitProgram {
        uint32_t id = 0;
        uint64_t epoch = 0;  // the BeginLit whose uniforms it holds
        int model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1;
        int colour = -1, texture = -1, textureST = -1;
        int smoothness = -1, metallic = -1, emission = -1;
        int ambientSky = -1, ambientGround = -1, bounce = -1, bounceArea = -1, lightCount = -1;
        int lightPos = -1, lightDir = -1, lightColour = -1, lightCone = -1;
        int clearCoat = -1, sheen = -1;
        int environment = -1, environmentLod = -1;
        int probeBox = -1, probeCentre = -1, boxMin = -1, boxMax = -1;
        int shadowMatrix = -1, shadowColour = -1;
        int shadowMap0 = -1, shadowMap1 = -1, shadowTexel = -1;
    };
    // What BeginLit sets in every lit program used after it.
    struct LitFrame {
        glm::mat4 viewProj{1.0f};
        glm::vec3 eye{0.0f};
        bool probeBox = false;
        float environmentLod = 0.0f;
        glm::mat4 shadowMatrices[2];
        glm::vec3 shadowColours[2];
        glm::vec2 shadowTexel{0.0f};
        Gl3dShaders::LitFeatures features;  // the frame's part: shadow maps, probe, reflection, output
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
        uint64_t digest = 0;        // of the casters, the matrix and the size it was drawn with
    };
    struct Environment {
        uint32_t cube = 0, framebuffer = 0, depth = 0;
        int size = 0;
        const void* probe = nullptr;
        uint64_t revision = 0;
        glm::vec3 centre{0.0f}, boxMin{0.0f}, boxMax{0.0f};  // where it was taken, its room's box
        bool box = false;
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
    // The kept picture of what stands still, at the size of the 3D picture.
    struct StillLayer {
        uint32_t framebuffer = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t key = 0;      // of what it holds; 0: nothing
        uint64_t lastKey = 0;  // of what stood still in the last frame
    };
    // A world box round a caster and where its shadow can fall.
    struct Reach {
        glm::vec3 from, to;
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
    // `layered`: what stands still may come from the kept picture.
    void DrawCamera(Camera& camera, bool first, const FrameTarget& target, bool layered);
    // Puts what stands still of m_opaque in the picture from the kept layer (drawing the layer
    // when it is out of date) and leaves what moves in m_moving; false when this frame draws all.
    bool DrawStillLayer(const glm::mat4& viewProj, const glm::ivec4& rect, const FrameTarget& target);
    bool EnsureStillLayer(int width, int height);
    // The still surfaces that take shadows, drawn again with the shadow maps where shadows fall.
    void DrawShadowsOnStill(const glm::mat4& viewProj, const glm::ivec4& rect);
    void GatherLights();
    void SetLights(const DrawItem& item);
    void DrawMesh(const DrawItem& item);
    void DrawShadows(const glm::mat4& viewProj, uint32_t mask, const FrameTarget& target);
    // The lit program's per-frame uniforms for a view from `eye`.
    void BeginLit(const glm::mat4& viewProj, const glm::vec3& eye, int reflection, int output);
    void RenderShadowMaps(const FrameTarget& target);
    void UpdateEnvironment(const FrameTarget& target);
    void BindBaked(const DrawItem& item);
    // Binds the lit program of `features` (built when first wanted) with the frame's uniforms;
    // false when it cannot be built.
    bool UseLit(const Gl3dShaders::LitFeatures& features);
    uint64_t LightsDigest() const;
    void DrawRibbons(Camera& camera, const glm::mat4& viewProj, uint32_t mask);

    GlTextures& m_textures;
    bool m_gles;
    bool m_ready = false;
    bool m_failed = false;
    std::string m_error;
    std::unordered_map<uint32_t, LitProgram> m_programs;  // by LitFeatures::Key()
    LitProgram m_lit;                                      // the one in use
    uint32_t m_litKey = ~0u;                               // its key; ~0u: none bound
    LitFrame m_litFrame;
    uint64_t m_litEpoch = 0;
    DepthProgram m_depth;
    ShadowMap m_shadowMaps[kMaxShadowMaps];
    int m_shadowCount = 0;
    int m_shadowTaps = 4;
    Environment m_environment;
    bool m_environmentBound = false;
    glm::vec3 m_bounce{0.0f};
    glm::vec4 m_bounceArea{0.0f};  // xz from, xz to
    uint64_t m_frame = 0;
    uint64_t m_lightsDigest = 0;
    std::unordered_map<const MeshRenderer*, BakedLight> m_baked;
    ShadowProgram m_shadow;
    RibbonProgram m_ribbon;
    uint32_t m_sampler = 0;
    int m_minFilter = 0;     // the sampler's minifying filter now
    bool m_software = false;  // pixels shaded on the CPU
    uint32_t m_quadVao = 0, m_quadVbo = 0;
    uint32_t m_ribbonVao = 0, m_ribbonVbo = 0;
    size_t m_ribbonCapacity = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::vector<DrawItem> m_opaque, m_transparent, m_still, m_moving;
    StillLayer m_layer;
    std::vector<Reach> m_reaches;  // of the shadow maps' casters, overlapping ones merged
    std::vector<SceneLight> m_lights;
    uint32_t m_boundLights = ~0u;  // which of m_lights the program holds now, one bit each
    std::vector<RibbonVertex> m_ribbonVertices;
};

}  // namespace Korvu::Engine::Sdl
