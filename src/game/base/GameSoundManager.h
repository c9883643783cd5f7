#pragma once
// The game's own sounds: the rack shuffle at the start and the chalk, from the clip lists of the
// sound index, played through one audio source on the game object.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace Korvu::Engine {
class AudioClip;
class AudioSource;
}  // namespace Korvu::Engine

namespace Korvu::Game {

class GameSoundManager : public Engine::Behaviour {
public:
    using ClipList = std::vector<std::shared_ptr<Engine::AudioClip>>;
    static constexpr const char* CLIPS_INDEX = "Audio/clips";

    // Finds (or adds) the audio source and loads the clip lists once.
    void Init();
    // A random shuffle clip, replacing whatever the source plays.
    void PlayShuffleSound();
    // A random chalk clip as a one-shot.
    void PlayChalkSound();
    // A ball taken off the table while editing.
    void PlayBallRacked();

    const ClipList& resetRackAudioClips() const { return _resetRackAudioClips; }
    const ClipList& chalkAudioClips() const { return _chalkAudioClips; }

private:
    static ClipList LoadClips(const char* owner, const char* field);
    static std::shared_ptr<Engine::AudioClip> Pick(const ClipList& clips);

    ClipList _resetRackAudioClips;
    ClipList _chalkAudioClips;
    ClipList _ballRackedClips;
    Engine::AudioSource* _audioSource = nullptr;
    bool _loaded = false;
};

}  // namespace Korvu::Game
