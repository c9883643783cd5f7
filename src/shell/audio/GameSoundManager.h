#pragma once
// The rack-shuffle and chalk sounds of one game; one per game scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Audio {

class GameSoundManager : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> _resetRackAudioClips;
    std::vector<std::shared_ptr<Engine::AudioClip>> _chalkAudioClips;

    // A "GameSoundManager" object under `parent` with its source on the game sounds mixer of the
    // sound manager (when there is one) and the clips of the clip index. Null, with `error` naming
    // the missing file, when a clip cannot be loaded.
    static GameSoundManager* Create(Engine::GameObject* parent, std::string& error);

    void Init();  // finds the source on its object
    // A random rack clip on the source, replacing what the source plays.
    void PlayShuffleSound();
    // A random chalk clip over whatever plays.
    void PlayChalkSound();

    Engine::AudioSource* audioSource() const { return _audioSource; }

private:
    Engine::AudioSource* _audioSource = nullptr;
};

}  // namespace Korvu::Audio
