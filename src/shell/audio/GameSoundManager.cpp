/*
 * Plays a randomly chosen rack or chalk clip through one audio source. Create loads the clips,
 * builds the object and calls Init, which caches the source that both play methods use; until then
 * they do nothing.
 */
#include "shell/audio/GameSoundManager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "shell/audio/ClipIndex.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Audio {

GameSoundManager* GameSoundManager::Create(Engine::GameObject* parent, std::string& error) {
    std::vector<std::shared_ptr<Engine::AudioClip>> rack, chalk;
    // Both lists load before the object is made, so a failure leaves nothing in the scene to
    // remove.
    if (!LoadIndexedClips("GameSoundManager", "_resetRackAudioClips", rack, error)) return nullptr;
    if (!LoadIndexedClips("GameSoundManager", "_chalkAudioClips", chalk, error)) return nullptr;
    Engine::GameObject* obj = Engine::GameObject::Create("GameSoundManager", parent);
    auto* source = obj->AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    // Without a sound manager or its mixer the source keeps its default output and the clips still
    // play.
    if (Managers::SoundManager* sounds = Managers::SoundManager::instance(); sounds && sounds->gameSoundsMixer)
        source->setOutputAudioMixerGroup(sounds->gameSoundsMixer->master());
    auto* manager = obj->AddComponent<GameSoundManager>();
    manager->_resetRackAudioClips = std::move(rack);
    manager->_chalkAudioClips = std::move(chalk);
    // Has to follow the adding of the source, which Init looks up on the same object.
    manager->Init();
    return manager;
}

void GameSoundManager::Init() { _audioSource = GetComponent<Engine::AudioSource>(); }

void GameSoundManager::PlayShuffleSound() {
    if (!_audioSource || _resetRackAudioClips.empty()) return;
    // The upper bound has to be exclusive because i indexes the list: three clips give 0, 1 or 2.
    const int i = Engine::Random::Range(0, static_cast<int>(_resetRackAudioClips.size()));
    _audioSource->setClip(_resetRackAudioClips[i]);
    _audioSource->Play();
}

void GameSoundManager::PlayChalkSound() {
    if (!_audioSource || _chalkAudioClips.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(_chalkAudioClips.size()));
    _audioSource->PlayOneShot(_chalkAudioClips[i]);
}

}  // namespace Korvu::Audio
