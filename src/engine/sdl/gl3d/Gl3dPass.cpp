/*
 * Draws the 3D scene with OpenGL: each camera's meshes, then shadow quads, blended meshes and
 * ribbons. A frame runs in a fixed order, because each step feeds the next: lights are gathered,
 * shadow maps are drawn and numbered into those lights, the lights are digested, the reflection
 * cube is brought up to date, then the cameras are drawn. Costly results (mesh buffers, baked
 * vertex light, shadow maps, the cube, a layer of still surfaces) are kept between frames and
 * remade when a digest or revision differs. Shader variants are built on first use and receive
 * their per-view values lazily.
 */
#include "engine/sdl/gl3d/Gl3dPass.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderers.h"
#include "engine/sdl/Digest.h"
#include "engine/sdl/GlTextures.h"
#include "engine/sdl/gl3d/Gl3dShaders.h"

namespace Korvu::Engine::Sdl {

namespace {

// A dim room: what the lamps do not reach is lit by this, neutral from above, the warm floor's
// from below. Over the table the lit cloth adds its green from below (m_bounce).
constexpr glm::vec3 kAmbientSky{0.07f, 0.068f, 0.066f};
constexpr glm::vec3 kAmbientGround{0.055f, 0.05f, 0.045f};
// Below this many pixels of bounding radius on the screen a mesh with a coarse version draws that.
constexpr float kLowDetailPixels = 24.0f;

// One interleaved vertex as Upload writes it: eight floats, 32 bytes. The offsets of these fields
// feed attributes 0, 1 and 2, so a change of layout needs the attribute pointers in Upload changed
// with it.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Tests the object's layer as a bit of the camera's culling mask: layer 3 shows under a mask of 8,
// since 8 >> 3 leaves bit 0 set. The shift needs a layer from 0 to 31.
bool OnLayer(const Behaviour& b, uint32_t mask) {
    const int layer = b.gameObject()->layer();
    return (mask >> layer) & 1u;
}

// Mesa's llvmpipe and softpipe, SwiftShader and the like: pixels shaded on the CPU.
bool SoftwareRasteriser() {
    // Needs a current GL context; when the driver gives no name the answer is "not software",
    // which keeps the full filtering.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    std::string name(renderer);
    // The driver's name is lowered before the search, so the words below must stay in lower case.
    // The unsigned char parameter keeps tolower away from negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

// Makes no GL call: the GL objects come with the first Draw. The texture store is held by
// reference and must outlive the pass.
Gl3dPass::Gl3dPass(GlTextures& textures, bool gles) : m_textures(textures), m_gles(gles) {}

Gl3dPass::~Gl3dPass() {
    // The window may have closed its context already; then the driver has freed everything.
    if (SDL_GL_GetCurrentContext()) FreeResources();
}

// Deletes every GL object the pass owns and zeroes the handles, so EnsureResources can build again
// from nothing. It also serves a half-finished build, which is why single handles are tested
// first. A GL context must be current. m_failed is left alone: a failed build is not retried
// because of this call.
void Gl3dPass::FreeResources() {
    for (auto& [key, g] : m_meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    m_meshes.clear();
    for (auto& [key, b] : m_baked) glDeleteBuffers(1, &b.vbo);
    m_baked.clear();
    for (ShadowMap& map : m_shadowMaps) {
        if (map.texture) glDeleteTextures(1, &map.texture);
        if (map.framebuffer) glDeleteFramebuffers(1, &map.framebuffer);
        map = {};
    }
    if (m_layer.framebuffer) glDeleteFramebuffers(1, &m_layer.framebuffer);
    if (m_layer.colour) glDeleteRenderbuffers(1, &m_layer.colour);
    if (m_layer.depth) glDeleteRenderbuffers(1, &m_layer.depth);
    m_layer = {};
    if (m_environment.cube) glDeleteTextures(1, &m_environment.cube);
    if (m_environment.framebuffer) glDeleteFramebuffers(1, &m_environment.framebuffer);
    if (m_environment.depth) glDeleteRenderbuffers(1, &m_environment.depth);
    m_environment = {};
    if (m_depth.id) glDeleteProgram(m_depth.id);
    m_depth = {};
    // A variant that failed to build is stored with id 0; glDeleteProgram ignores that value.
    for (auto& [key, program] : m_programs) glDeleteProgram(program.id);
    m_programs.clear();
    if (m_shadow.id) glDeleteProgram(m_shadow.id);
    if (m_ribbon.id) glDeleteProgram(m_ribbon.id);
    if (m_sampler) glDeleteSamplers(1, &m_sampler);
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_ribbonVao) glDeleteVertexArrays(1, &m_ribbonVao);
    if (m_ribbonVbo) glDeleteBuffers(1, &m_ribbonVbo);
    // m_lit is a copy of an entry of m_programs, whose program was deleted above, so it is only
    // cleared here.
    m_lit = {};
    m_litKey = ~0u;
    m_shadow = {};
    m_ribbon = {};
    m_sampler = m_quadVao = m_quadVbo = m_ribbonVao = m_ribbonVbo = 0;
    m_ribbonCapacity = 0;
    m_ready = false;
}

// Builds the shared programs, the sampler and the quad and ribbon buffers once. After that it
// returns at the first test, and after a failure it returns false without trying again, so a
// broken driver does not compile and log each frame.
bool Gl3dPass::EnsureResources() {
    if (m_ready) return true;
    if (m_failed) return false;
    std::string error;
    m_shadow.id = Gl3dShaders::BuildProgram(Gl3dShaders::kShadowVertex, Gl3dShaders::kShadowFragment, m_gles, error);
    // Each program is tried only when the one before it succeeded, so a non-zero m_depth.id proves
    // that all three exist and error keeps the first failure.
    if (m_shadow.id)
        m_ribbon.id =
            Gl3dShaders::BuildProgram(Gl3dShaders::kRibbonVertex, Gl3dShaders::kRibbonFragment, m_gles, error);
    if (m_ribbon.id)
        m_depth.id = Gl3dShaders::BuildProgram(Gl3dShaders::kDepthVertex, Gl3dShaders::kDepthFragment, m_gles, error);
    if (!m_depth.id) {
        m_error = "3D shaders cannot be built: " + error;
        Debug::LogError(m_error);
        FreeResources();
        m_failed = true;
        return false;
    }
    auto loc = [](uint32_t p, const char* name) { return glGetUniformLocation(p, name); };
    m_depth.model = loc(m_depth.id, "uModel");
    m_depth.viewProj = loc(m_depth.id, "uViewProj");
    m_shadow.viewProj = loc(m_shadow.id, "uViewProj");
    m_shadow.centre = loc(m_shadow.id, "uCentre");
    m_shadow.size = loc(m_shadow.id, "uSize");
    m_shadow.colour = loc(m_shadow.id, "uColour");
    m_shadow.core = loc(m_shadow.id, "uCore");
    m_ribbon.viewProj = loc(m_ribbon.id, "uViewProj");

    // Repeating trilinear sampling for every 3D texture, anisotropic where the driver has it and
    // a GPU does it: a CPU rasteriser pays several times the frame for it.
    glGenSamplers(1, &m_sampler);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    m_minFilter = GL_LINEAR_MIPMAP_LINEAR;
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_software = SoftwareRasteriser();
    if (!m_software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat maxAniso = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        glSamplerParameterf(m_sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, maxAniso));
    }

    // Two triangles forming a square of side 1 about the origin, x and y per corner. DrawShadows
    // draws these six vertices once per quad and passes the centre and size as uniforms.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadVbo);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    // Only the layout is fixed here. The buffer has no storage until DrawRibbons finds that its
    // vertices exceed m_ribbonCapacity, which starts at 0.
    glGenVertexArrays(1, &m_ribbonVao);
    glGenBuffers(1, &m_ribbonVbo);
    glBindVertexArray(m_ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ribbonVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<void*>(offsetof(RibbonVertex, colour)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Meshes without baked light read none.
    glVertexAttrib3f(3, 0.0f, 0.0f, 0.0f);
    // Attributes 3 and 4 are switched on only around a baked draw, so other draws take these
    // constant values instead of an array.
    glVertexAttrib2f(4, 0.0f, 0.0f);
    m_ready = true;
    // The two programs most surfaces use: a failure here shows at once.
    Gl3dShaders::LitFeatures baked;
    baked.baked = true;
    if (!UseLit({}) || !UseLit(baked)) {
        const std::string error = m_error;
        FreeResources();
        m_error = error;
        m_failed = true;
        return false;
    }
    // UseLit left a program bound and noted its key. With program 0 bound the key must be
    // forgotten, or the next UseLit with the same features would skip glUseProgram.
    glUseProgram(0);
    m_litKey = ~0u;
    return true;
}

// Makes the variant for these features current, compiling it on first use, and brings its per-view
// uniforms up to date. False means the variant does not exist and the caller must not draw. It has
// to run before any glUniform call for a mesh, because those write to the bound program through
// the locations in m_lit.
bool Gl3dPass::UseLit(const Gl3dShaders::LitFeatures& features) {
    const uint32_t key = features.Key();
    if (key != m_litKey) {
        auto found = m_programs.find(key);
        if (found == m_programs.end()) {
            std::string error;
            LitProgram l;
            l.id = Gl3dShaders::BuildLitProgram(features, m_gles, error);
            if (!l.id) {
                // Logged once; the surfaces that need it are left out.
                if (m_error.empty()) {
                    m_error = "3D shaders cannot be built: " + error;
                    Debug::LogError(m_error);
                }
                // The failed entry is kept with id 0, so later calls find it and return false
                // without compiling again.
                m_programs.emplace(key, l);
                return false;
            }
            auto loc = [&](const char* name) { return glGetUniformLocation(l.id, name); };
            l.model = loc("uModel");
            l.normalMatrix = loc("uNormalMatrix");
            l.viewProj = loc("uViewProj");
            l.cameraPos = loc("uCameraPos");
            l.colour = loc("uColour");
            l.texture = loc("uTexture");
            l.textureST = loc("uTextureST");
            l.smoothness = loc("uSmoothness");
            l.metallic = loc("uMetallic");
            l.emission = loc("uEmission");
            l.ambientSky = loc("uAmbientSky");
            l.ambientGround = loc("uAmbientGround");
            l.bounce = loc("uBounce");
            l.bounceArea = loc("uBounceArea");
            l.probeBox = loc("uProbeBox");
            l.probeCentre = loc("uProbeCentre");
            l.boxMin = loc("uBoxMin");
            l.boxMax = loc("uBoxMax");
            l.lightCount = loc("uLightCount");
            l.lightPos = loc("uLightPos");
            l.lightDir = loc("uLightDir");
            l.lightColour = loc("uLightColour");
            l.lightCone = loc("uLightCone");
            l.clearCoat = loc("uClearCoat");
            l.sheen = loc("uSheen");
            l.environment = loc("uEnvironment");
            l.environmentLod = loc("uEnvironmentLod");
            l.shadowMatrix = loc("uShadowMatrix");
            l.shadowColour = loc("uShadowColour");
            l.shadowMap0 = loc("uShadowMap0");
            l.shadowMap1 = loc("uShadowMap1");
            l.shadowTexel = loc("uShadowTexel");
            // Texture units: 0 the surface, 1 the room probe, 2 and 3 the shadow maps.
            glUseProgram(l.id);
            // Sampler units are stored in the program, so setting them once after linking is
            // enough.
            glUniform1i(l.texture, 0);
            glUniform1i(l.environment, 1);
            glUniform1i(l.shadowMap0, 2);
            glUniform1i(l.shadowMap1, 3);
            found = m_programs.emplace(key, l).first;
        }
        if (!found->second.id) return false;
        m_litKey = key;
        m_lit = found->second;
        glUseProgram(m_lit.id);
        // Light uniforms belong to a program, so what SetLights last sent went to another one. All
        // bits set means unknown and forces a new upload.
        m_boundLights = ~0u;
    }
    LitProgram& stored = m_programs[key];
    // BeginLit raises m_litEpoch for each view. A program whose epoch is behind gets the view's
    // values on its first use there, and variants the view does not use cost nothing. The map
    // entry holds the lasting epoch; m_lit is only a copy.
    if (stored.epoch != m_litEpoch) {
        stored.epoch = m_lit.epoch = m_litEpoch;
        const LitFrame& f = m_litFrame;
        glUniformMatrix4fv(m_lit.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniform3fv(m_lit.cameraPos, 1, glm::value_ptr(f.eye));
        glUniform3fv(m_lit.ambientSky, 1, glm::value_ptr(kAmbientSky));
        glUniform3fv(m_lit.ambientGround, 1, glm::value_ptr(kAmbientGround));
        glUniform3fv(m_lit.bounce, 1, glm::value_ptr(m_bounce));
        glUniform4fv(m_lit.bounceArea, 1, glm::value_ptr(m_bounceArea));
        glUniform1i(m_lit.probeBox, f.probeBox ? 1 : 0);
        glUniform3fv(m_lit.probeCentre, 1, glm::value_ptr(m_environment.centre));
        glUniform3fv(m_lit.boxMin, 1, glm::value_ptr(m_environment.boxMin));
        glUniform3fv(m_lit.boxMax, 1, glm::value_ptr(m_environment.boxMax));
        glUniform1f(m_lit.environmentLod, f.environmentLod);
        glUniformMatrix4fv(m_lit.shadowMatrix, kMaxShadowMaps, GL_FALSE, glm::value_ptr(f.shadowMatrices[0]));
        glUniform3fv(m_lit.shadowColour, kMaxShadowMaps, glm::value_ptr(f.shadowColours[0]));
        glUniform2fv(m_lit.shadowTexel, 1, glm::value_ptr(f.shadowTexel));
        m_boundLights = ~0u;
    }
    return true;
}

// Gives the GPU copy of a mesh, filling it again when the mesh's revision moved. Null comes back
// for a mesh without vertices or indices, and callers then skip it.
Gl3dPass::GpuMesh* Gl3dPass::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    // Draw items keep pointers to these entries while more meshes are added, so the container must
    // not move its elements on insertion.
    GpuMesh& g = m_meshes[mesh.get()];
    // The map is keyed by address, and a new mesh may get the address of a freed one. Comparing
    // the weak pointer's owner tells the two apart where the address cannot.
    if (g.vao && g.mesh.lock() == mesh && g.revision == mesh->revision()) return &g;
    // A new mesh at the address of a freed one, or an edited mesh: (re)fill the buffers.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.mesh = mesh;
    g.revision = mesh->revision();
    const size_t n = mesh->positions.size();
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        vertices[i].position = mesh->positions[i];
        // Normals and texture coordinates may be shorter than the positions: the rest get an
        // upward normal and coordinate zero, so the buffer holds a full vertex for each position.
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
    }
    // Indices past the vertices would read outside the buffer: such triangles are dropped.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Stops at the last whole triangle: with 8 indices, t takes 0 and 3, and the two left over are
    // ignored.
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    g.indexCount = static_cast<int>(indices.size());
    const Bounds bounds = mesh->bounds();
    // Centre, radius and half size are in the mesh's own space; users carry them through the model
    // matrix. The radius is half the diagonal, so a 2 by 2 by 1 box gets 1.5.
    g.centre = bounds.center();
    g.radius = glm::length(bounds.size()) * 0.5f;
    g.halfSize = bounds.size() * 0.5f;
    // The vertex array must be bound before the index buffer, since the index buffer binding is
    // stored in it. DrawMesh and the shadow maps later bind only the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return g.indexCount > 0 ? &g : nullptr;
}

// Frees the buffers of meshes nobody owns any more. It runs at the start of Draw, before the
// frame's draw items take pointers to the entries it may erase.
void Gl3dPass::CollectMeshes() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Adds what a material contributes to the picture. The pointer goes in first, so having no
// material also leaves a mark in the digest.
void AddMaterial(Digest& d, const Material* m) {
    d.Add(m);
    if (!m) return;
    d.Add(m->color());
    d.Add(m->smoothness());
    d.Add(m->metallic());
    d.Add(m->emission());
    d.Add(m->mainTextureScaleOffset);
    d.Add(m->clearCoat());
    d.Add(m->sheen());
    // Three flags packed in one number: transparent is 1, unlit is 2, baked is 4. A transparent
    // baked material gives 5.
    d.Add(static_cast<int>(m->transparent()) | static_cast<int>(m->unlit()) << 1 |
          static_cast<int>(m->bakedLighting()) << 2);
    for (const auto& [slot, ref] : m->textures()) {
        d.Add(ref.image.get());
        // The image's revision is added beside its address, so pixels edited in place change the
        // digest too.
        if (ref.image) d.Add(ref.image->revision);
        d.Add(ref.name.data(), ref.name.size());
    }
}

void AddPoints(Digest& d, const std::vector<glm::vec3>& points) {
    // The count goes in before the raw bytes, so an empty list still leaves a mark and the same
    // run of points split differently between two lists reads differently.
    d.Add(points.size());
    if (!points.empty()) d.Add(points.data(), points.size() * sizeof(glm::vec3));
}

}  // namespace

// Digests the scene state behind the picture: cameras, meshes, lights, shadow quads, lines, trails
// and probes. It makes no GL call itself and does not use the target. State that is not added here
// cannot change the key, so a new property that alters the picture needs its own line.
uint64_t Gl3dPass::ContentKey(const FrameTarget&) {
    Digest d;
    for (Camera* camera : Camera::allCameras()) {
        d.Add(camera->viewProjectionMatrix());
        d.Add(camera->pixelRect());
        d.Add(camera->backgroundColor());
        d.Add(static_cast<int>(camera->clearFlags()));
        d.Add(camera->cullingMask());
        d.Add(camera->transform().position());
    }
    for (MeshRenderer* mr : MeshRenderer::Visible()) {
        d.Add(mr);
        // The address tells a swapped mesh, the revision tells one edited in place.
        d.Add(mr->mesh().get());
        if (mr->mesh()) d.Add(mr->mesh()->revision());
        d.Add(mr->gameObject()->layer());
        d.Add(mr->transform().localToWorldMatrix());
        AddMaterial(d, mr->material().get());
    }
    for (Light* light : Light::Visible()) {
        d.Add(light->transform().localToWorldMatrix());
        d.Add(static_cast<int>(light->type()));
        d.Add(light->color());
        d.Add(light->intensity());
        d.Add(light->range());
        d.Add(light->spotAngle());
        d.Add(light->castsShadows());
        d.Add(light->bakedOnly());
    }
    for (ShadowQuad* s : ShadowQuad::Visible()) {
        d.Add(s->transform().position());
        d.Add(s->size());
        d.Add(s->opacity());
        d.Add(s->color());
        d.Add(s->gameObject()->layer());
    }
    for (LineRenderer* line : LineRenderer::Visible()) {
        AddPoints(d, line->WorldPositions());
        d.Add(glm::vec2(line->startWidth(), line->endWidth()));
        d.Add(line->startColor());
        d.Add(line->endColor());
        d.Add(line->loop());
        d.Add(line->gameObject()->layer());
        AddMaterial(d, line->material().get());
    }
    for (TrailRenderer* trail : TrailRenderer::Visible()) {
        d.Add(trail->points().size());
        for (const TrailRenderer::Point& p : trail->points()) d.Add(p.position);
        d.Add(glm::vec2(trail->startWidth(), trail->endWidth()));
        d.Add(trail->startColor());
        d.Add(trail->endColor());
        d.Add(trail->gameObject()->layer());
        AddMaterial(d, trail->material().get());
    }
    for (ReflectionProbe* probe : ReflectionProbe::Visible()) {
        d.Add(probe);
        d.Add(probe->revision());
        d.Add(probe->transform().position());
        d.Add(probe->boxCentre());
        d.Add(probe->boxSize());
    }
    // The values 0 and 1 are not returned: either becomes 2.
    return d.value() > 1 ? d.value() : 2;
}

// Draws one frame into the framebuffer that is bound on entry. Nothing is drawn for an empty
// target or after a failed build.
void Gl3dPass::Draw(const FrameTarget& target) {
    if (target.width <= 0 || target.height <= 0 || !EnsureResources()) return;
    CollectMeshes();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // A camera that clears the whole screen hides every camera drawn before it (the top view over
    // the player's camera): start there. It clears for itself unless it is the very first.
    size_t start = 0;
    // Walks from the last camera down to index 1; index 0 needs no test because start is 0
    // already. With three cameras of which the second clears the full screen, start becomes 1 and
    // the first camera is skipped. With no cameras the loop does not run.
    for (size_t i = cameras.size(); i-- > 1;) {
        const CameraClear clear = cameras[i]->clearFlags();
        if (cameras[i]->rect() == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) &&
            (clear == CameraClear::SolidColor || clear == CameraClear::Skybox)) {
            start = i;
            break;
        }
    }
    ++m_frame;
    // A CPU rasteriser at a level with a pixel budget reads one mip level, not a blend of two.
    const int minFilter = m_software && target.quality.softwarePixels > 0.0f ? GL_LINEAR_MIPMAP_NEAREST
                                                                              : GL_LINEAR_MIPMAP_LINEAR;
    // The sampler keeps its filter between frames, so it is set only when the choice changes.
    if (minFilter != m_minFilter) {
        glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        m_minFilter = minFilter;
    }
    // The order from here to UpdateEnvironment matters. RenderShadowMaps writes map numbers into
    // the gathered lights, LightsDigest must see those numbers, and the probe's faces may bake
    // vertex light against that digest.
    GatherLights();
    RenderShadowMaps(target);
    m_lightsDigest = LightsDigest();  // with the lamps' shadow maps: baked light keeps them apart
    UpdateEnvironment(target);
    // One camera over the whole single-sampled picture may draw over the kept layer.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // The size test comes first and guards cameras[start] when there are no cameras. A
    // multisampled target is ruled out because the layer is copied from single-sampled buffers.
    const bool layered = cameras.size() == start + 1 && samples == 0 &&
                         cameras[start]->rect() == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Forgetting the last key makes a new layer wait again for two equal frames in a row.
    if (!layered) m_layer.lastKey = 0;
    for (size_t i = start; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, target, layered);
    // Baked light of renderers no longer drawn.
    for (auto it = m_baked.begin(); it != m_baked.end();) {
        // Each use stamps the entry with the frame number. One last used in frame 100 is deleted
        // in frame 221, so a surface that leaves the view briefly does not have to be baked again.
        if (it->second.frame + 120 < m_frame) {
            glDeleteBuffers(1, &it->second.vbo);
            it = m_baked.erase(it);
        } else {
            ++it;
        }
    }
    for (int unit = 1; unit <= 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(unit == 1 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // Leave the state the interface pass expects.
    glBindVertexArray(0);
    // A sampler object overrides the filter and wrap settings of whatever texture is bound to its
    // unit, so leaving it there would change how later passes read theirs.
    glBindSampler(0, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The scissor test also limits glClear, so leaving the last camera's rectangle active would
    // cut later clears down to it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, target.width, target.height);
}

// Draws one camera: its own clear, the choice of meshes, opaque surfaces, shadow quads, blended
// surfaces, then ribbons. GatherLights, RenderShadowMaps and UpdateEnvironment must have run for
// the frame. With layered set, the still opaque surfaces may come from the kept layer.
void Gl3dPass::DrawCamera(Camera& camera, bool first, const FrameTarget& target, bool layered) {
    // The camera's rectangle is in window pixels; the target may be drawn at a reduced size.
    const glm::vec4 r = camera.pixelRect() * target.pixelScale;
    // The origin is rounded down and the size up: a width of 101 window pixels at a scale of 0.5
    // is 50.5 and becomes 51.
    const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    const int w = static_cast<int>(std::ceil(r.z)), h = static_cast<int>(std::ceil(r.w));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear, so the scissor keeps this camera's clear inside its own
    // rectangle.
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // The renderer cleared the whole screen with the first camera's colour.
    const CameraClear flags = camera.clearFlags();
    if (!first && (flags == CameraClear::SolidColor || flags == CameraClear::Skybox)) {
        const glm::vec4 c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!first && flags == CameraClear::Depth) {
        // Colour stays and depth goes: this camera draws over the earlier pictures without being
        // hidden by their surfaces.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const glm::mat4 viewProj = camera.viewProjectionMatrix();
    const glm::vec3 eye = camera.transform().position();
    const uint32_t mask = camera.cullingMask();

    // The view's six planes (clip space's walls in the world): meshes wholly outside are left out.
    glm::vec4 planes[6];
    // A point is inside when each clip coordinate lies between -w and w. Adding the x, y or z row
    // to the w row gives one wall of the pair, subtracting it the other. glm stores columns, so a
    // row takes the same index from all four.
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
        const glm::vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
        planes[2 * i] = w + row;
        planes[2 * i + 1] = w - row;
    }
    // With unit normals, a plane applied to a point gives a distance in scene units, which the box
    // test below compares with lengths. The lower bound avoids a division by zero.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-9f);

    // Clip w along the view, and screen pixels per scene unit at w = 1.
    const glm::vec4 depthRow(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    // The projection's [1][1] turns height into clip units, and half the viewport height turns
    // those into pixels. With [1][1] = 1 and h = 1000 this is 500.
    const float pixelsPerUnit = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(h);
    m_opaque.clear();
    m_transparent.clear();
    for (MeshRenderer* mr : MeshRenderer::Visible()) {
        if (!OnLayer(*mr, mask)) continue;
        GpuMesh* gpu = Upload(mr->mesh());
        if (!gpu) continue;
        Material* material = mr->material().get();
        DrawItem item{mr, gpu, material, mr->transform().localToWorldMatrix(), 0.0f};
        // Distance to the middle of the mesh's bounds, in the world.
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(gpu->centre, 1.0f));
        // The columns of the upper 3x3 are the mesh's axes in the world. The longest one scales
        // the radius, so the sphere still encloses a mesh that is stretched along one axis.
        const glm::mat3 basis(item.model);
        const float radius =
            gpu->radius * std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])}) + 1e-3f;
        // Outside a plane by its bounds turned with it: tighter than the bounding sphere for big
        // flat meshes (a ceiling's sphere reaches far into the view).
        const glm::vec3 halfAxes[3] = {basis[0] * gpu->halfSize.x, basis[1] * gpu->halfSize.y, basis[2] * gpu->halfSize.z};
        bool inView = true;
        for (const glm::vec4& p : planes) {
            // The reach is how far the turned box extends along the plane's normal. A flat box
            // with half sizes 1, 0.1 and 1 reaches just over 0.1 towards a horizontal plane, where
            // its sphere would reach about 1.4.
            const glm::vec3 n(p);
            const float reach = std::abs(glm::dot(n, halfAxes[0])) + std::abs(glm::dot(n, halfAxes[1])) +
                                std::abs(glm::dot(n, halfAxes[2])) + 1e-3f;
            inView = inView && glm::dot(n, centre) + p.w >= -reach;
        }
        if (!inView) continue;
        if (target.counters) ++target.counters->meshDraws;
        // Small on the screen: the coarse version, where the mesh has one.
        if (const std::shared_ptr<Mesh>& coarse = mr->mesh()->lowDetail()) {
            // Clip w at the middle of the mesh, kept above zero for middles at or behind the eye.
            // A radius of 0.1 at depth 5 with 500 pixels per unit covers 10 pixels, under the
            // limit of 24, so the coarse mesh is taken if it uploads.
            const float depth = std::max(glm::dot(depthRow, glm::vec4(centre, 1.0f)), 1e-3f);
            if (radius * pixelsPerUnit / depth < kLowDetailPixels)
                if (GpuMesh* low = Upload(coarse)) {
                    item.gpu = low;
                    if (target.counters) ++target.counters->coarseDraws;
                }
        }
        item.distance = glm::length(centre - eye);
        (material->transparent() ? m_transparent : m_opaque).push_back(item);
    }
    // Opaque near to far, so hidden fragments fail the depth test early; blended far to near.
    std::stable_sort(m_opaque.begin(), m_opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // The sorts are stable: items at equal distance keep the order in which the renderers were
    // listed, so blended surfaces at one distance do not trade places.
    std::stable_sort(m_transparent.begin(), m_transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera's view matrix mirrors (see engine/Camera.h)
    glDisable(GL_BLEND);

    // Has to come before the layer: DrawStillLayer puts the eye and the features from m_litFrame
    // into its key, and DrawMesh starts from those features.
    BeginLit(viewProj, eye, std::clamp(target.quality.reflectionDetail, 0, 2), 0);
    // On true the target already holds the still surfaces with colour and depth, and only the
    // moving ones are left. On false nothing was drawn to the target and the whole opaque list is
    // drawn.
    if (layered && DrawStillLayer(viewProj, glm::ivec4(x, y, w, h), target)) {
        for (const DrawItem& item : m_moving) DrawMesh(item);
    } else {
        for (const DrawItem& item : m_opaque) DrawMesh(item);
    }

    DrawShadows(viewProj, mask, target);
    m_litKey = ~0u;  // the shadows' program is bound

    if (!m_transparent.empty()) {
        // Blended surfaces test depth but do not write it, so one of them cannot cut away another
        // drawn later behind or through it.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : m_transparent) DrawMesh(item);
        glDepthMask(GL_TRUE);
    }
    DrawRibbons(camera, viewProj, mask);
}

// Sets up a view for DrawMesh: fills m_litFrame, raises the epoch so programs fetch the new
// values, and binds the cube and shadow maps to units 1 to 3. An output of 0 is a camera's picture
// and 1 is a face of the probe's cube. Each change of view needs this call before its first
// DrawMesh.
void Gl3dPass::BeginLit(const glm::mat4& viewProj, const glm::vec3& eye, int reflection, int output) {
    // A probe's own picture mirrors nothing and has no shadows.
    const bool env = output == 0 && m_environmentBound;
    const int shadows = output == 0 ? m_shadowCount : 0;
    LitFrame& f = m_litFrame;
    f.viewProj = viewProj;
    f.eye = eye;
    f.probeBox = env && m_environment.box;
    // The index of the cube's last mip level: a size of 128 gives 7, which matches the 8 levels
    // allocated in UpdateEnvironment.
    f.environmentLod = env ? std::floor(std::log2(static_cast<float>(std::max(1, m_environment.size)))) : 0.0f;
    f.shadowTexel = glm::vec2(0.0f);
    for (int k = 0; k < kMaxShadowMaps; ++k) {
        f.shadowMatrices[k] = m_shadowMaps[k].matrix;
        const int li = m_shadowMaps[k].light;
        // A map no lamp uses this frame has light -1 and gets black, so it can add no light of its
        // own.
        f.shadowColours[k] =
            li >= 0 && li < static_cast<int>(m_lights.size()) ? glm::vec3(m_lights[li].colour) : glm::vec3(0.0f);
        f.shadowTexel[k] = m_shadowMaps[k].size > 0 ? 1.0f / static_cast<float>(m_shadowMaps[k].size) : 0.0f;
    }
    f.features = {};
    f.features.shadowMaps = shadows;
    f.features.softShadows = shadows > 0 && m_shadowTaps >= 4;
    f.features.environment = env;
    f.features.reflection = reflection;
    f.features.probeFace = output == 1;
    ++m_litEpoch;
    m_litKey = ~0u;  // another program may be bound since
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, env ? m_environment.cube : 0);
    for (int k = 0; k < kMaxShadowMaps; ++k) {
        glActiveTexture(GL_TEXTURE2 + k);
        // Units without a map in this view get texture 0, so a map from an earlier view does not
        // stay bound.
        glBindTexture(GL_TEXTURE_2D, k < shadows ? m_shadowMaps[k].texture : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m_sampler);
    m_boundLights = ~0u;
}

// Copies the visible lights into the packed form the shaders take, then derives the bounce from
// the table. It starts the list afresh each frame, so the map number in cone.z is 0 until
// RenderShadowMaps sets it.
void Gl3dPass::GatherLights() {
    m_lights.clear();
    m_boundLights = ~0u;
    for (Light* light : Light::Visible()) {
        // SetLights records lights as bits of a 32-bit mask and sizes an array by this limit, so
        // the limit must not exceed 32.
        if (m_lights.size() == kMaxSceneLights) break;
        // The light's kind travels in pos.w: 0 directional, 1 point, 2 spot. Tests elsewhere
        // compare with 0.5 and 1.5, halfway between these values.
        const float type = light->type() == LightType::Directional ? 0.0f : light->type() == LightType::Point ? 1.0f : 2.0f;
        SceneLight l;
        l.pos = glm::vec4(light->transform().position(), type);
        // The range rides in dir.w, where Reaches and Irradiance read it.
        l.dir = glm::vec4(light->direction(), light->range());
        l.colour = glm::vec4(light->color() * light->intensity(), 0.0f);
        const float half = glm::radians(std::clamp(light->spotAngle(), 1.0f, 179.0f) * 0.5f);
        // The cone fades over most of its width: a pool of light brightest under the lamp.
        l.cone = glm::vec4(std::cos(half), std::cos(half * 0.3f), 0.0f, 0.0f);
        if (type > 1.5f) l.cosHalf = std::cos(half);
        l.bakedOnly = light->bakedOnly();
        // Only spots can have a shadow map. A lamp that serves baked light alone gets none.
        l.castsShadows = type > 1.5f && light->castsShadows() && !l.bakedOnly;
        m_lights.push_back(l);
    }
    if (m_lights.empty()) {
        // A scene without lights is still readable: a soft light from above and behind the viewer.
        SceneLight l;
        // A w of 0 makes it directional, so it has no position or range to respect and reaches
        // every mesh.
        l.pos = glm::vec4(0.0f);
        l.dir = glm::vec4(glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f)), 0.0f);
        l.colour = glm::vec4(0.9f);
        l.cone = glm::vec4(0.0f);
        m_lights.push_back(l);
    }
    // Light that lamps over the table throw back up from the green cloth under them: the lower
    // halves of the balls and the cushions' faces are never flat black.
    // It reaches as far as the lamps' pools, and a little beyond.
    m_bounce = glm::vec3(0.0f);
    // The corners start the wrong way round, so from.x <= to.x holds afterwards only if at least
    // one lamp widened the area.
    glm::vec2 from(1e9f), to(-1e9f);
    for (const SceneLight& l : m_lights) {
        // Only spots pointing steeply down count, and not those kept for baked light.
        if (l.pos.w < 1.5f || l.dir.y > -0.7f || l.bakedOnly) continue;
        // The height is measured from y = 0 and held to at least 0.3. At a height of 1 the lamp's
        // colour is scaled by 0.018 / 2 = 0.009, and less the higher it hangs.
        const float h = std::max(0.3f, l.pos.y);
        m_bounce += glm::vec3(l.colour) * (0.018f / (1.0f + h * h));
        // Each lamp adds a patch of 0.9 by 0.6 to either side of it in x and z. Lamps at x = -1
        // and x = 1 with z = 0 give an area from (-1.9, -0.6) to (1.9, 0.6).
        from = glm::min(from, glm::vec2(l.pos.x, l.pos.z) - glm::vec2(0.9f, 0.6f));
        to = glm::max(to, glm::vec2(l.pos.x, l.pos.z) + glm::vec2(0.9f, 0.6f));
    }
    m_bounce *= glm::vec3(0.75f, 0.85f, 0.75f);
    m_bounceArea = from.x <= to.x ? glm::vec4(from, to) : glm::vec4(0.0f);
}

namespace {

// Whether a point or spot light can add anything inside the sphere: the shader's light is zero
// from its range on, and outside a spot's outer cone.
// A mesh's bounds in the world: the centre and, per world axis, how far the box reaches from it.
struct WorldBox {
    glm::vec3 centre;
    glm::vec3 halfAxes;
};

// Decides by growing effort: kind, range, the plane through a spot's apex, then the angle to its
// cone. It works on bounds, so it may say yes for a mesh that stays dark. The box serves the plane
// test and the sphere the others.
bool Reaches(const glm::vec4& pos, const glm::vec4& dir, float cosHalf, const WorldBox& box, const glm::vec3& centre,
             float radius) {
    if (pos.w < 0.5f) return true;
    const glm::vec3 d = centre - glm::vec3(pos);
    const float dist = glm::length(d);
    if (dist - radius >= dir.w) return false;
    if (pos.w < 1.5f) return true;
    // A cone narrower than a half space lies wholly in front of its apex: a box behind that
    // plane (a ceiling over a hanging lamp) gets nothing.
    if (cosHalf > 0.0f) {
        // The box's farthest extent along the beam is its centre's distance plus the reach of its
        // half sizes. If even that is not in front of the lamp, nothing of the box is.
        const float ahead = glm::dot(box.centre - glm::vec3(pos), glm::vec3(dir));
        const float reach = glm::dot(box.halfAxes, glm::abs(glm::vec3(dir)));
        if (ahead + reach <= 0.0f) return false;
    }
    // The lamp is inside the sphere. Returning here also keeps radius / dist below 1 for the sine
    // that follows.
    if (dist <= radius) return true;
    // Sphere against cone: the angle to the centre less the angle the sphere takes up.
    const float cosToCentre = glm::dot(d, glm::vec3(dir)) / dist;
    const float sinToCentre = std::sqrt(std::max(0.0f, 1.0f - cosToCentre * cosToCentre));
    const float sinSphere = radius / dist;
    const float cosSphere = std::sqrt(std::max(0.0f, 1.0f - sinSphere * sinSphere));
    // cos(toCentre - sphere) > cos(half): the sphere pokes into the cone.
    const float cosNearest = cosToCentre * cosSphere + sinToCentre * sinSphere;
    // The second test covers a sphere that the cone's axis runs through. With the centre on the
    // axis, a sphere taking up 40 degrees and a cone of 30, the first test compares 0.766 with
    // 0.866 and fails, though the sphere is plainly lit.
    return cosNearest > cosHalf || cosToCentre >= cosSphere;
}

}  // namespace

// Picks the lights for one mesh and sends them to the bound program. UseLit must have run first.
// Lamps meant for baked light are left out, so they do not light surfaces that are shaded per
// pixel.
void Gl3dPass::SetLights(const DrawItem& item) {
    const glm::mat3 basis(item.model);
    const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
    const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.gpu->centre, 1.0f));
    // A little slack for the rounding between this test and the shader's.
    const float radius = item.gpu->radius * scale * 1.001f + 1e-3f;
    WorldBox box{centre, glm::vec3(0.0f)};
    // Summing the absolute parts of the turned half axes gives the box aligned to the world that
    // encloses the turned one.
    for (int axis = 0; axis < 3; ++axis) box.halfAxes += glm::abs(basis[axis] * item.gpu->halfSize[axis]);
    box.halfAxes = box.halfAxes * 1.001f + glm::vec3(1e-3f);
    // The per-pixel lights that reach the mesh; past the shader's six, the strongest at its middle.
    uint32_t used = 0;
    std::pair<float, size_t> reaching[kMaxSceneLights];
    int n = 0;
    for (size_t i = 0; i < m_lights.size(); ++i) {
        const SceneLight& l = m_lights[i];
        if (l.bakedOnly || !Reaches(l.pos, l.dir, l.cosHalf, box, centre, radius)) continue;
        const glm::vec3 c(l.colour);
        float strength = c.r + c.g + c.b;
        if (l.pos.w > 0.5f) {
            const glm::vec3 d = centre - glm::vec3(l.pos);
            // Falls off from the sphere's surface rather than its centre: a lamp 2 units from the
            // middle of a mesh of radius 1 divides by 1 + 4 - 1 = 4. A lamp inside the sphere
            // keeps its full strength.
            strength /= 1.0f + std::max(glm::dot(d, d) - radius * radius, 0.0f);
        }
        reaching[n++] = {strength, i};
    }
    // Only the first kMaxLights places need to be in order; with fewer lamps all of them are used
    // and no sort is needed.
    if (n > kMaxLights)
        std::partial_sort(reaching, reaching + kMaxLights, reaching + n,
                          [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int k = 0; k < std::min(n, kMaxLights); ++k) used |= 1u << reaching[k].second;
    // Neighbouring meshes often share their lamps. The set is kept as bits, so the order in which
    // the sort left the lamps does not cause another upload.
    if (used == m_boundLights) return;
    m_boundLights = used;
    glm::vec4 pos[kMaxLights], dir[kMaxLights], colour[kMaxLights], cone[kMaxLights];
    int count = 0;
    for (size_t i = 0; i < m_lights.size(); ++i) {
        if (!((used >> i) & 1u)) continue;
        pos[count] = m_lights[i].pos;
        dir[count] = m_lights[i].dir;
        colour[count] = m_lights[i].colour;
        cone[count] = m_lights[i].cone;
        ++count;
    }
    // The count is sent even when it is zero, or the program would go on using the lamps of the
    // mesh before.
    glUniform1i(m_lit.lightCount, count);
    if (count == 0) return;
    glUniform4fv(m_lit.lightPos, count, glm::value_ptr(pos[0]));
    glUniform4fv(m_lit.lightDir, count, glm::value_ptr(dir[0]));
    glUniform4fv(m_lit.lightColour, count, glm::value_ptr(colour[0]));
    glUniform4fv(m_lit.lightCone, count, glm::value_ptr(cone[0]));
}

// Draws one mesh with the state BeginLit set up. The features of the view are narrowed by the
// material, the matching variant is made current, and then the mesh's own uniforms follow. Winding
// and the extra vertex arrays are put back before it returns.
void Gl3dPass::DrawMesh(const DrawItem& item) {
    const Material& m = *item.material;
    // The inverse transpose keeps normals at right angles to the surface when the model is scaled
    // unevenly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    // A mirroring transform turns the winding round.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    if (mirrored) glFrontFace(GL_CCW);
    // Unlit wins over baked: such a mesh neither takes lights nor builds a buffer of baked light.
    const bool baked = m.bakedLighting() && !m.unlit();
    GlTexture texture;
    if (const TextureRef* ref = m.mainTexture()) texture = m_textures.Get(*ref);
    Gl3dShaders::LitFeatures features = m_litFrame.features;
    features.baked = baked;
    features.unlit = m.unlit();
    features.textured = static_cast<bool>(texture);
    features.coat = m.clearCoat() > 0.0f;
    features.sheen = m.sheen() > 0.0f;
    // A renderer that refuses shadows gets a variant without the maps, though they stay bound for
    // the other meshes.
    if (!item.renderer->receiveShadows()) features.shadowMaps = 0;
    if (!UseLit(features)) {
        // The clockwise winding is the camera's normal state, so it is restored on this way out as
        // well.
        if (mirrored) glFrontFace(GL_CW);
        return;
    }
    if (!m.unlit() && !baked) SetLights(item);
    glUniformMatrix4fv(m_lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(m_lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(m_lit.colour, 1, glm::value_ptr(m.color()));
    glUniform1f(m_lit.smoothness, std::clamp(m.smoothness(), 0.0f, 1.0f));
    glUniform1f(m_lit.metallic, std::clamp(m.metallic(), 0.0f, 1.0f));
    glUniform1f(m_lit.clearCoat, std::clamp(m.clearCoat(), 0.0f, 1.0f));
    glUniform1f(m_lit.sheen, std::clamp(m.sheen(), 0.0f, 1.0f));
    glUniform3fv(m_lit.emission, 1, glm::value_ptr(m.emission()));
    glUniform4fv(m_lit.textureST, 1, glm::value_ptr(m.mainTextureScaleOffset));
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glBindVertexArray(item.gpu->vao);
    // Must follow glBindVertexArray, since the attribute pointers it sets are stored in the bound
    // vertex array.
    if (baked) BindBaked(item);
    glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    if (baked) {
        // The vertex array belongs to the mesh and may be shared by renderers with other baked
        // light or none. Left on, these arrays would feed this renderer's light to the next one.
        glDisableVertexAttribArray(3);
        glDisableVertexAttribArray(4);
    }
    if (mirrored) glFrontFace(GL_CW);
}

namespace {

// What the shader's lamp term gives a matte surface at `p` facing `n`, before the colour.
float Irradiance(const glm::vec4& pos, const glm::vec4& dir, const glm::vec4& cone, const glm::vec3& p,
                 const glm::vec3& n) {
    // The formula has to stay in step with the shader's lamp term: otherwise a surface would
    // change brightness when it switches between baked and per-pixel light. Colour is left to the
    // caller.
    glm::vec3 l;
    float att = 1.0f;
    if (pos.w < 0.5f) {
        l = -glm::vec3(dir);
    } else {
        const glm::vec3 d = glm::vec3(pos) - p;
        const float dist2 = glm::dot(d, d);
        l = d / std::sqrt(std::max(dist2, 1e-8f));
        const float range = std::max(dir.w, 1e-3f);
        // The fade reaches zero at the range. At half the range q is 0.25, the fade 0.9375 and its
        // square about 0.88; for a range of 4 that is a distance of 2, so the light is 0.88 / 5,
        // about 0.18.
        const float q = dist2 / (range * range);
        const float fade = std::clamp(1.0f - q * q, 0.0f, 1.0f);
        att = fade * fade / (1.0f + dist2);
        if (pos.w > 1.5f) {
            // Goes from 0 at the cone's edge to 1 at its inner angle. The smoothed curve in the
            // next step has no slope at either end, so the pool of light shows no ring.
            const float t = std::clamp((glm::dot(-l, glm::vec3(dir)) - cone.x) / std::max(cone.y - cone.x, 1e-6f), 0.0f, 1.0f);
            att *= t * t * (3.0f - 2.0f * t);
        }
    }
    return std::max(glm::dot(n, l), 0.0f) * att;
}

}  // namespace

uint64_t Gl3dPass::LightsDigest() const {
    Digest d;
    for (const SceneLight& l : m_lights) {
        d.Add(l.pos);
        d.Add(l.dir);
        d.Add(l.colour);
        d.Add(glm::vec3(l.cone));
        d.Add(l.castsShadows);
        d.Add(l.bakedOnly);
    }
    return d.value();
}

// Binds the renderer's per-vertex light to attributes 3 and 4 of the bound vertex array, computing
// it first when its digest changed. One buffer is kept per renderer, since the light depends on
// where the object stands and not on the mesh alone.
void Gl3dPass::BindBaked(const DrawItem& item) {
    const Mesh* mesh = item.gpu->mesh.lock().get();
    if (!mesh) return;
    Digest d;
    d.Add(m_lightsDigest);
    // Under one renderer the mesh may switch between its full and its coarse version. These have
    // their own vertices, so the switch must rebuild the buffer.
    d.Add(mesh);
    d.Add(mesh->revision());
    d.Add(item.model);
    BakedLight& b = m_baked[item.renderer];
    // Marks the entry as in use, which keeps Draw from dropping it.
    b.frame = m_frame;
    if (!b.vbo) glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    if (b.digest != d.value()) {
        // Per vertex: the light of the lamps without shadow maps (rgb) and, apart, of each lamp
        // with one, so its shadows can still take it away per pixel.
        b.digest = d.value();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const size_t n = mesh->positions.size();
        // Five floats per vertex: three of colour, then one for each of two shadow maps.
        std::vector<float> data(n * 5, 0.0f);
        for (size_t v = 0; v < n; ++v) {
            const glm::vec3 p = glm::vec3(item.model * glm::vec4(mesh->positions[v], 1.0f));
            glm::vec3 nrm = v < mesh->normals.size() ? mesh->normals[v] : glm::vec3(0.0f, 1.0f, 0.0f);
            nrm = normalMatrix * nrm;
            const float len = glm::length(nrm);
            // A normal of no length cannot be normalised, so it becomes straight up.
            nrm = len > 1e-9f ? nrm / len : glm::vec3(0.0f, 1.0f, 0.0f);
            glm::vec3 rgb(0.0f);
            glm::vec2 shadowed(0.0f);
            for (const SceneLight& l : m_lights) {
                const float e = Irradiance(l.pos, l.dir, l.cone, p, nrm);
                if (e <= 0.0f) continue;
                // cone.z holds the map number plus one: 1 gives slot 0, and 0, meaning no map,
                // gives -1 and goes into the colour sum.
                const int slot = static_cast<int>(l.cone.z + 0.5f) - 1;
                // Stored without the lamp's colour, which reaches the program separately as the
                // shadow colour of that slot.
                if (slot >= 0 && slot < kMaxShadowMaps) shadowed[slot] += e;
                else rgb += glm::vec3(l.colour) * e;
            }
            float* out = &data[v * 5];
            out[0] = rgb.r;
            out[1] = rgb.g;
            out[2] = rgb.b;
            out[3] = shadowed.x;
            out[4] = shadowed.y;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(3);
    // The pointer call takes the buffer bound at this moment, so it must come before the binding
    // is cleared.
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Gives the first spots that cast shadows a depth map each and notes which lamp owns which. It
// also records in m_reaches where casters and their shadows lie, for DrawShadowsOnStill. With
// shadows off or no casters, no map is in use and the reaches stay empty.
void Gl3dPass::RenderShadowMaps(const FrameTarget& target) {
    m_shadowCount = 0;
    m_reaches.clear();
    // Map textures last over frames but their owners do not: the light list was just rebuilt, so
    // old indices mean nothing.
    for (ShadowMap& map : m_shadowMaps) map.light = -1;
    const QualitySettings& q = target.quality;
    // A CPU rasteriser uses its own map size where the quality level gives one above zero.
    const int size = !q.shadows ? 0 : m_software && q.softwareShadowMapSize > 0 ? q.softwareShadowMapSize : q.shadowMapSize;
    m_shadowTaps = target.quality.shadowTaps >= 4 ? 4 : 1;
    if (size <= 0) return;
    // The casters: what casts shadows and is drawn lit, but not the baked room and table.
    struct Caster {
        GpuMesh* gpu;
        glm::mat4 model;
    };
    std::vector<Caster> casters;
    std::vector<glm::vec3> corners;
    for (MeshRenderer* mr : MeshRenderer::Visible()) {
        if (!mr->castShadows()) continue;
        const Material* m = mr->material().get();
        // Baked surfaces stand aside as casters, but they can still receive shadows through the
        // light kept apart for each map.
        if (!m || m->transparent() || m->unlit() || m->bakedLighting()) continue;
        // Shadows are soft at the edge: the coarse version casts them as well.
        const std::shared_ptr<Mesh>& mesh = mr->mesh();
        GpuMesh* gpu = mesh && mesh->lowDetail() ? Upload(mesh->lowDetail()) : nullptr;
        if (!gpu) gpu = Upload(mesh);
        if (!gpu) continue;
        casters.push_back({gpu, mr->transform().localToWorldMatrix()});
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c choose the sign on each axis, so c = 5 is (+, -, +). Each
            // caster owns eight corners in a row, and later code finds the caster of corner k as k
            // / 8.
            const glm::vec3 local = gpu->centre + gpu->halfSize * glm::vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
            corners.push_back(glm::vec3(casters.back().model * glm::vec4(local, 1.0f)));
        }
    }
    if (casters.empty()) return;
    std::vector<Reach> reaches;
    for (size_t c = 0; c < casters.size(); ++c) {
        Reach r{corners[c * 8], corners[c * 8]};
        for (int k = 1; k < 8; ++k) {
            r.from = glm::min(r.from, corners[c * 8 + k]);
            r.to = glm::max(r.to, corners[c * 8 + k]);
        }
        reaches.push_back(r);
    }
    // A map is drawn again only when what it holds changes: the casters, the lamp or the size.
    Digest casterDigest;
    for (const Caster& c : casters) {
        // The revision stands beside the address because an edited mesh keeps its entry and only
        // its buffers change.
        casterDigest.Add(c.gpu);
        casterDigest.Add(c.gpu->revision);
        casterDigest.Add(c.model);
    }
    // The floor is taken just under the lowest caster corner, not from any floor mesh.
    float floorY = corners[0].y;
    for (const glm::vec3& c : corners) floorY = std::min(floorY, c.y);
    floorY -= 0.01f;
    const int lamps = std::clamp(target.quality.shadowLamps, 0, kMaxShadowMaps);
    // Lights are served in list order, so when more lamps cast than there are maps, the first ones
    // get them.
    for (size_t li = 0; li < m_lights.size() && m_shadowCount < lamps; ++li) {
        SceneLight& l = m_lights[li];
        if (!l.castsShadows) continue;
        const glm::vec3 eye(l.pos);
        const glm::vec3 dir = glm::normalize(glm::vec3(l.dir));
        // A lamp shining almost straight up or down would be parallel to the usual up vector, and
        // lookAt would have no sideways axis. Past 0.9 the z axis takes its place.
        const glm::vec3 up = std::abs(dir.y) > 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::mat4 view = glm::lookAt(eye, eye + dir, up);
        // Fit the frustum round the casters and where their shadows fall on the floor under them.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, nearest = 1e9f, farthest = 0.0f;
        bool any = false;
        // Widens the frustum to hold a point. The sides are kept as x and y over depth, which is
        // independent of the near plane. Points behind the lamp or closer than 0.02 are left out,
        // as the division would turn them round or blow them up.
        auto include = [&](const glm::vec3& world) {
            const glm::vec3 v = glm::vec3(view * glm::vec4(world, 1.0f));
            const float depth = -v.z;
            if (depth < 0.02f) return;
            any = true;
            x0 = std::min(x0, v.x / depth);
            x1 = std::max(x1, v.x / depth);
            y0 = std::min(y0, v.y / depth);
            y1 = std::max(y1, v.y / depth);
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
        };
        for (size_t k = 0; k < corners.size(); ++k) {
            const glm::vec3& c = corners[k];
            include(c);
            // The corner must lie below the lamp, or the line through it does not come down to the
            // floor; the 0.01 also keeps the divisor from zero. With the lamp at height 2, the
            // corner at 1 and the floor at 0 the factor is 2, so the shadow lands twice as far
            // from the lamp as the corner.
            if (c.y < eye.y - 0.01f) {
                // Where the shadow of this corner lands on the floor under the casters.
                const glm::vec3 down = eye + (c - eye) * ((floorY - eye.y) / (c.y - eye.y));
                include(down);
                // Done before the check for an unchanged map, so the reaches are right in frames
                // that draw no map at all.
                reaches[k / 8].from = glm::min(reaches[k / 8].from, down);
                reaches[k / 8].to = glm::max(reaches[k / 8].to, down);
            }
        }
        if (!any) continue;
        const float limit = 3.0f;  // about 143 degrees across at most
        x0 = std::max(x0, -limit);
        y0 = std::max(y0, -limit);
        x1 = std::min(x1, limit);
        y1 = std::min(y1, limit);
        // The near and far planes hug the casters, with some room, because a shorter depth range
        // leaves more precision for the comparison. glm::frustum wants the sides at the near
        // plane, hence the products with n.
        const float n = std::max(0.02f, nearest * 0.8f), f = farthest * 1.1f + 0.05f;
        const glm::mat4 proj = glm::frustum(x0 * n, x1 * n, y0 * n, y1 * n, n, f);
        ShadowMap& map = m_shadowMaps[m_shadowCount];
        const glm::mat4 matrix = proj * view;
        Digest mapDigest;
        mapDigest.Add(casterDigest.value());
        mapDigest.Add(matrix);
        mapDigest.Add(size);
        map.light = static_cast<int>(li);
        // Ties the lamp to its map. It is set even when the map is reused, because the lamps were
        // gathered anew this frame with 0 here. The plus one leaves 0 to mean no map.
        l.cone.z = static_cast<float>(m_shadowCount + 1);
        ++m_shadowCount;
        // The digest covers the casters, the matrix and the size, so an equal one means that the
        // stored depth and map.matrix still fit.
        if (map.size == size && map.texture && map.digest == mapDigest.value()) continue;
        map.digest = mapDigest.value();
        GLint previous = 0;
        // The frame may be going to a framebuffer other than 0, so the current one is noted and
        // bound again after the map.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        if (map.size != size) {
            if (!map.texture) glGenTextures(1, &map.texture);
            glBindTexture(GL_TEXTURE_2D, map.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // With the compare mode on, a lookup returns how far the reference depth passes the
            // test instead of the depth itself, and linear filtering then blends neighbouring
            // results into a softer edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindTexture(GL_TEXTURE_2D, 0);
            if (!map.framebuffer) glGenFramebuffers(1, &map.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
            const GLenum none = GL_NONE;
            // The framebuffer has only a depth attachment, so colour output and reading are
            // switched off.
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            map.size = size;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        glViewport(0, 0, size, size);
        // glClear obeys the scissor, which could otherwise leave old depth in parts of the map.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Both sides of a caster are drawn, so thin or open meshes cast whichever way they face
        // the lamp.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the lamp, so a lit surface does not shade itself
        // through rounding.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(m_depth.id);
        map.matrix = matrix;
        glUniformMatrix4fv(m_depth.viewProj, 1, GL_FALSE, glm::value_ptr(map.matrix));
        for (const Caster& c : casters) {
            glUniformMatrix4fv(m_depth.model, 1, GL_FALSE, glm::value_ptr(c.model));
            glBindVertexArray(c.gpu->vao);
            glDrawElements(GL_TRIANGLES, c.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (target.counters) ++target.counters->shadowMapPasses;
    }
    if (m_shadowCount > 0) {
        // Reaches that overlap become one, so a cluster of balls is one region.
        for (bool merged = true; merged;) {
            // A merged region may now overlap one that was passed over before, so the search
            // starts again after each merge. Both loops stop at once, since the erase moved the
            // elements. It ends when a full round merges nothing.
            merged = false;
            for (size_t a = 0; a < reaches.size() && !merged; ++a)
                for (size_t b = a + 1; b < reaches.size() && !merged; ++b) {
                    if (glm::any(glm::lessThan(reaches[a].to, reaches[b].from)) ||
                        glm::any(glm::lessThan(reaches[b].to, reaches[a].from)))
                        continue;
                    reaches[a].from = glm::min(reaches[a].from, reaches[b].from);
                    reaches[a].to = glm::max(reaches[a].to, reaches[b].to);
                    reaches.erase(reaches.begin() + static_cast<long>(b));
                    merged = true;
                }
        }
        m_reaches = std::move(reaches);
    }
    glBindVertexArray(0);
    // The maps were drawn with their own viewport.
    glViewport(0, 0, target.width, target.height);
}

// Keeps the reflection cube for the first visible probe, and tells BeginLit through
// m_environmentBound whether it may be used. The cube is drawn again when the probe, its revision,
// its position or the size changes. A moved mesh or a changed lamp alone leaves the cube as it is.
void Gl3dPass::UpdateEnvironment(const FrameTarget& target) {
    m_environmentBound = false;
    const int size = target.quality.reflectionDetail > 0 ? target.quality.environmentSize : 0;
    const std::vector<ReflectionProbe*> probes = ReflectionProbe::Visible();
    if (size <= 0 || probes.empty()) return;
    ReflectionProbe* probe = probes.front();
    Environment& env = m_environment;
    const glm::vec3 half = glm::abs(probe->boxSize()) * 0.5f;
    // The box counts only if it has an extent on all three axes. It is read each frame, before the
    // reuse check, so moving it does not need a new cube.
    env.box = half.x > 0.0f && half.y > 0.0f && half.z > 0.0f;
    env.boxMin = probe->boxCentre() - half;
    env.boxMax = probe->boxCentre() + half;
    if (env.cube && env.probe == probe && env.revision == probe->revision() && env.size == size &&
        env.centre == probe->transform().position()) {
        m_environmentBound = true;
        return;
    }
    if (env.size != size) {
        // glTexStorage2D fixes the size of a texture for good, so a new size needs a new cube.
        if (env.cube) glDeleteTextures(1, &env.cube);
        if (env.depth) glDeleteRenderbuffers(1, &env.depth);
        glGenTextures(1, &env.cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, env.cube);
        // The full mip chain down to one pixel: a size of 128 has 8 levels.
        const int levels = 1 + static_cast<int>(std::floor(std::log2(static_cast<float>(size))));
        glTexStorage2D(GL_TEXTURE_CUBE_MAP, levels, GL_RGBA8, size, size);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &env.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, env.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (!env.framebuffer) glGenFramebuffers(1, &env.framebuffer);
        env.size = size;
    }
    // The meshes under the probe's parent: the room and the table, not the balls over them.
    const GameObject* parent = probe->transform().parent() ? probe->transform().parent()->gameObject() : nullptr;
    std::vector<DrawItem> items;
    for (MeshRenderer* mr : MeshRenderer::Visible()) {
        const Material* m = mr->material().get();
        if (!m || m->transparent()) continue;
        bool under = parent == nullptr;
        // Climbs the ancestors, starting at the renderer's own parent, so a renderer on the
        // probe's parent object itself does not count. Without a parent for the probe, all opaque
        // meshes are taken.
        for (const Transform* t = mr->transform().parent(); t && !under; t = t->parent())
            under = t->gameObject() == parent;
        if (!under) continue;
        GpuMesh* gpu = Upload(mr->mesh());
        if (!gpu) continue;
        items.push_back(DrawItem{mr, gpu, mr->material().get(), mr->transform().localToWorldMatrix(), 0.0f});
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, env.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, env.depth);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Faces are drawn from both sides, so the result does not depend on the winding these views
    // produce.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const glm::vec3 eye = probe->transform().position();
    // Six square views of 90 degrees meet edge to edge and cover all directions.
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.02f, 40.0f);
    // Direction and up vector per face in GL's order: +X, -X, +Y, -Y, +Z, -Z. The up vectors
    // follow the cube map convention; others would turn the faces against each other.
    const glm::vec3 looks[6][2] = {{{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                   {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, -1, 0}}};
    const int shadowCount = m_shadowCount;
    m_shadowCount = 0;
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, env.cube, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const glm::mat4 viewProj = proj * glm::lookAt(eye, eye + looks[face][0], looks[face][1]);
        // As a probe face this view binds no cube, so the shaders do not read the texture that is
        // being drawn.
        BeginLit(viewProj, eye, 1, 1);
        for (const DrawItem& item : items) DrawMesh(item);
        if (target.counters) ++target.counters->environmentFaces;
    }
    m_shadowCount = shadowCount;
    glBindTexture(GL_TEXTURE_CUBE_MAP, env.cube);
    // Only level 0 was drawn. The smaller levels are made from it once all six faces are finished.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(0, 0, target.width, target.height);
    // What the cube was made from is noted last, for the comparison in the next frame.
    env.probe = probe;
    env.revision = probe->revision();
    env.centre = eye;
    m_environmentBound = true;
}

// Makes or resizes the buffers of the still layer. False means that the driver refuses the
// combination, and the caller then draws straight to the target.
bool Gl3dPass::EnsureStillLayer(int width, int height) {
    StillLayer& l = m_layer;
    if (l.framebuffer && l.width == width && l.height == height) return true;
    if (!l.framebuffer) glGenFramebuffers(1, &l.framebuffer);
    if (!l.colour) glGenRenderbuffers(1, &l.colour);
    if (!l.depth) glGenRenderbuffers(1, &l.depth);
    // The formats of the 3D picture's own buffers, so one copy takes colour and depth.
    glBindRenderbuffer(GL_RENDERBUFFER, l.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, l.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, l.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, l.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, l.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // After a failure the size is stored as 0, which matches no real target, so the next call
    // tries again.
    l.width = complete ? width : 0;
    l.height = complete ? height : 0;
    // New storage holds no picture, so the key is cleared; DrawStillLayer's keys start at 2 and
    // cannot match it.
    l.key = 0;
    return complete;
}

// Keeps the surfaces that do not move in a layer of their own and copies it into the target, then
// adds the shadows that fall on them. On true the caller draws m_moving on top. On false the
// target is untouched and the caller draws all opaque items. It relies on BeginLit and on the
// sorted m_opaque.
bool Gl3dPass::DrawStillLayer(const glm::mat4& viewProj, const glm::ivec4& rect, const FrameTarget& target) {
    m_still.clear();
    m_moving.clear();
    // Casting shadows is the mark of a moving mesh. A mesh that does not cast but moves still
    // gives the right picture, only its changed matrix changes the key.
    for (const DrawItem& item : m_opaque) (item.renderer->castShadows() ? m_moving : m_still).push_back(item);
    Digest d;
    d.Add(viewProj);
    d.Add(m_litFrame.eye);
    d.Add(rect);
    d.Add(glm::ivec2(target.width, target.height));
    glm::vec4 clear(0.0f);
    // The layer is cleared with the colour currently set in GL, so that colour is part of the
    // picture it holds.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, glm::value_ptr(clear));
    d.Add(clear);
    d.Add(m_lightsDigest);
    // The features carry the quality choices, such as the detail of reflections, so another level
    // gets a fresh layer.
    d.Add(m_litFrame.features.Key());
    d.Add(m_environment.revision);
    d.Add(m_environment.cube);
    for (const DrawItem& item : m_still) {
        d.Add(item.renderer);
        d.Add(item.gpu);
        d.Add(item.gpu->revision);
        d.Add(item.model);
        d.Add(item.renderer->receiveShadows());
        AddMaterial(d, item.material);
    }
    const uint64_t key = d.value() > 1 ? d.value() : 2;
    // Kept baked light of the still surfaces stays while they are drawn from the layer.
    for (const DrawItem& item : m_still) {
        auto baked = m_baked.find(item.renderer);
        // BindBaked does not run for surfaces copied from the layer, so their light is marked as
        // used here, or Draw would drop it after 120 frames.
        if (baked != m_baked.end()) baked->second.frame = m_frame;
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (key != m_layer.key || m_layer.width != target.width || m_layer.height != target.height) {
        // What changes every frame (a turning camera) is drawn straight: a layer would not last.
        const bool steady = key == m_layer.lastKey;
        // For a new view the first frame notes the key and draws straight, the second finds it
        // again and fills the layer, and from the third on the layer is only copied.
        m_layer.lastKey = key;
        if (!steady || !EnsureStillLayer(target.width, target.height)) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, m_layer.framebuffer);
        // The clear has to cover the whole layer, not just the camera's rectangle.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // Without the shadows of what moves: they are drawn over it each frame.
        const int shadows = m_litFrame.features.shadowMaps;
        // Shadows are turned off for this stretch only. The view's own value comes back before
        // DrawShadowsOnStill reads it.
        m_litFrame.features.shadowMaps = 0;
        m_litKey = ~0u;
        for (const DrawItem& item : m_still) DrawMesh(item);
        m_litFrame.features.shadowMaps = shadows;
        m_litKey = ~0u;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        m_layer.key = key;
        if (target.counters) ++target.counters->stillLayers;
    }
    m_layer.lastKey = key;
    // A blit is cut by the scissor of the framebuffer it writes to, so the test is off for the
    // copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_layer.framebuffer);
    // Depth is copied with the colour, so the moving meshes drawn next are hidden behind still
    // surfaces. Depth can only be copied with nearest filtering, which loses nothing at equal
    // sizes.
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // Counts each frame that copies the layer, including the one that has just filled it.
    if (target.counters) ++target.counters->stillLayerReuses;
    DrawShadowsOnStill(viewProj, rect);
    return true;
}

// Draws the still receivers a second time with the shadow maps on, limited by the scissor to the
// places shadows can fall. It works because the depth test passes on equal depth: the same surface
// lands on the depth that was copied and replaces its unshadowed colour. Blending is off, so
// overlapping rectangles do no harm.
void Gl3dPass::DrawShadowsOnStill(const glm::mat4& viewProj, const glm::ivec4& rect) {
    if (m_litFrame.features.shadowMaps <= 0 || m_reaches.empty()) return;
    std::vector<std::pair<const DrawItem*, WorldBox>> receivers;
    for (const DrawItem& item : m_still) {
        if (!item.renderer->receiveShadows() || item.material->unlit()) continue;
        const glm::mat3 basis(item.model);
        WorldBox box{glm::vec3(item.model * glm::vec4(item.gpu->centre, 1.0f)), glm::vec3(0.0f)};
        for (int axis = 0; axis < 3; ++axis) box.halfAxes += glm::abs(basis[axis] * item.gpu->halfSize[axis]);
        receivers.push_back({&item, box});
    }
    constexpr float kMargin = 0.03f;  // the soft edge and the lift off the surface
    for (const Reach& reach : m_reaches) {
        const glm::vec3 from = reach.from - kMargin, to = reach.to + kMargin;
        // The reach on the picture; a corner behind the eye takes the whole view.
        glm::vec2 lo(1e9f), hi(-1e9f);
        bool behind = false;
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 p(c & 1 ? to.x : from.x, c & 2 ? to.y : from.y, c & 4 ? to.z : from.z);
            const glm::vec4 clip = viewProj * glm::vec4(p, 1.0f);
            // Dividing by a w at or below zero would give a false position, so such a reach takes
            // the camera's whole rectangle instead.
            if (clip.w <= 1e-4f) {
                behind = true;
                break;
            }
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        glm::ivec4 box = rect;
        if (!behind) {
            // From -1..1 to pixels, rounded outward with two pixels to spare: in a rectangle at 0
            // and 800 wide, lo.x = -0.5 gives 200 and then 198. The rectangle's edges are the
            // limit.
            const int x0 = std::max(rect.x, static_cast<int>(std::floor(rect.x + (lo.x * 0.5f + 0.5f) * rect.z)) - 2);
            const int y0 = std::max(rect.y, static_cast<int>(std::floor(rect.y + (lo.y * 0.5f + 0.5f) * rect.w)) - 2);
            const int x1 = std::min(rect.x + rect.z, static_cast<int>(std::ceil(rect.x + (hi.x * 0.5f + 0.5f) * rect.z)) + 2);
            const int y1 = std::min(rect.y + rect.w, static_cast<int>(std::ceil(rect.y + (hi.y * 0.5f + 0.5f) * rect.w)) + 2);
            // The reach lies outside the picture.
            if (x1 <= x0 || y1 <= y0) continue;
            box = glm::ivec4(x0, y0, x1 - x0, y1 - y0);
        }
        glScissor(box.x, box.y, box.z, box.w);
        for (const auto& [item, world] : receivers) {
            // Receivers whose world box does not touch the reach, margin included, cannot show its
            // shadows.
            if (glm::any(glm::lessThan(world.centre + world.halfAxes, from)) ||
                glm::any(glm::greaterThan(world.centre - world.halfAxes, to)))
                continue;
            DrawMesh(*item);
        }
    }
    // The later steps of DrawCamera count on the camera's own rectangle.
    glScissor(rect.x, rect.y, rect.z, rect.w);
}

// Blends the flat shadow quads over the opaque surfaces. It runs after them, as it needs their
// depth, and before the blended meshes. It binds its own program, so the caller must reset
// m_litKey afterwards.
void Gl3dPass::DrawShadows(const glm::mat4& viewProj, uint32_t mask, const FrameTarget& target) {
    const std::vector<ShadowQuad*> shadows = ShadowQuad::Visible();
    if (shadows.empty()) return;
    glUseProgram(m_shadow.id);
    glUniformMatrix4fv(m_shadow.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
    // The alpha factors of zero and one leave the target's alpha as it was; only the colour
    // darkens.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Lifted off the cloth in depth only, so the quads never flicker into it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glBindVertexArray(m_quadVao);
    for (ShadowQuad* s : shadows) {
        if (!OnLayer(*s, mask) || s->opacity() <= 0.0f || s->size() <= 0.0f) continue;
        // Drop shadows need the level's shadows; contact shadows are always there, only the
        // dark core under the ball where the shadow maps draw the rest.
        if (!s->contact() && !target.quality.shadows) continue;
        // Where shadow maps draw the real shadow, the contact quad shrinks to its core: a size of
        // 0.1 becomes 0.08. Without maps it keeps its full size.
        const bool core = s->contact() && m_shadowCount > 0;
        const glm::vec3 centre = s->transform().position();
        glUniform3fv(m_shadow.centre, 1, glm::value_ptr(centre));
        glUniform1f(m_shadow.size, s->size() * (core ? 0.8f : 1.0f));
        glUniform1f(m_shadow.core, core ? 1.0f : 0.0f);
        glUniform4f(m_shadow.colour, s->color().r, s->color().g, s->color().b, std::clamp(s->opacity(), 0.0f, 1.0f));
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    // Back to what DrawCamera set for opaque meshes; the blended meshes that follow rely on
    // culling being on.
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Turns all lines and trails the camera sees into triangles in one list and draws them with a
// single call. The triangles are built from the camera's position and direction, so they are made
// again for each camera.
void Gl3dPass::DrawRibbons(Camera& camera, const glm::mat4& viewProj, uint32_t mask) {
    m_ribbonVertices.clear();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    const bool ortho = camera.orthographic();
    for (LineRenderer* line : LineRenderer::Visible()) {
        // A ribbon needs at least two points to have a direction.
        if (!OnLayer(*line, mask) || line->positionCount() < 2) continue;
        // White leaves the line's own colours unchanged when there is no material.
        glm::vec4 tint(1.0f);
        if (line->material()) tint = line->material()->color();
        AppendRibbon(GradedPoints(line->WorldPositions(), line->startWidth(), line->endWidth(),
                                  line->startColor() * tint, line->endColor() * tint),
                     eye, forward, ortho, line->loop(), m_ribbonVertices);
    }
    for (TrailRenderer* trail : TrailRenderer::Visible()) {
        if (!OnLayer(*trail, mask) || trail->positionCount() < 2) continue;
        // The newest point carries the start width and colour: walk from it back to the oldest.
        std::vector<glm::vec3> pts;
        pts.reserve(trail->points().size());
        for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it) pts.push_back(it->position);
        glm::vec4 tint(1.0f);
        if (trail->material()) tint = trail->material()->color();
        AppendRibbon(GradedPoints(pts, trail->startWidth(), trail->endWidth(), trail->startColor() * tint,
                                  trail->endColor() * tint),
                     eye, forward, ortho, false, m_ribbonVertices);
    }
    if (m_ribbonVertices.empty()) return;
    glUseProgram(m_ribbon.id);
    glUniformMatrix4fv(m_ribbon.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(m_ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ribbonVbo);
    const size_t bytes = m_ribbonVertices.size() * sizeof(RibbonVertex);
    if (bytes > m_ribbonCapacity) {
        // Grows to at least twice the old size, so a trail that lengthens a little each frame does
        // not reallocate each time. With 1000 bytes held and 1200 needed it takes 2000.
        m_ribbonCapacity = std::max(bytes, m_ribbonCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ribbonCapacity), nullptr, GL_STREAM_DRAW);
    }
    // Only the part in use is written, and the draw call below reads no further than that.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_ribbonVertices.data());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Ribbons test depth but do not write it, so crossing ribbons blend instead of cutting each
    // other. Culling is off because they may turn either side to the camera.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ribbonVertices.size()));
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace Korvu::Engine::Sdl
