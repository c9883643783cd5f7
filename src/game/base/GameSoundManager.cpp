/*
 * Reads lists of clip paths from a JSON index, loads the clips and plays a random one on request.
 * Init must come first, since the play calls return at once without an audio source. A missing or
 * malformed index leaves a list empty; Pick then gives null and nothing is played.
 */
#include "game/base/GameSoundManager.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "utils/Log.h"

namespace Korvu::Game {

GameSoundManager::ClipList GameSoundManager::LoadClips(const char* owner, const char* field) {
    ClipList clips;
    const auto text = Engine::Application::LoadTextAsset(CLIPS_INDEX);
    if (!text) return clips;
    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value,
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return clips;
    auto o = doc.find(owner);
    if (o == doc.end() || !o->is_object()) return clips;
    auto list = o->find(field);
    if (list == o->end() || !list->is_array()) return clips;
    for (const auto& path : *list) {
        if (!path.is_string()) continue;
        // Clips that fail to load are left out, so a list never holds a null.
        if (auto clip = Engine::AudioClips::Load(path.get<std::string>())) clips.push_back(std::move(clip));
    }
    if (clips.empty()) Utils::Log::Push("GameSoundManager: no clips for", field);
    return clips;
}

std::shared_ptr<Engine::AudioClip> GameSoundManager::Pick(const ClipList& clips) {
    if (clips.empty()) return nullptr;
    // Needs Range to exclude its upper bound: for three clips, Range(0, 3) may give 0, 1 or 2.
    return clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

void GameSoundManager::Init() {
    _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
    if (!_audioSource) _audioSource = gameObject()->AddComponent<Engine::AudioSource>();
    if (_loaded) return;
    // Set before loading, so a failed load is not tried again; the audio source is still looked up
    // on each Init.
    _loaded = true;
    _resetRackAudioClips = LoadClips("GameSoundManager", "_resetRackAudioClips");
    _chalkAudioClips = LoadClips("GameSoundManager", "_chalkAudioClips");
    _ballRackedClips = LoadClips("SoundManager", "ballRacked");
}

void GameSoundManager::PlayShuffleSound() {
    if (!_audioSource) return;
    if (auto clip = Pick(_resetRackAudioClips)) {
        _audioSource->setClip(clip);
        _audioSource->Play();
    }
}

void GameSoundManager::PlayChalkSound() {
    if (!_audioSource) return;
    if (auto clip = Pick(_chalkAudioClips)) _audioSource->PlayOneShot(clip);
}

void GameSoundManager::PlayBallRacked() {
    if (!_audioSource) return;
    if (auto clip = Pick(_ballRackedClips)) _audioSource->PlayOneShot(clip);
}

}  // namespace Korvu::Game
