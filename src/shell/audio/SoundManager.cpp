/*
 * Builds the sound object with its clips and mixers, then serves static calls that act through one
 * registered instance. Create adds the audio source before the manager, because Awake looks the
 * source up on the same object and registers the instance. The volume setters and PlayOnce check
 * that instance before touching its mixers or source. Win raises a static flag that LateUpdate
 * polls, so the completion event comes from the frame loop and not from the audio source.
 */
#include "shell/audio/SoundManager.h"

#include <vector>

#include "engine/GameObject.h"
#include "shell/Settings.h"
#include "shell/audio/ClipIndex.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/Volume.h"

namespace Korvu::Managers {

// The name is the key handed to the clip index, odd spellings included, so respelling one here
// breaks the lookup unless the index changes with it. Create matches a loaded clip to its field by
// position in this table, and a new clip field needs a new entry and a larger array size.
const std::array<SoundManager::ClipField, 16>& SoundManager::ClipFields() {
    static const std::array<ClipField, 16> fields = {{
        {"winowOpenSound", &SoundManager::winowOpenSound},
        {"winSound", &SoundManager::winSound},
        {"looseSound", &SoundManager::looseSound},
        {"starsSound", &SoundManager::starsSound},
        {"playButtonSound", &SoundManager::playButtonSound},
        {"backButtonSound", &SoundManager::backButtonSound},
        {"OKButtonSound", &SoundManager::OKButtonSound},
        {"clickSound", &SoundManager::clickSound},
        {"foulSound", &SoundManager::foulSound},
        {"turnSound", &SoundManager::turnSound},
        {"timebackSound", &SoundManager::timebackSound},
        {"wheelTickSound", &SoundManager::wheelTickSound},
        {"discountLives", &SoundManager::discountLives},
        {"ballsCounted", &SoundManager::ballsCounted},
        {"ballPlaced", &SoundManager::ballPlaced},
        {"ballRacked", &SoundManager::ballRacked},
    }};
    return fields;
}

SoundManager* SoundManager::Create(Engine::GameObject* parent, std::string& error) {
    // Every clip first, so a missing file leaves no half-made manager behind.
    std::array<Clip, 16> clips;
    for (size_t i = 0; i < ClipFields().size(); ++i) {
        std::vector<Clip> listed;
        if (!Audio::LoadIndexedClips("SoundManager", ClipFields()[i].name, listed, error)) return nullptr;
        // Only the first clip listed under a name is kept; front() relies on a successful load
        // having put at least one clip in the list.
        clips[i] = listed.front();
    }
    Engine::GameObject* obj = Engine::GameObject::Create("SoundManager", parent);
    auto* source = obj->AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    auto ui = Engine::AudioMixer::Create("UISounds", UI_VOLUME);
    // With the source routed into this mixer, UI_VOLUME governs the one-shots played by the
    // manager.
    source->setOutputAudioMixerGroup(ui->master());
    auto* manager = obj->AddComponent<SoundManager>();
    manager->gameSoundsMixer = Engine::AudioMixer::Create("GameSounds", GAME_SOUNDS_VOLUME);
    manager->musicMixer = Engine::AudioMixer::Create("Music", MUSIC_VOLUME);
    manager->UISoundsMixer = std::move(ui);
    for (size_t i = 0; i < ClipFields().size(); ++i) manager->*(ClipFields()[i].member) = clips[i];
    return manager;
}

SoundManager::~SoundManager() {
    // A later manager may have taken the pointer over in Awake, so it is cleared only while it
    // still refers to this one.
    if (s_instance == this) s_instance = nullptr;
}

void SoundManager::Awake() {
    audioSource = GetComponent<Engine::AudioSource>();
    s_instance = this;
    // The flag is static and outlives a manager, so a win left pending by an earlier one must not
    // raise the event here.
    winSoundStarted = false;
}

void SoundManager::LateUpdate() {
    if (!winSoundStarted || !audioSource || audioSource->isPlaying()) return;
    // Lowered before the event is raised, so a listener that calls Win again keeps its new pending
    // flag.
    winSoundStarted = false;
    WinSoundComplete.Invoke();
}

// Needs the settings loaded and the manager awake: without an instance the stored values do not
// reach the mixers.
void SoundManager::Init() {
    SetGameSoundsVolume(Settings::soundVolume());
    SetMusicVolume(Settings::musicVolume());
    SetUIVolume(Settings::UIVolume());
}

void SoundManager::SetGameSoundsVolume(float volume) {
    if (s_instance && s_instance->gameSoundsMixer)
        s_instance->gameSoundsMixer->SetFloat(GAME_SOUNDS_VOLUME, Audio::VolumeToDecibels(volume));
}

void SoundManager::SetMusicVolume(float volume) {
    if (s_instance && s_instance->musicMixer)
        s_instance->musicMixer->SetFloat(MUSIC_VOLUME, Audio::VolumeToDecibels(volume));
    // The negated comparison sends NaN to the muted side as well; 0.005 itself stays audible,
    // while 0.004 mutes. This runs even when there is no sound manager.
    Audio::MusicManager::Mute(!(volume >= Audio::MUTE_VOLUME));
}

void SoundManager::SetUIVolume(float volume) {
    if (s_instance && s_instance->UISoundsMixer)
        s_instance->UISoundsMixer->SetFloat(UI_VOLUME, Audio::VolumeToDecibels(volume));
    Mute(!(volume >= Audio::MUTE_VOLUME));
}

void SoundManager::Mute(bool value) {
    if (s_instance && s_instance->audioSource) s_instance->audioSource->setMute(value);
}

// Takes a member pointer instead of a clip, so the field is read from the current instance only
// after the null checks.
void SoundManager::PlayOnce(Clip SoundManager::*clip) {
    if (!s_instance || !s_instance->audioSource) return;
    s_instance->audioSource->PlayOneShot(s_instance->*clip);
}

void SoundManager::PlayButonPressed() { PlayOnce(&SoundManager::playButtonSound); }
void SoundManager::BackButonPressed() { PlayOnce(&SoundManager::backButtonSound); }
void SoundManager::OKButonPressed() { PlayOnce(&SoundManager::OKButtonSound); }
void SoundManager::Click() { PlayOnce(&SoundManager::clickSound); }
void SoundManager::WindowOpen() { PlayOnce(&SoundManager::winowOpenSound); }

void SoundManager::Win() {
    // Checked here as well as in PlayOnce, so that a call without a source does not raise the flag
    // and announce the end of a sound that never played.
    if (!s_instance || !s_instance->audioSource) return;
    PlayOnce(&SoundManager::winSound);
    winSoundStarted = true;
}

void SoundManager::Loose() { PlayOnce(&SoundManager::looseSound); }
void SoundManager::Star() { PlayOnce(&SoundManager::starsSound); }
void SoundManager::Foul() { PlayOnce(&SoundManager::foulSound); }
void SoundManager::Turn() { PlayOnce(&SoundManager::turnSound); }
void SoundManager::TimeBack() { PlayOnce(&SoundManager::timebackSound); }

void SoundManager::WheelTick() {
    if (!s_instance || !s_instance->audioSource) return;
    // One-shots report position 0, so no tick starts while another sound still plays here and
    // fast wheel moves don't pile ticks up.
    const Engine::AudioSource* source = s_instance->audioSource;
    if (source->isPlaying() && source->time() == 0.0f) return;
    PlayOnce(&SoundManager::wheelTickSound);
}

void SoundManager::DiscountLives() { PlayOnce(&SoundManager::discountLives); }
void SoundManager::BallsCounted() { PlayOnce(&SoundManager::ballsCounted); }
void SoundManager::BallsPlaced() { PlayOnce(&SoundManager::ballPlaced); }
void SoundManager::BallRacked() { PlayOnce(&SoundManager::ballRacked); }

}  // namespace Korvu::Managers
