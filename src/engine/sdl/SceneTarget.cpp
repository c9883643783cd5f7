/*
 * Keeps the framebuffers of the 3D picture between frames and rebuilds them when the size or the
 * clamped sample count differs from the last successful Bind. Bind selects the drawing
 * framebuffer, Resolve copies multisampled pixels into a texture, BindFiltered offers another
 * texture of the same size, and Present blits one of these to the window. Bind has to succeed
 * first, since the sizes the others use are recorded there. The GL context must be current for the
 * GL calls, Release included, because the destructor frees nothing.
 */
#include "engine/sdl/SceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace Korvu::Engine::Sdl {

int ScaledSide(int windowSide, float scale) {
    if (windowSide <= 0) return 0;
    if (!(scale > 0.0f) || scale >= 1.0f) return windowSide;
    return std::clamp(static_cast<int>(std::lround(static_cast<double>(windowSide) * scale)), 1, windowSide);
}

SceneTarget::~SceneTarget() = default;  // the owner releases while its context is current

// Zeroing the names at the end lets a second call find nothing to delete, and the checks let Make
// pass in a half-built set.
void SceneTarget::Free(Buffers& b) {
    if (b.framebuffer) glDeleteFramebuffers(1, &b.framebuffer);
    if (b.colour) glDeleteRenderbuffers(1, &b.colour);
    if (b.texture) glDeleteTextures(1, &b.texture);
    if (b.depth) glDeleteRenderbuffers(1, &b.depth);
    b = {};
}

void SceneTarget::Release() {
    Free(m_draw);
    Free(m_resolve);
    Free(m_filtered);
    m_width = m_height = 0;
    m_samples = -1;
}

// On success the new framebuffer stays bound. On failure the set is freed and the window's
// framebuffer bound, so the caller has no cleanup to do for `b`.
bool SceneTarget::Make(Buffers& b, int width, int height, int samples, bool depth) {
    glGenFramebuffers(1, &b.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    if (samples > 0) {
        glGenRenderbuffers(1, &b.colour);
        glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
    } else {
        glGenTextures(1, &b.texture);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // This storage is immutable: another size needs a new texture, not a second allocation on
        // this name.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A filter that samples just past the border gets the edge pixel instead of one from the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        // The sample count must match the colour attachment's or the framebuffer is incomplete;
        // with 0 this allocates ordinary single-sampled storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    m_error = "the 3D framebuffer (" + std::to_string(width) + "x" + std::to_string(height) + ", " +
              std::to_string(samples) + " samples) is incomplete: status " + std::to_string(status);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Free(b);
    return false;
}

bool SceneTarget::Bind(int width, int height, int samples) {
    if (width <= 0 || height <= 0) return false;
    // A negative value means the driver has not been asked yet; the query waits until here because
    // it needs a context.
    if (m_maxSamples < 0) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max);
        m_maxSamples = std::max(0, static_cast<int>(max));
    }
    // Clamped before the comparison: with a driver maximum of 8, a request for 16 matches the
    // stored 8 instead of rebuilding the images on each call.
    samples = std::clamp(samples, 0, m_maxSamples);
    if (m_draw.framebuffer && width == m_width && height == m_height && samples == m_samples) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_draw.framebuffer);
        return true;
    }
    Release();
    m_error.clear();
    if (!Make(m_draw, width, height, samples, true)) return false;
    // Make has already freed m_resolve when it fails, so m_draw is what remains to free.
    if (samples > 0 && !Make(m_resolve, width, height, 0, false)) {
        Free(m_draw);
        return false;
    }
    // Recorded after both sets exist. A failed Bind leaves the values Release set, and the next
    // call tries again.
    m_width = width;
    m_height = height;
    m_samples = samples;
    // Making m_resolve left that framebuffer bound, so the drawing one is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_draw.framebuffer);
    return true;
}

void SceneTarget::Resolve() {
    if (!m_resolve.framebuffer) return;
    glDisable(GL_SCISSOR_TEST);  // it would clip the copy
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_draw.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.framebuffer);
    // Both rectangles are the same size, as a blit from a multisampled framebuffer requires.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A multisampled drawing image is a renderbuffer, which a shader cannot sample, so its resolved
// copy is returned. The result is 0 before a successful Bind.
uint32_t SceneTarget::pictureTexture() const { return m_resolve.texture ? m_resolve.texture : m_draw.texture; }

bool SceneTarget::BindFiltered() {
    if (!m_draw.framebuffer) return false;
    // Made at the first request, so its memory is not spent until a filter needs it; Release drops
    // it along with the old size.
    if (!m_filtered.framebuffer && !Make(m_filtered, m_width, m_height, 0, false)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_filtered.framebuffer);
    return true;
}

void SceneTarget::Present(int windowWidth, int windowHeight, bool filtered) {
    if (!m_draw.framebuffer) return;
    glDisable(GL_SCISSOR_TEST);
    GLuint source = m_resolve.framebuffer ? m_resolve.framebuffer : m_draw.framebuffer;
    // Without a filtered image the unfiltered picture is shown instead.
    if (filtered && m_filtered.framebuffer) source = m_filtered.framebuffer;
    const bool stretched = m_width != windowWidth || m_height != windowHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; a 960 pixel wide picture on a 1280 pixel window is
    // interpolated.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace Korvu::Engine::Sdl
