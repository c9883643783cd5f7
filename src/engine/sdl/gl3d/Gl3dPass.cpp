#include "engine/sdl/gl3d/Gl3dPass.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderers.h"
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
    if (m_lit.id) glDeleteProgram(m_lit.id);
    if (m_shadow.id) glDeleteProgram(m_shadow.id);
    if (m_ribbon.id) glDeleteProgram(m_ribbon.id);
    if (m_sampler) glDeleteSamplers(1, &m_sampler);
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_ribbonVao) glDeleteVertexArrays(1, &m_ribbonVao);
    if (m_ribbonVbo) glDeleteBuffers(1, &m_ribbonVbo);
    m_lit = {};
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
    m_lit.id = Gl3dShaders::BuildProgram(Gl3dShaders::kLitVertex, Gl3dShaders::kLitFragment, m_gles, error);
    if (m_lit.id)
        m_shadow.id =
            Gl3dShaders::BuildProgram(Gl3dShaders::kShadowVertex, Gl3dShaders::kShadowFragment, m_gles, error);
    if (m_shadow.id)
        m_ribbon.id =
            Gl3dShaders::BuildProgram(Gl3dShaders::kRibbonVertex, Gl3dShaders::kRibbonFragment, m_gles, error);
    if (!m_ribbon.id) {
        m_error = "3D shaders cannot be built: " + error;
        Debug::LogError(m_error);
        FreeResources();
        m_failed = true;
        return false;
    }
    auto loc = [](uint32_t p, const char* name) { return glGetUniformLocation(p, name); };
    LitProgram& l = m_lit;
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
    m_shadow.viewProj = loc(m_shadow.id, "uViewProj");
    m_shadow.centre = loc(m_shadow.id, "uCentre");
    m_shadow.size = loc(m_shadow.id, "uSize");
    m_shadow.colour = loc(m_shadow.id, "uColour");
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
    for (size_t i = start; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, target);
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

    glUseProgram(m_lit.id);
    glUniformMatrix4fv(m_lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(m_lit.cameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(m_lit.ambientSky, 1, glm::value_ptr(kAmbientSky));
    glUniform3fv(m_lit.ambientGround, 1, glm::value_ptr(kAmbientGround));
    glUniform1i(m_lit.texture, 0);
    glUniform1i(m_lit.reflection, std::clamp(target.quality.reflectionDetail, 0, 2));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m_sampler);
    GatherLights();
    for (const DrawItem& item : m_opaque) DrawMesh(item);

    if (target.quality.shadows) DrawShadows(viewProj, mask);

    if (!m_transparent.empty()) {
        glUseProgram(m_lit.id);
        m_boundLights = ~0u;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : m_transparent) DrawMesh(item);
        glDepthMask(GL_TRUE);
    }
    DrawRibbons(camera, viewProj, mask);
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
        // The cone fades over its outer third.
        l.cone = glm::vec4(std::cos(half), std::cos(half * 0.66f), 0.0f, 0.0f);
        if (type > 1.5f) l.cosHalf = std::cos(half);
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
    if (!m.unlit()) SetLights(item);
    glUniformMatrix4fv(m_lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(m_lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(m_lit.colour, 1, glm::value_ptr(m.color()));
    glUniform1f(m_lit.smoothness, std::clamp(m.smoothness(), 0.0f, 1.0f));
    glUniform1f(m_lit.metallic, std::clamp(m.metallic(), 0.0f, 1.0f));
    glUniform3fv(m_lit.emission, 1, glm::value_ptr(m.emission()));
    glUniform1i(m_lit.unlit, m.unlit() ? 1 : 0);
    GlTexture texture;
    if (const TextureRef* ref = m.mainTexture()) texture = m_textures.Get(*ref);
    glUniform1i(m_lit.hasTexture, texture ? 1 : 0);
    glUniform4fv(m_lit.textureST, 1, glm::value_ptr(m.mainTextureScaleOffset));
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glBindVertexArray(item.gpu->vao);
    glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(GL_CW);
}

void Gl3dPass::DrawShadows(const glm::mat4& viewProj, uint32_t mask) {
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
        const glm::vec3 centre = s->transform().position();
        glUniform3fv(m_shadow.centre, 1, glm::value_ptr(centre));
        glUniform1f(m_shadow.size, s->size());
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
