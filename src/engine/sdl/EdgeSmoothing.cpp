/*
 * Softens jagged edges by redrawing a finished picture through a shader that blends along steps in
 * brightness. Apply builds the program on first use and draws one triangle into whatever
 * framebuffer is bound. Release frees the GL objects and must run before destruction, with the
 * context current, since the destructor frees nothing.
 */
#include "engine/sdl/EdgeSmoothing.h"

#include <epoxy/gl.h>

#include "engine/Log.h"
#include "engine/sdl/gl3d/Gl3dShaders.h"

namespace Korvu::Engine::Sdl {

// Vertex ids 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), so vUv runs 0 to 1 across the visible
// part and no vertex buffer is needed.
const char* const EdgeSmoothing::kVertex = R"(
out vec2 vUv;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With dark left corners (0) and bright right ones (1), dir starts as (0,-2), along the vertical
// edge; reduce is 0.0625, so scaling gives -32, clamped to -8 pixels. The outer taps of b then lie
// 4 pixels away. If b's brightness leaves the local lo..hi range, they reached across another
// feature and the narrower a is used.
const char* const EdgeSmoothing::kFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
uniform sampler2D uPicture;
uniform vec2 uTexel;  // one pixel in texture units
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uPicture, vUv).rgb;
    vec3 nw = texture(uPicture, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 ne = texture(uPicture, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    vec3 sw = texture(uPicture, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 se = texture(uPicture, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    float lm = luma(m), lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    // Flat areas, and the cores of bright thin lines and highlights (the aim line), stay as they are.
    if (hi - lo < max(0.04, hi * 0.125) || lm > 0.85) {
        fragColour = vec4(m, 1.0);
        return;
    }
    // Across the steepest step: blend along the edge, further the straighter it runs.
    vec2 dir = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uPicture, vUv - dir * (1.0 / 6.0)).rgb + texture(uPicture, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uPicture, vUv - dir * 0.5).rgb + texture(uPicture, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    // Part of the pixel's own colour stays.
    fragColour = vec4(mix(m, (lb < lo || lb > hi) ? a : b, 0.6), 1.0);
}
)";

EdgeSmoothing::~EdgeSmoothing() = default;  // the owner releases while its context is current

void EdgeSmoothing::Release() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    // Zeroed names make the next Apply build again, and clearing m_failed allows a retry after a
    // failed build.
    m_program = m_vao = 0;
    m_failed = false;
}

bool EdgeSmoothing::Apply(uint32_t picture, int width, int height, bool gles) {
    if (m_failed || !picture || width <= 0 || height <= 0) return false;
    if (!m_program) {
        m_program = Gl3dShaders::BuildProgram(kVertex, kFragment, gles, m_error);
        if (!m_program) {
            m_error = "the edge smoothing cannot be built: " + m_error;
            Debug::LogError(m_error);
            // Remembered so that later calls return at once instead of compiling and logging
            // again.
            m_failed = true;
            return false;
        }
        m_texel = glGetUniformLocation(m_program, "uTexel");
        glUseProgram(m_program);
        // The texture unit is stored in the program, so setting it once is enough; uTexel follows
        // the size on each call.
        glUniform1i(glGetUniformLocation(m_program, "uPicture"), 0);
        glGenVertexArrays(1, &m_vao);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(m_program);
    glUniform2f(m_texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    // A sampler object left on unit 0 would override the picture's own filtering.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    return true;
}

}  // namespace Korvu::Engine::Sdl
