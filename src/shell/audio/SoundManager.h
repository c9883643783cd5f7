#pragma once
// Interface and event sounds, played once each on the manager's own source (routed through the
// interface mixer), and the volumes of the three mixers. One lives in the scene "Loader"; the
// static operations do nothing while it is absent.
#include <array>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Managers {

class SoundManager : public Engine::Behaviour {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;

    static constexpr const char* GAME_SOUNDS_VOLUME = "GameSoundsVolume";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* UI_VOLUME = "UIVolume";

    // Raised once the win sound (and whatever played over it) has finished.
    static inline Engine::Event<> WinSoundComplete;

    std::shared_ptr<Engine::AudioMixer> gameSoundsMixer;
    std::shared_ptr<Engine::AudioMixer> musicMixer;
    std::shared_ptr<Engine::AudioMixer> UISoundsMixer;

    Clip winowOpenSound, winSound, looseSound, starsSound, playButtonSound, backButtonSound,
        OKButtonSound, clickSound, foulSound, turnSound, timebackSound, wheelTickSound, discountLives,
        ballsCounted, ballPlaced, ballRacked;

    Engine::AudioSource* audioSource = nullptr;

    static inline bool winSoundStarted = false;

    // The clip fields by name, as the clip index lists them.
    struct ClipField {
        const char* name;
        Clip SoundManager::*member;
    };
    static const std::array<ClipField, 16>& ClipFields();

    // A "SoundManager" object under `parent` (a root when null) with its source, the three mixers
    // and every clip of the clip index. Null, with `error` naming the missing file, when a clip
    // cannot be loaded; nothing is left behind then.
    static SoundManager* Create(Engine::GameObject* parent, std::string& error);

    static SoundManager* instance() { return s_instance; }

    // Applies the stored volumes of the settings store.
    static void Init();
    static void SetGameSoundsVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetUIVolume(float volume);
    static void Mute(bool value);

    static void PlayButonPressed();
    static void BackButonPressed();
    static void OKButonPressed();
    static void Click();
    static void WindowOpen();
    static void Win();
    static void Loose();
    static void Star();
    static void Foul();
    static void Turn();
    static void TimeBack();
    static void WheelTick();
    static void DiscountLives();
    static void BallsCounted();
    static void BallsPlaced();
    static void BallRacked();

    ~SoundManager() override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static void PlayOnce(Clip SoundManager::*clip);

    static inline SoundManager* s_instance = nullptr;
};

}  // namespace Korvu::Managers
