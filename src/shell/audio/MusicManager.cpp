/*
 * Plays a shuffled list of tracks in a loop. Awake finds the source and shuffles, PlayTrack starts
 * one track, and Update moves on when the source falls silent while isPlaying is still set. The
 * static calls act on the registered instance and do nothing without one.
 */
#include "shell/audio/MusicManager.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "shell/audio/ClipIndex.h"

namespace Korvu::Audio {

MusicManager::MusicManager(std::vector<std::shared_ptr<Engine::AudioClip>> clips) : playlist(std::move(clips)) {}

MusicManager::~MusicManager() {
    // Only the registered manager clears the pointer, so destroying an older one leaves its
    // successor in place.
    if (s_instance == this) s_instance = nullptr;
}

MusicManager* MusicManager::Create(Engine::GameObject* parent, std::shared_ptr<Engine::AudioMixerGroup> output,
                                   std::string& error) {
    std::vector<std::shared_ptr<Engine::AudioClip>> tracks;
    if (!LoadIndexedClips("MusicManager", "playlist", tracks, error)) return nullptr;
    Engine::GameObject* obj = Engine::GameObject::Create("MusicManager", parent);
    auto* source = obj->AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setOutputAudioMixerGroup(std::move(output));
    // The source is already on the object for Awake to find, and passing the tracks to the
    // constructor has them in place for its shuffle.
    return obj->AddComponent<MusicManager>(std::move(tracks));
}

void MusicManager::Awake() {
    musicSource = GetComponent<Engine::AudioSource>();
    s_instance = this;
    // The index is static and outlives a manager, so a new one must start it over.
    currentTrackIndex = 0;
    // Fisher-Yates with the engine's random source (seeded from the clock at start-up).
    for (int k = static_cast<int>(playlist.size()); k >= 2; --k) {
        // With three tracks, k = 3 swaps slot 2 with one of slots 0 to 2, then k = 2 swaps slot 1
        // with slot 0 or 1.
        const int j = Engine::Random::Range(0, k);
        std::swap(playlist[j], playlist[k - 1]);
    }
}

void MusicManager::PlayTrack(int index) {
    if (!musicSource || index < 0 || index >= static_cast<int>(playlist.size())) return;
    currentTrackIndex = index;
    musicSource->setClip(playlist[index]);
    musicSource->Play();
    isPlaying = true;
}

void MusicManager::Update() {
    if (!isPlaying || !musicSource || musicSource->isPlaying() || playlist.empty()) return;
    const int next = currentTrackIndex + 1;
    // After the last of three tracks next is 3, which wraps to 0; a single track repeats.
    PlayTrack(next >= static_cast<int>(playlist.size()) ? 0 : next);
}

void MusicManager::StartPlaylist() {
    if (s_instance) s_instance->PlayTrack(currentTrackIndex);
}

void MusicManager::StopPlaylist() {
    if (!s_instance) return;
    // Without this Update would take the silent source for a finished track and start the next.
    // The index is kept, so StartPlaylist returns to the same track.
    s_instance->isPlaying = false;
    if (s_instance->musicSource) s_instance->musicSource->Stop();
}

void MusicManager::Mute(bool value) {
    if (s_instance && s_instance->musicSource) s_instance->musicSource->setMute(value);
}

}  // namespace Korvu::Audio
