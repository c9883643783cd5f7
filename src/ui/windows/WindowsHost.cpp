#include "ui/windows/WindowsHost.h"

#include "engine/Application.h"

namespace Korvu::UIControllers {

void WindowsHost::SetQuality(int level) { Engine::Application::SetQualityLevel(level); }

WindowsHost& WindowsHost::Get() {
    if (!s_host) s_host = std::make_shared<WindowsHost>();
    return *s_host;
}

void WindowsHost::Install(std::shared_ptr<WindowsHost> host) { s_host = std::move(host); }

}  // namespace Korvu::UIControllers
