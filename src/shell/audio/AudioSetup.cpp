#include "shell/audio/AudioSetup.h"

#include <vector>

#include "engine/GameObject.h"
#include "shell/audio/ClipIndex.h"
#include "shell/audio/ListenerController.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Audio {

bool CreateAudioManagers(Engine::GameObject* parent, std::string& error) {
    // The playlist is checked before the sound manager exists, so a failure leaves nothing behind.
    std::vector<std::shared_ptr<Engine::AudioClip>> tracks;
    if (!LoadIndexedClips("MusicManager", "playlist", tracks, error)) return false;
    Managers::SoundManager* sounds = Managers::SoundManager::Create(parent, error);
    if (!sounds) return false;
    if (!MusicManager::Create(parent, sounds->musicMixer->master(), error)) {
        Engine::GameObject::Destroy(sounds->gameObject());
        return false;
    }
    ListenerController::Create(parent);
    return true;
}

}  // namespace Korvu::Audio
