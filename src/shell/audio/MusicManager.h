#pragma once
// Background music: the playlist is shuffled once when the manager is created and then played in
// that order, over and over, on the manager's own source (routed through the music mixer).
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Audio {

class MusicManager : public Engine::Behaviour {
public:
    explicit MusicManager(std::vector<std::shared_ptr<Engine::AudioClip>> playlist);
    ~MusicManager() override;

    std::vector<std::shared_ptr<Engine::AudioClip>> playlist;
    Engine::AudioSource* musicSource = nullptr;
    bool isPlaying = false;

    static inline int currentTrackIndex = 0;

    // A "MusicManager" object under `parent` with its source on `output` and the playlist of the
    // clip index. Null, with `error` naming the missing file, when a track cannot be loaded.
    static MusicManager* Create(Engine::GameObject* parent, std::shared_ptr<Engine::AudioMixerGroup> output,
                                std::string& error);

    static MusicManager* instance() { return s_instance; }

    static void StartPlaylist();
    static void StopPlaylist();
    // Silences the source without stopping it: the playlist keeps advancing.
    static void Mute(bool value);

    void PlayTrack(int index);

protected:
    void Awake() override;
    void Update() override;

private:
    static inline MusicManager* s_instance = nullptr;
};

}  // namespace Korvu::Audio
