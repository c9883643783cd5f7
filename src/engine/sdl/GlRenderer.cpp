#include "engine/sdl/GlRenderer.h"

#include "engine/Camera.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Korvu::Engine::Sdl {

void GlRenderer::AddPass(std::unique_ptr<RenderPass> pass, int order) {
    auto at = std::upper_bound(m_passes.begin(), m_passes.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    m_passes.insert(at, Entry{order, std::move(pass)});
}

void GlRenderer::DrawFrame(const FrameTarget& target) {
    glm::vec4 clear = kDefaultClearColour;
    for (Camera* camera : Camera::allCameras()) {
        if (camera->clearFlags() == CameraClear::SolidColor ||
            camera->clearFlags() == CameraClear::Skybox) {
            clear = camera->backgroundColor();
        }
        break;  // the first camera clears the screen; later ones draw over it
    }
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Entry& e : m_passes) e.pass->Draw(target);
}

}  // namespace Korvu::Engine::Sdl
