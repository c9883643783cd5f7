/*
 * Connects the windows to whichever host is installed, and sends quality and volume changes to the
 * shell's managers by default.
 */
#include "ui/windows/WindowsHost.h"

#include "shell/audio/SoundManager.h"
#include "shell/quality/QualityManager.h"

namespace Korvu::UIControllers {

void WindowsHost::SetQuality(int quality) { Managers::QualityManager::SetQuality(quality); }
void WindowsHost::SetGameSoundsVolume(float volume) { Managers::SoundManager::SetGameSoundsVolume(volume); }
void WindowsHost::SetMusicVolume(float volume) { Managers::SoundManager::SetMusicVolume(volume); }
void WindowsHost::SetUIVolume(float volume) { Managers::SoundManager::SetUIVolume(volume); }

WindowsHost& WindowsHost::Get() {
    static WindowsHost s_default;
    // The temporary shared_ptr ends on return, so the reference lasts only while the owner keeps
    // the host; call Get again rather than storing it.
    if (std::shared_ptr<WindowsHost> host = s_host.lock()) return *host;
    return s_default;
}

void WindowsHost::Install(const std::shared_ptr<WindowsHost>& host) { s_host = host; }

}  // namespace Korvu::UIControllers
