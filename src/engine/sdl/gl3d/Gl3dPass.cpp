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

// A dim room: what the lamps do not reach is lit by this, neutral from above, a little green
// from below (the cloth under the balls).
constexpr glm::vec3 kAmbientSky{0.07f, 0.068f, 0.066f};
constexpr glm::vec3 kAmbientGround{0.05f, 0.075f, 0.05f};

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

bool OnLayer(const Behaviour& b, uint32_t mask) {
    const int layer = b.gameObject()->layer();
    return (mask >> layer) & 1u;
}

// Mesa's llvmpipe and softpipe, SwiftShader and the like: pixels shaded on the CPU.
bool SoftwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    std::string name(renderer);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

Gl3dPass::Gl3dPass(GlTextures& textures, bool gles) : m_textures(textures), m_gles(gles) {}

Gl3dPass::~Gl3dPass() {
    // The window may have closed its context already; then the driver has freed everything.
    if (SDL_GL_GetCurrentContext()) FreeResources();
}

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
    if (m_environment.cube) glDeleteTextures(1, &m_environment.cube);
    if (m_environment.framebuffer) glDeleteFramebuffers(1, &m_environment.framebuffer);
    if (m_environment.depth) glDeleteRenderbuffers(1, &m_environment.depth);
    m_environment = {};
    if (m_depth.id) glDeleteProgram(m_depth.id);
    m_depth = {};
    for (LitProgram& v : m_variants) {
        if (v.id) glDeleteProgram(v.id);
        v = {};
    }
    if (m_shadow.id) glDeleteProgram(m_shadow.id);
    if (m_ribbon.id) glDeleteProgram(m_ribbon.id);
    if (m_sampler) glDeleteSamplers(1, &m_sampler);
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_ribbonVao) glDeleteVertexArrays(1, &m_ribbonVao);
    if (m_ribbonVbo) glDeleteBuffers(1, &m_ribbonVbo);
    m_lit = {};
    m_variant = -1;
    m_shadow = {};
    m_ribbon = {};
    m_sampler = m_quadVao = m_quadVbo = m_ribbonVao = m_ribbonVbo = 0;
    m_ribbonCapacity = 0;
    m_ready = false;
}

bool Gl3dPass::EnsureResources() {
    if (m_ready) return true;
    if (m_failed) return false;
    std::string error;
    m_variants[0].id = Gl3dShaders::BuildProgram(Gl3dShaders::kLitVertex, Gl3dShaders::kLitFragment, m_gles, error);
    const std::string bakedFragment = std::string("#define KORVU_BAKED 1\n") + Gl3dShaders::kLitFragment;
    if (m_variants[0].id)
        m_variants[1].id = Gl3dShaders::BuildProgram(Gl3dShaders::kLitVertex, bakedFragment.c_str(), m_gles, error);
    if (m_variants[1].id)
        m_shadow.id =
            Gl3dShaders::BuildProgram(Gl3dShaders::kShadowVertex, Gl3dShaders::kShadowFragment, m_gles, error);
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
    for (LitProgram& l : m_variants) {
        l.model = loc(l.id, "uModel");
        l.normalMatrix = loc(l.id, "uNormalMatrix");
        l.viewProj = loc(l.id, "uViewProj");
        l.cameraPos = loc(l.id, "uCameraPos");
        l.colour = loc(l.id, "uColour");
        l.texture = loc(l.id, "uTexture");
        l.hasTexture = loc(l.id, "uHasTexture");
        l.textureST = loc(l.id, "uTextureST");
        l.smoothness = loc(l.id, "uSmoothness");
        l.metallic = loc(l.id, "uMetallic");
        l.emission = loc(l.id, "uEmission");
        l.unlit = loc(l.id, "uUnlit");
        l.ambientSky = loc(l.id, "uAmbientSky");
        l.ambientGround = loc(l.id, "uAmbientGround");
        l.lightCount = loc(l.id, "uLightCount");
        l.lightPos = loc(l.id, "uLightPos");
        l.lightDir = loc(l.id, "uLightDir");
        l.lightColour = loc(l.id, "uLightColour");
        l.lightCone = loc(l.id, "uLightCone");
        l.reflection = loc(l.id, "uReflection");
        l.clearCoat = loc(l.id, "uClearCoat");
        l.sheen = loc(l.id, "uSheen");
        l.output = loc(l.id, "uOutput");
        l.environment = loc(l.id, "uEnvironment");
        l.hasEnvironment = loc(l.id, "uHasEnvironment");
        l.environmentLod = loc(l.id, "uEnvironmentLod");
        l.shadowCount = loc(l.id, "uShadowCount");
        l.shadowTaps = loc(l.id, "uShadowTaps");
        l.receiveShadows = loc(l.id, "uReceiveShadows");
        l.shadowMatrix = loc(l.id, "uShadowMatrix");
        l.shadowColour = loc(l.id, "uShadowColour");
        l.shadowMap0 = loc(l.id, "uShadowMap0");
        l.shadowMap1 = loc(l.id, "uShadowMap1");
        l.shadowTexel = loc(l.id, "uShadowTexel");
        // Texture units: 0 the surface, 1 the room probe, 2 and 3 the shadow maps.
        glUseProgram(l.id);
        glUniform1i(l.texture, 0);
        glUniform1i(l.environment, 1);
        glUniform1i(l.shadowMap0, 2);
        glUniform1i(l.shadowMap1, 3);
        glUseProgram(0);
    }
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
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!SoftwareRasteriser() && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat maxAniso = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        glSamplerParameterf(m_sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, maxAniso));
    }

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadVbo);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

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
    glVertexAttrib2f(4, 0.0f, 0.0f);
    m_ready = true;
    return true;
}

Gl3dPass::GpuMesh* Gl3dPass::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    GpuMesh& g = m_meshes[mesh.get()];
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
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
    }
    // Indices past the vertices would read outside the buffer: such triangles are dropped.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    g.indexCount = static_cast<int>(indices.size());
    const Bounds bounds = mesh->bounds();
    g.centre = bounds.center();
    g.radius = glm::length(bounds.size()) * 0.5f;
    g.halfSize = bounds.size() * 0.5f;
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

void AddMaterial(Digest& d, const Material* m) {
    d.Add(m);
    if (!m) return;
    d.Add(m->color());
    d.Add(m->smoothness());
    d.Add(m->metallic());
    d.Add(m->emission());
    d.Add(m->mainTextureScaleOffset);
    d.Add(static_cast<int>(m->transparent()) | static_cast<int>(m->unlit()) << 1);
    for (const auto& [slot, ref] : m->textures()) {
        d.Add(ref.image.get());
        if (ref.image) d.Add(ref.image->revision);
        d.Add(ref.name.data(), ref.name.size());
    }
}

void AddPoints(Digest& d, const std::vector<glm::vec3>& points) {
    d.Add(points.size());
    if (!points.empty()) d.Add(points.data(), points.size() * sizeof(glm::vec3));
}

}  // namespace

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
    }
    return d.value() > 1 ? d.value() : 2;
}

void Gl3dPass::Draw(const FrameTarget& target) {
    if (target.width <= 0 || target.height <= 0 || !EnsureResources()) return;
    CollectMeshes();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // A camera that clears the whole screen hides every camera drawn before it (the top view over
    // the player's camera): start there. It clears for itself unless it is the very first.
    size_t start = 0;
    for (size_t i = cameras.size(); i-- > 1;) {
        const CameraClear clear = cameras[i]->clearFlags();
        if (cameras[i]->rect() == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) &&
            (clear == CameraClear::SolidColor || clear == CameraClear::Skybox)) {
            start = i;
            break;
        }
    }
    ++m_frame;
    GatherLights();
    RenderShadowMaps(target);
    m_lightsDigest = LightsDigest();  // with the lamps' shadow maps: baked light keeps them apart
    UpdateEnvironment(target);
    for (size_t i = start; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, target);
    // Baked light of renderers no longer drawn.
    for (auto it = m_baked.begin(); it != m_baked.end();) {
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
    glBindSampler(0, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, target.width, target.height);
}

void Gl3dPass::DrawCamera(Camera& camera, bool first, const FrameTarget& target) {
    // The camera's rectangle is in window pixels; the target may be drawn at a reduced size.
    const glm::vec4 r = camera.pixelRect() * target.pixelScale;
    const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    const int w = static_cast<int>(std::ceil(r.z)), h = static_cast<int>(std::ceil(r.w));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    // The renderer cleared the whole screen with the first camera's colour.
    const CameraClear flags = camera.clearFlags();
    if (!first && (flags == CameraClear::SolidColor || flags == CameraClear::Skybox)) {
        const glm::vec4 c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!first && flags == CameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const glm::mat4 viewProj = camera.viewProjectionMatrix();
    const glm::vec3 eye = camera.transform().position();
    const uint32_t mask = camera.cullingMask();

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
        item.distance = glm::length(centre - eye);
        (material->transparent() ? m_transparent : m_opaque).push_back(item);
    }
    // Opaque near to far, so hidden fragments fail the depth test early; blended far to near.
    std::stable_sort(m_opaque.begin(), m_opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::stable_sort(m_transparent.begin(), m_transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera's view matrix mirrors (see engine/Camera.h)
    glDisable(GL_BLEND);

    BeginLit(viewProj, eye, std::clamp(target.quality.reflectionDetail, 0, 2), 0);
    for (const DrawItem& item : m_opaque) DrawMesh(item);

    DrawShadows(viewProj, mask, target);
    m_variant = -1;

    if (!m_transparent.empty()) {
        m_variant = -1;
        UseVariant(0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : m_transparent) DrawMesh(item);
        glDepthMask(GL_TRUE);
    }
    DrawRibbons(camera, viewProj, mask);
}

void Gl3dPass::UseVariant(int variant) {
    if (variant == m_variant) return;
    m_variant = variant;
    m_lit = m_variants[variant];
    glUseProgram(m_lit.id);
    m_boundLights = ~0u;
}

void Gl3dPass::BeginLit(const glm::mat4& viewProj, const glm::vec3& eye, int reflection, int output) {
    // A probe's own picture mirrors nothing and has no shadows.
    const bool env = output == 0 && m_environmentBound;
    const float lod = env ? std::floor(std::log2(static_cast<float>(std::max(1, m_environment.size)))) : 0.0f;
    const int shadows = output == 0 ? m_shadowCount : 0;
    const glm::vec3 ground = kAmbientGround + m_bounce;
    glm::mat4 matrices[kMaxShadowMaps];
    glm::vec3 colours[kMaxShadowMaps];
    glm::vec2 texel(0.0f);
    for (int k = 0; k < kMaxShadowMaps; ++k) {
        matrices[k] = m_shadowMaps[k].matrix;
        const int li = m_shadowMaps[k].light;
        colours[k] = li >= 0 && li < static_cast<int>(m_lights.size()) ? glm::vec3(m_lights[li].colour) : glm::vec3(0.0f);
        texel[k] = m_shadowMaps[k].size > 0 ? 1.0f / static_cast<float>(m_shadowMaps[k].size) : 0.0f;
    }
    for (int variant : {1, 0}) {
        m_variant = -1;  // another program may be bound since
        UseVariant(variant);
        glUniformMatrix4fv(m_lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(m_lit.cameraPos, 1, glm::value_ptr(eye));
        glUniform3fv(m_lit.ambientSky, 1, glm::value_ptr(kAmbientSky));
        glUniform3fv(m_lit.ambientGround, 1, glm::value_ptr(ground));
        glUniform1i(m_lit.reflection, reflection);
        glUniform1i(m_lit.output, output);
        glUniform1i(m_lit.hasEnvironment, env ? 1 : 0);
        glUniform1f(m_lit.environmentLod, lod);
        glUniform1i(m_lit.shadowCount, shadows);
        glUniform1i(m_lit.shadowTaps, m_shadowTaps);
        glUniformMatrix4fv(m_lit.shadowMatrix, kMaxShadowMaps, GL_FALSE, glm::value_ptr(matrices[0]));
        glUniform3fv(m_lit.shadowColour, kMaxShadowMaps, glm::value_ptr(colours[0]));
        glUniform2fv(m_lit.shadowTexel, 1, glm::value_ptr(texel));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, env ? m_environment.cube : 0);
    for (int k = 0; k < kMaxShadowMaps; ++k) {
        glActiveTexture(GL_TEXTURE2 + k);
        glBindTexture(GL_TEXTURE_2D, k < shadows ? m_shadowMaps[k].texture : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m_sampler);
    m_boundLights = ~0u;
}

void Gl3dPass::GatherLights() {
    m_lights.clear();
    m_boundLights = ~0u;
    for (Light* light : Light::Visible()) {
        if (m_lights.size() == kMaxLights) break;
        const float type = light->type() == LightType::Directional ? 0.0f : light->type() == LightType::Point ? 1.0f : 2.0f;
        SceneLight l;
        l.pos = glm::vec4(light->transform().position(), type);
        l.dir = glm::vec4(light->direction(), light->range());
        l.colour = glm::vec4(light->color() * light->intensity(), 0.0f);
        const float half = glm::radians(std::clamp(light->spotAngle(), 1.0f, 179.0f) * 0.5f);
        // The cone fades over most of its width: a pool of light brightest under the lamp.
        l.cone = glm::vec4(std::cos(half), std::cos(half * 0.3f), 0.0f, 0.0f);
        if (type > 1.5f) l.cosHalf = std::cos(half);
        l.castsShadows = type > 1.5f && light->castsShadows();
        m_lights.push_back(l);
    }
    if (m_lights.empty()) {
        // A scene without lights is still readable: a soft light from above and behind the viewer.
        SceneLight l;
        l.pos = glm::vec4(0.0f);
        l.dir = glm::vec4(glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f)), 0.0f);
        l.colour = glm::vec4(0.9f);
        l.cone = glm::vec4(0.0f);
        m_lights.push_back(l);
    }
    // Light that lamps over the table throw back up from the green cloth under them: the lower
    // halves of the balls and the cushions' faces are never flat black.
    m_bounce = glm::vec3(0.0f);
    for (const SceneLight& l : m_lights) {
        if (l.pos.w < 1.5f || l.dir.y > -0.7f) continue;
        const float h = std::max(0.3f, l.pos.y);
        m_bounce += glm::vec3(l.colour) * (0.018f / (1.0f + h * h));
    }
    m_bounce *= glm::vec3(0.75f, 0.85f, 0.75f);
}

namespace {

// Whether a point or spot light can add anything inside the sphere: the shader's light is zero
// from its range on, and outside a spot's outer cone.
// A mesh's bounds in the world: the centre and, per world axis, how far the box reaches from it.
struct WorldBox {
    glm::vec3 centre;
    glm::vec3 halfAxes;
};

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
        const float ahead = glm::dot(box.centre - glm::vec3(pos), glm::vec3(dir));
        const float reach = glm::dot(box.halfAxes, glm::abs(glm::vec3(dir)));
        if (ahead + reach <= 0.0f) return false;
    }
    if (dist <= radius) return true;
    // Sphere against cone: the angle to the centre less the angle the sphere takes up.
    const float cosToCentre = glm::dot(d, glm::vec3(dir)) / dist;
    const float sinToCentre = std::sqrt(std::max(0.0f, 1.0f - cosToCentre * cosToCentre));
    const float sinSphere = radius / dist;
    const float cosSphere = std::sqrt(std::max(0.0f, 1.0f - sinSphere * sinSphere));
    // cos(toCentre - sphere) > cos(half): the sphere pokes into the cone.
    const float cosNearest = cosToCentre * cosSphere + sinToCentre * sinSphere;
    return cosNearest > cosHalf || cosToCentre >= cosSphere;
}

}  // namespace

void Gl3dPass::SetLights(const DrawItem& item) {
    const glm::mat3 basis(item.model);
    const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
    const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.gpu->centre, 1.0f));
    // A little slack for the rounding between this test and the shader's.
    const float radius = item.gpu->radius * scale * 1.001f + 1e-3f;
    WorldBox box{centre, glm::vec3(0.0f)};
    for (int axis = 0; axis < 3; ++axis) box.halfAxes += glm::abs(basis[axis] * item.gpu->halfSize[axis]);
    box.halfAxes = box.halfAxes * 1.001f + glm::vec3(1e-3f);
    uint32_t used = 0;
    for (size_t i = 0; i < m_lights.size(); ++i) {
        const SceneLight& l = m_lights[i];
        if (Reaches(l.pos, l.dir, l.cosHalf, box, centre, radius)) used |= 1u << i;
    }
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
    glUniform1i(m_lit.lightCount, count);
    if (count == 0) return;
    glUniform4fv(m_lit.lightPos, count, glm::value_ptr(pos[0]));
    glUniform4fv(m_lit.lightDir, count, glm::value_ptr(dir[0]));
    glUniform4fv(m_lit.lightColour, count, glm::value_ptr(colour[0]));
    glUniform4fv(m_lit.lightCone, count, glm::value_ptr(cone[0]));
}

void Gl3dPass::DrawMesh(const DrawItem& item) {
    const Material& m = *item.material;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    // A mirroring transform turns the winding round.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    if (mirrored) glFrontFace(GL_CCW);
    const bool baked = m.bakedLighting() && !m.unlit();
    UseVariant(baked ? 1 : 0);
    if (!m.unlit() && !baked) SetLights(item);
    glUniformMatrix4fv(m_lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(m_lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(m_lit.colour, 1, glm::value_ptr(m.color()));
    glUniform1f(m_lit.smoothness, std::clamp(m.smoothness(), 0.0f, 1.0f));
    glUniform1f(m_lit.metallic, std::clamp(m.metallic(), 0.0f, 1.0f));
    glUniform1f(m_lit.clearCoat, std::clamp(m.clearCoat(), 0.0f, 1.0f));
    glUniform1f(m_lit.sheen, std::clamp(m.sheen(), 0.0f, 1.0f));
    glUniform3fv(m_lit.emission, 1, glm::value_ptr(m.emission()));
    glUniform1i(m_lit.unlit, m.unlit() ? 1 : 0);
    glUniform1i(m_lit.receiveShadows, item.renderer->receiveShadows() ? 1 : 0);
    GlTexture texture;
    if (const TextureRef* ref = m.mainTexture()) texture = m_textures.Get(*ref);
    glUniform1i(m_lit.hasTexture, texture ? 1 : 0);
    glUniform4fv(m_lit.textureST, 1, glm::value_ptr(m.mainTextureScaleOffset));
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glBindVertexArray(item.gpu->vao);
    if (baked) BindBaked(item);
    glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    if (baked) {
        glDisableVertexAttribArray(3);
        glDisableVertexAttribArray(4);
    }
    if (mirrored) glFrontFace(GL_CW);
}

namespace {

// What the shader's lamp term gives a matte surface at `p` facing `n`, before the colour.
float Irradiance(const glm::vec4& pos, const glm::vec4& dir, const glm::vec4& cone, const glm::vec3& p,
                 const glm::vec3& n) {
    glm::vec3 l;
    float att = 1.0f;
    if (pos.w < 0.5f) {
        l = -glm::vec3(dir);
    } else {
        const glm::vec3 d = glm::vec3(pos) - p;
        const float dist2 = glm::dot(d, d);
        l = d / std::sqrt(std::max(dist2, 1e-8f));
        const float range = std::max(dir.w, 1e-3f);
        const float q = dist2 / (range * range);
        const float fade = std::clamp(1.0f - q * q, 0.0f, 1.0f);
        att = fade * fade / (1.0f + dist2);
        if (pos.w > 1.5f) {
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
    }
    return d.value();
}

void Gl3dPass::BindBaked(const DrawItem& item) {
    const Mesh* mesh = item.gpu->mesh.lock().get();
    if (!mesh) return;
    Digest d;
    d.Add(m_lightsDigest);
    d.Add(mesh);
    d.Add(mesh->revision());
    d.Add(item.model);
    BakedLight& b = m_baked[item.renderer];
    b.frame = m_frame;
    if (!b.vbo) glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    if (b.digest != d.value()) {
        // Per vertex: the light of the lamps without shadow maps (rgb) and, apart, of each lamp
        // with one, so its shadows can still take it away per pixel.
        b.digest = d.value();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const size_t n = mesh->positions.size();
        std::vector<float> data(n * 5, 0.0f);
        for (size_t v = 0; v < n; ++v) {
            const glm::vec3 p = glm::vec3(item.model * glm::vec4(mesh->positions[v], 1.0f));
            glm::vec3 nrm = v < mesh->normals.size() ? mesh->normals[v] : glm::vec3(0.0f, 1.0f, 0.0f);
            nrm = normalMatrix * nrm;
            const float len = glm::length(nrm);
            nrm = len > 1e-9f ? nrm / len : glm::vec3(0.0f, 1.0f, 0.0f);
            glm::vec3 rgb(0.0f);
            glm::vec2 shadowed(0.0f);
            for (const SceneLight& l : m_lights) {
                const float e = Irradiance(l.pos, l.dir, l.cone, p, nrm);
                if (e <= 0.0f) continue;
                const int slot = static_cast<int>(l.cone.z + 0.5f) - 1;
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
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Gl3dPass::RenderShadowMaps(const FrameTarget& target) {
    m_shadowCount = 0;
    for (ShadowMap& map : m_shadowMaps) map.light = -1;
    const int size = target.quality.shadows ? target.quality.shadowMapSize : 0;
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
        if (!m || m->transparent() || m->unlit() || m->bakedLighting()) continue;
        GpuMesh* gpu = Upload(mr->mesh());
        if (!gpu) continue;
        casters.push_back({gpu, mr->transform().localToWorldMatrix()});
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 local = gpu->centre + gpu->halfSize * glm::vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
            corners.push_back(glm::vec3(casters.back().model * glm::vec4(local, 1.0f)));
        }
    }
    if (casters.empty()) return;
    float floorY = corners[0].y;
    for (const glm::vec3& c : corners) floorY = std::min(floorY, c.y);
    floorY -= 0.01f;
    const int lamps = std::clamp(target.quality.shadowLamps, 0, kMaxShadowMaps);
    for (size_t li = 0; li < m_lights.size() && m_shadowCount < lamps; ++li) {
        SceneLight& l = m_lights[li];
        if (!l.castsShadows) continue;
        const glm::vec3 eye(l.pos);
        const glm::vec3 dir = glm::normalize(glm::vec3(l.dir));
        const glm::vec3 up = std::abs(dir.y) > 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::mat4 view = glm::lookAt(eye, eye + dir, up);
        // Fit the frustum round the casters and where their shadows fall on the floor under them.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, nearest = 1e9f, farthest = 0.0f;
        bool any = false;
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
        for (const glm::vec3& c : corners) {
            include(c);
            if (c.y < eye.y - 0.01f) include(eye + (c - eye) * ((floorY - eye.y) / (c.y - eye.y)));
        }
        if (!any) continue;
        const float limit = 3.0f;  // about 143 degrees across at most
        x0 = std::max(x0, -limit);
        y0 = std::max(y0, -limit);
        x1 = std::min(x1, limit);
        y1 = std::min(y1, limit);
        const float n = std::max(0.02f, nearest * 0.8f), f = farthest * 1.1f + 0.05f;
        const glm::mat4 proj = glm::frustum(x0 * n, x1 * n, y0 * n, y1 * n, n, f);
        ShadowMap& map = m_shadowMaps[m_shadowCount];
        GLint previous = 0;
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
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindTexture(GL_TEXTURE_2D, 0);
            if (!map.framebuffer) glGenFramebuffers(1, &map.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            map.size = size;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(m_depth.id);
        map.matrix = proj * view;
        glUniformMatrix4fv(m_depth.viewProj, 1, GL_FALSE, glm::value_ptr(map.matrix));
        for (const Caster& c : casters) {
            glUniformMatrix4fv(m_depth.model, 1, GL_FALSE, glm::value_ptr(c.model));
            glBindVertexArray(c.gpu->vao);
            glDrawElements(GL_TRIANGLES, c.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        map.light = static_cast<int>(li);
        l.cone.z = static_cast<float>(m_shadowCount + 1);
        ++m_shadowCount;
        if (target.counters) ++target.counters->shadowMapPasses;
    }
    glBindVertexArray(0);
    glViewport(0, 0, target.width, target.height);
}

void Gl3dPass::UpdateEnvironment(const FrameTarget& target) {
    m_environmentBound = false;
    const int size = target.quality.reflectionDetail > 0 ? target.quality.environmentSize : 0;
    const std::vector<ReflectionProbe*> probes = ReflectionProbe::Visible();
    if (size <= 0 || probes.empty()) return;
    ReflectionProbe* probe = probes.front();
    Environment& env = m_environment;
    if (env.cube && env.probe == probe && env.revision == probe->revision() && env.size == size) {
        m_environmentBound = true;
        return;
    }
    if (env.size != size) {
        if (env.cube) glDeleteTextures(1, &env.cube);
        if (env.depth) glDeleteRenderbuffers(1, &env.depth);
        glGenTextures(1, &env.cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, env.cube);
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
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const glm::vec3 eye = probe->transform().position();
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.02f, 40.0f);
    const glm::vec3 looks[6][2] = {{{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                   {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, -1, 0}}};
    const int shadowCount = m_shadowCount;
    m_shadowCount = 0;
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, env.cube, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const glm::mat4 viewProj = proj * glm::lookAt(eye, eye + looks[face][0], looks[face][1]);
        BeginLit(viewProj, eye, 1, 1);
        for (const DrawItem& item : items) DrawMesh(item);
        if (target.counters) ++target.counters->environmentFaces;
    }
    m_shadowCount = shadowCount;
    glBindTexture(GL_TEXTURE_CUBE_MAP, env.cube);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(0, 0, target.width, target.height);
    env.probe = probe;
    env.revision = probe->revision();
    m_environmentBound = true;
}

void Gl3dPass::DrawShadows(const glm::mat4& viewProj, uint32_t mask, const FrameTarget& target) {
    const std::vector<ShadowQuad*> shadows = ShadowQuad::Visible();
    if (shadows.empty()) return;
    glUseProgram(m_shadow.id);
    glUniformMatrix4fv(m_shadow.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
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
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void Gl3dPass::DrawRibbons(Camera& camera, const glm::mat4& viewProj, uint32_t mask) {
    m_ribbonVertices.clear();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    const bool ortho = camera.orthographic();
    for (LineRenderer* line : LineRenderer::Visible()) {
        if (!OnLayer(*line, mask) || line->positionCount() < 2) continue;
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
        m_ribbonCapacity = std::max(bytes, m_ribbonCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ribbonCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_ribbonVertices.data());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ribbonVertices.size()));
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace Korvu::Engine::Sdl
