/*
 * Drives the sound, music, game sound and listener components on headless audio and reads the
 * outcome from the log of played clips, the mixers and the sources. Most tests create the
 * managers, call their static functions, run frames where a source has to finish or a track has to
 * change, and then check clip, source and gain. The log grows until ClearPlayed, so tests clear it
 * before counting plays of their own. Tests of bad assets write a small clip index into the
 * temporary folder and register silent clips in memory.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Camera.h"
#include "shell/audio/AudioSetup.h"
#include "shell/audio/ClipIndex.h"
#include "shell/audio/ListenerController.h"
#include "shell/audio/GameSoundManager.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/Volume.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Audio::GameSoundManager;
using Korvu::Audio::MusicManager;
using Korvu::Managers::Settings;
using Korvu::Managers::SoundManager;

class SoundTest : public AudioFixture {
protected:
    // The sound manager comes first because the music manager is given the master group of its
    // music mixer.
    void CreateManagers() {
        std::string error;
        sounds = SoundManager::Create(nullptr, error);
        ASSERT_NE(sounds, nullptr) << error;
        music = MusicManager::Create(nullptr, sounds->musicMixer->master(), error);
        ASSERT_NE(music, nullptr) << error;
    }

    float MixerDb(const std::shared_ptr<KE::AudioMixer>& mixer, const char* parameter) {
        // The start value lies far from every expected level, so a lookup that leaves it untouched
        // also fails the caller's comparison.
        float dB = 1000.0f;
        EXPECT_TRUE(mixer->GetFloat(parameter, dB));
        return dB;
    }

    // Both stay null in tests that do not call CreateManagers, which then have to use the instance
    // functions.
    SoundManager* sounds = nullptr;
    MusicManager* music = nullptr;
};

TEST(VolumeTest, NaturalLogDecibelsAndSilenceAtZero) {
    struct Case {
        float volume, dB;
    };
    // The expected value is 20 ln v: 0.5 gives 20 * -0.6931 = -13.8629. There is no floor for
    // small positive volumes, so 0.004 gives -110.4292, lower than the -80 returned for zero,
    // negative and NaN input.
    const std::vector<Case> cases = {
        {1.0f, 0.0f}, {0.5f, -13.8629f}, {0.1f, -46.0517f}, {0.004f, -110.4292f},
        {0.0f, -80.0f}, {-0.5f, -80.0f}, {NAN, -80.0f},
    };
    for (const Case& c : cases) {
        const float dB = Korvu::Audio::VolumeToDecibels(c.volume);
        EXPECT_TRUE(std::isfinite(dB)) << c.volume;
        EXPECT_NEAR(dB, c.dB, 1e-3f) << c.volume;
    }
}

TEST_F(SoundTest, EveryCallPlaysItsClipOnceOnTheInterfaceSource) {
    CreateManagers();
    struct Case {
        void (*play)();
        const char* clip;
    };
    // Clip paths come from the index and need not match the function names, as with Loose and
    // lose.wav.
    const std::vector<Case> cases = {
        {&SoundManager::PlayButonPressed, "Audio/UI/play_button.wav"},
        {&SoundManager::BackButonPressed, "Audio/UI/back_button.wav"},
        {&SoundManager::OKButonPressed, "Audio/UI/ok_button.wav"},
        {&SoundManager::Click, "Audio/UI/click.wav"},
        {&SoundManager::WindowOpen, "Audio/UI/window_open.wav"},
        {&SoundManager::Win, "Audio/UI/win.wav"},
        {&SoundManager::Loose, "Audio/UI/lose.wav"},
        {&SoundManager::Star, "Audio/UI/star.wav"},
        {&SoundManager::Foul, "Audio/UI/foul.wav"},
        {&SoundManager::Turn, "Audio/UI/turn.wav"},
        {&SoundManager::TimeBack, "Audio/UI/time_back.wav"},
        {&SoundManager::WheelTick, "Audio/UI/wheel_tick.wav"},
        {&SoundManager::DiscountLives, "Audio/UI/lives_lost.wav"},
        {&SoundManager::BallsCounted, "Audio/UI/balls_counted.wav"},
        {&SoundManager::BallsPlaced, "Audio/UI/ball_placed.wav"},
        {&SoundManager::BallRacked, "Audio/UI/ball_racked.wav"},
    };
    for (const Case& c : cases) {
        // Let the previous sound end so the wheel tick is not held back.
        backend.RunUntil([&] { return !sounds->audioSource->isPlaying(); }, 600);
        audio.ClearPlayed();
        c.play();
        // Exactly one entry is required before played()[0] is read, which also catches a call that
        // plays its clip twice.
        ASSERT_EQ(audio.played().size(), 1u) << c.clip;
        EXPECT_EQ(audio.played()[0].clip, c.clip);
        EXPECT_EQ(audio.played()[0].source, "SoundManager");
        EXPECT_TRUE(audio.played()[0].oneShot) << c.clip;
    }
}

TEST_F(SoundTest, OneShotsOverlapAndTheWheelTickWaitsForTheSource) {
    CreateManagers();
    SoundManager::Click();
    SoundManager::Star();
    EXPECT_EQ(audio.activeVoices(), 2);
    SoundManager::WheelTick();
    EXPECT_EQ(audio.PlayCount("Audio/UI/wheel_tick.wav"), 0);
    // The refused tick must be dropped, not queued. If it were kept until the source fell silent,
    // the count after the second call would be 2 instead of 1.
    backend.RunUntil([&] { return !sounds->audioSource->isPlaying(); }, 600);
    SoundManager::WheelTick();
    EXPECT_EQ(audio.PlayCount("Audio/UI/wheel_tick.wav"), 1);
}

TEST_F(SoundTest, InitAppliesTheStoredVolumesToTheMixers) {
    CreateManagers();
    Settings::setSoundVolume(0.5f);
    Settings::setMusicVolume(0.004f);
    Settings::setUIVolume(0.0f);
    // Init has to carry the stored values to the mixers and the mute flags, so it is called after
    // the three setters.
    SoundManager::Init();
    EXPECT_NEAR(MixerDb(sounds->gameSoundsMixer, "GameSoundsVolume"), -13.8629f, 1e-3f);
    // 0.004 converts to about -110 dB, and the mixer reports its floor instead of that number.
    EXPECT_EQ(MixerDb(sounds->musicMixer, "MusicVolume"), KE::AudioMixer::kSilentDb);
    EXPECT_EQ(MixerDb(sounds->UISoundsMixer, "UIVolume"), KE::AudioMixer::kSilentDb);
    EXPECT_TRUE(music->musicSource->mute());
    EXPECT_TRUE(sounds->audioSource->mute());
}

TEST_F(SoundTest, InterfaceVolumeScalesAndMutesEverySound) {
    CreateManagers();
    struct Case {
        float volume;
        bool muted;
        float gain;  // 10^(20 ln v / 20)
    };
    // For 0.5 the level is -13.8629 dB, and 10^(-13.8629 / 20) = 0.20270. At 0.005 the gain is
    // smaller than the tolerance used below, so the mute flag is what separates it from 0.004.
    const std::vector<Case> cases = {
        {1.0f, false, 1.0f}, {0.5f, false, 0.20270f}, {0.005f, false, 5.0e-6f}, {0.004f, true, 0.0f}, {0.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SoundManager::SetUIVolume(c.volume);
        audio.ClearPlayed();
        // Two different clips are played at each volume, to show that the gain belongs to the
        // source and its mixer and not to a single clip.
        SoundManager::WindowOpen();
        SoundManager::BackButonPressed();
        ASSERT_EQ(audio.played().size(), 2u);
        EXPECT_EQ(sounds->audioSource->mute(), c.muted) << c.volume;
        for (const KE::PlayedSound& p : audio.played()) EXPECT_NEAR(p.gain, c.gain, 1e-5f) << c.volume << " " << p.clip;
    }
}

TEST_F(SoundTest, MusicMutesBelowTheThresholdWhileTheMixerGetsTheLogVolume) {
    CreateManagers();
    struct Case {
        float volume;
        bool muted;
    };
    // The cases alternate between muted and audible, so after the first one each call has to flip
    // the flag.
    for (const Case c : {Case{0.004f, true}, Case{0.005f, false}, Case{0.0f, true}, Case{0.8f, false}}) {
        SoundManager::SetMusicVolume(c.volume);
        EXPECT_EQ(music->musicSource->mute(), c.muted) << c.volume;
        // The conversion can fall below the mixer's floor, as 0.005 does at about -106 dB, so the
        // expected value is raised to kSilentDb.
        EXPECT_NEAR(MixerDb(sounds->musicMixer, "MusicVolume"),
                    std::max(KE::AudioMixer::kSilentDb, Korvu::Audio::VolumeToDecibels(c.volume)), 1e-3f);
    }
    // Game sounds have no mute: a silent mixer only.
    SoundManager::SetGameSoundsVolume(0.0f);
    // Volume 0 converts to -80 dB, which as a plain ratio would be 0.0001. The exact 0 shows that
    // the mixer treats its floor as full silence.
    EXPECT_EQ(sounds->gameSoundsMixer->master()->gain(), 0.0f);
}

TEST_F(SoundTest, WinCompletionIsRaisedOnceAfterTheSourceFallsSilent) {
    CreateManagers();
    int completions = 0;
    // The event is static while the handler captures a local counter by reference, so the token is
    // kept and the handler removed before the test returns.
    KE::EventToken token = SoundManager::WinSoundComplete.Add([&] { ++completions; });
    SoundManager::Win();
    EXPECT_TRUE(SoundManager::winSoundStarted);
    backend.RunFrames(1);
    EXPECT_EQ(completions, 0);
    backend.RunUntil([&] { return completions > 0; }, 60 * 20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(SoundManager::winSoundStarted);
    EXPECT_FALSE(sounds->audioSource->isPlaying());
    // Further frames with a silent source must not raise the event again, which is why the started
    // flag has to be cleared on completion.
    backend.RunFrames(10);
    EXPECT_EQ(completions, 1);
    SoundManager::WinSoundComplete.Remove(token);
}

TEST_F(SoundTest, StaticCallsWithoutAManagerDoNothing) {
    // No manager has been created, so these static calls find no instance and must return without
    // playing anything.
    SoundManager::Click();
    SoundManager::Win();
    SoundManager::SetUIVolume(0.3f);
    MusicManager::StartPlaylist();
    EXPECT_TRUE(audio.played().empty());
}

// The clip index of a test assets folder whose files are registered in memory except `missing`.
void WriteIndexWithout(const std::filesystem::path& root, const std::string& missing) {
    std::filesystem::create_directories(root / "Audio");
    std::ofstream out(root / "Audio" / "clips.json");
    out << "{ \"SoundManager\": {";
    bool first = true;
    // Walking ClipFields keeps the index complete when a clip field is added. A field named
    // starsSound becomes the path Audio/UI/starsSound.wav.
    for (const SoundManager::ClipField& f : SoundManager::ClipFields()) {
        const std::string path = std::string("Audio/UI/") + f.name + ".wav";
        // The missing clip is left unregistered but still gets its index entry below, so the
        // failure comes from loading the file and not from an absent entry.
        if (path != missing) KE::AudioClips::Register(path, KE::AudioClip::Silence(path, 0.1f));
        out << (first ? "" : ",") << "\"" << f.name << "\": [\"" << path << "\"]";
        first = false;
    }
    // The playlist is left empty for the MusicManager check. The stream closes when the function
    // returns, so the whole index is on disk before a manager reads it.
    out << "}, \"MusicManager\": { \"playlist\": [] } }";
}

TEST_F(SoundTest, AMissingClipIsAStartUpErrorNamingTheFile) {
    const std::filesystem::path root = dir / "assets";
    WriteIndexWithout(root, "Audio/UI/starsSound.wav");
    KE::Application::SetAssetsPath(root.string());
    std::string error;
    EXPECT_EQ(SoundManager::Create(nullptr, error), nullptr);
    EXPECT_NE(error.find("Audio/UI/starsSound.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("starsSound"), std::string::npos) << error;
    // A failed Create must leave neither a game object nor an instance behind, or later static
    // calls would reach a manager without all its clips.
    EXPECT_EQ(KE::GameObject::Find("SoundManager"), nullptr);
    EXPECT_EQ(SoundManager::instance(), nullptr);

    // An empty playlist is an error too, naming the index entry.
    error.clear();
    EXPECT_EQ(MusicManager::Create(nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("MusicManager.playlist"), std::string::npos) << error;

    // With the index gone, the error has to name the index itself. This works only if Create reads
    // the file on each call and does not reuse what it read before.
    std::filesystem::remove(root / "Audio" / "clips.json");
    error.clear();
    EXPECT_EQ(SoundManager::Create(nullptr, error), nullptr);
    EXPECT_NE(error.find("Audio/clips.json"), std::string::npos) << error;
}

// Plays `frames` frames and returns the clips the music source started, in order.
std::vector<std::string> MusicPlays(KE::HeadlessBackend& backend, KE::HeadlessAudio& audio, int frames) {
    // The result covers everything since the last ClearPlayed, so it includes the track that
    // StartPlaylist began before these frames.
    backend.RunFrames(frames);
    std::vector<std::string> clips;
    for (const KE::PlayedSound& p : audio.played())
        if (p.source == "MusicManager") clips.push_back(p.clip);
    return clips;
}

class PlaylistTest : public AudioFixture {
protected:
    // Three short tracks, so whole cycles run in a few frames.
    MusicManager* MakeMusic(uint64_t seed) {
        // The seed is set before the component exists, so the shuffle draws from a known state.
        KE::Random::Seed(seed);
        std::vector<std::shared_ptr<KE::AudioClip>> tracks;
        for (const char* name : {"t1", "t2", "t3"}) tracks.push_back(KE::AudioClip::Silence(name, 0.05f));
        KE::GameObject* obj = KE::GameObject::Create("MusicManager");
        // The source is added before the manager that plays through it, and play on awake is off
        // so that nothing starts before StartPlaylist.
        obj->AddComponent<KE::AudioSource>()->setPlayOnAwake(false);
        return obj->AddComponent<MusicManager>(std::move(tracks));
    }
};

TEST_F(PlaylistTest, ThreeTracksRepeatInOneShuffledOrder) {
    MusicManager* music = MakeMusic(11);
    MusicManager::StartPlaylist();
    const std::vector<std::string> plays = MusicPlays(backend, audio, 60);
    // Nine plays are three full cycles, enough to show the order repeating. The check also guards
    // the begin() + 3 below.
    ASSERT_GE(plays.size(), 9u);
    std::vector<std::string> cycle(plays.begin(), plays.begin() + 3);
    std::vector<std::string> sorted = cycle;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"t1", "t2", "t3"}));
    // Play i must match place i % 3 of the first cycle: play 7 equals play 1. A new shuffle for
    // each cycle would break this.
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_EQ(plays[i], cycle[i % 3]) << i;
    EXPECT_TRUE(music->isPlaying);
}

TEST_F(PlaylistTest, TheSeedDecidesTheOrder) {
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Each run starts from a reset engine and an empty log, so neither the previous manager
        // nor its plays can affect the order recorded here.
        KE::Engine::ResetForTests(seed);
        audio.ClearPlayed();
        MakeMusic(seed);
        MusicManager::StartPlaylist();
        std::vector<std::string> plays = MusicPlays(backend, audio, 12);
        ASSERT_GE(plays.size(), 3u);
        // Only the first cycle is compared, since the number of plays that fit in the frames does
        // not matter here.
        plays.resize(3);
        orders.insert(plays);

        KE::Engine::ResetForTests(seed);
        audio.ClearPlayed();
        MakeMusic(seed);
        MusicManager::StartPlaylist();
        std::vector<std::string> again = MusicPlays(backend, audio, 12);
        ASSERT_GE(again.size(), 3u);
        again.resize(3);
        EXPECT_EQ(again, plays) << seed;
    }
    // Three tracks have 3! = 6 possible orders, and the 12 seeds must reach at least half of them.
    EXPECT_GE(orders.size(), 3u);  // a real shuffle, not a fixed order
}

TEST_F(PlaylistTest, MutedMusicKeepsAdvancingAndStopEndsIt) {
    MusicManager* music = MakeMusic(5);
    MusicManager::StartPlaylist();
    MusicManager::Mute(true);
    const std::vector<std::string> plays = MusicPlays(backend, audio, 30);
    EXPECT_GE(plays.size(), 4u);
    for (const KE::PlayedSound& p : audio.played()) {
        if (&p == &audio.played().front()) continue;  // started before the mute
        EXPECT_EQ(p.gain, 0.0f) << p.clip;
    }
    MusicManager::Mute(false);
    MusicManager::StopPlaylist();
    EXPECT_FALSE(music->isPlaying);
    EXPECT_FALSE(music->musicSource->isPlaying());
    // Muted plays are logged too, with gain 0, so an empty log after these frames means that no
    // track started at all.
    audio.ClearPlayed();
    backend.RunFrames(30);
    EXPECT_TRUE(audio.played().empty());
    // Starting again resumes at the track that was playing.
    const int current = MusicManager::currentTrackIndex;
    MusicManager::StartPlaylist();
    // No frame runs in between, so StartPlaylist itself has to start the track.
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, music->playlist[current]->name());
}

TEST_F(SoundTest, GameSoundsUseEveryClipOnTheGameMixer) {
    CreateManagers();
    std::string error;
    // The sound manager must exist by now, because the game source is expected on the master group
    // of its game sounds mixer.
    GameSoundManager* game = GameSoundManager::Create(nullptr, error);
    ASSERT_NE(game, nullptr) << error;
    ASSERT_NE(game->audioSource(), nullptr);
    EXPECT_EQ(game->audioSource()->outputAudioMixerGroup(), sounds->gameSoundsMixer->master());

    std::set<std::string> chalk, rack;
    // With even picks, a given chalk clip would miss all 60 rounds with a chance of (2/3)^60,
    // about 3 in 10^11, so both sets should fill up.
    for (int i = 0; i < 60; ++i) {
        audio.ClearPlayed();
        game->PlayChalkSound();
        game->PlayShuffleSound();
        ASSERT_EQ(audio.played().size(), 2u);
        // Entries follow the order of the calls: the chalk is a one-shot, while the shuffle plays
        // as the source's own clip.
        EXPECT_TRUE(audio.played()[0].oneShot);
        EXPECT_FALSE(audio.played()[1].oneShot);
        chalk.insert(audio.played()[0].clip);
        rack.insert(audio.played()[1].clip);
    }
    EXPECT_EQ(chalk, (std::set<std::string>{"Audio/Game/chalk_00.wav", "Audio/Game/chalk_01.wav",
                                            "Audio/Game/chalk_02.wav"}));
    EXPECT_EQ(rack, (std::set<std::string>{"Audio/Game/rack_shuffle_00.wav", "Audio/Game/rack_shuffle_01.wav"}));

    SoundManager::SetGameSoundsVolume(0.5f);
    audio.ClearPlayed();
    game->PlayChalkSound();
    EXPECT_NEAR(audio.played()[0].gain, 0.20270f, 1e-5f);
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

using Korvu::Audio::CreateAudioManagers;

TEST_F(SoundTest, TheAudioObjectsComeUpTogetherOrNotAtAll) {
    std::string error;
    // This replaces CreateManagers, so the fixture's pointers stay null and the managers are
    // reached through their instances.
    ASSERT_TRUE(CreateAudioManagers(nullptr, error)) << error;
    ASSERT_NE(SoundManager::instance(), nullptr);
    ASSERT_NE(MusicManager::instance(), nullptr);
    EXPECT_EQ(MusicManager::instance()->musicSource->outputAudioMixerGroup(),
              SoundManager::instance()->musicMixer->master());
    EXPECT_EQ(SoundManager::instance()->audioSource->outputAudioMixerGroup(),
              SoundManager::instance()->UISoundsMixer->master());
    EXPECT_EQ(MusicManager::instance()->playlist.size(), 3u);

    // Music follows the music mixer, not the interface one.
    SoundManager::SetUIVolume(0.0f);
    SoundManager::SetMusicVolume(0.5f);
    MusicManager::StartPlaylist();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].source, "MusicManager");
    EXPECT_NEAR(audio.played()[0].gain, 0.20270f, 1e-5f);
}

TEST_F(SoundTest, AMissingTrackCreatesNoAudioObjects) {
    const std::filesystem::path root = dir / "assets";
    std::filesystem::create_directories(root / "Audio");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // index before it is read.
    std::ofstream(root / "Audio" / "clips.json")
        << R"({"MusicManager": {"playlist": ["Audio/Music/track_01.wav", "Audio/Music/track_09.wav"]}})";
    // Only the first track is registered, so loading has to get past it and fail on the second.
    KE::AudioClips::Register("Audio/Music/track_01.wav", KE::AudioClip::Silence("Audio/Music/track_01.wav", 0.1f));
    KE::Application::SetAssetsPath(root.string());
    std::string error;
    EXPECT_FALSE(CreateAudioManagers(nullptr, error));
    EXPECT_NE(error.find("Audio/Music/track_09.wav"), std::string::npos) << error;
    // Neither object may remain, so a failed playlist also means no sound manager and no listener.
    EXPECT_EQ(KE::GameObject::Find("SoundManager"), nullptr);
    EXPECT_EQ(KE::GameObject::Find("Listener"), nullptr);
}

TEST_F(SoundTest, TheListenerFollowsTheMainCamera) {
    Korvu::Audio::ListenerController::Create();
    backend.RunFrames(1);
    EXPECT_EQ(audio.listenerPosition(), glm::vec3(0.0f));  // no camera: stays put
    KE::GameObject* cam = KE::GameObject::Create("Main Camera");
    // The camera gets both the main camera tag and a Camera component before the listener is
    // expected to follow it.
    cam->setTag(KE::Camera::kMainCameraTag);
    cam->AddComponent<KE::Camera>();
    // Two positions show that the listener keeps following the camera and does not copy its place
    // just once.
    for (const glm::vec3 p : {glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(-0.5f, 1.2f, 2.5f)}) {
        cam->transform().setPosition(p);
        // The move reaches the listener during a frame, so one has to run before the object and
        // the audio output are compared with p.
        backend.RunFrames(1);
        EXPECT_EQ(KE::GameObject::Find("Listener")->transform().position(), p);
        EXPECT_EQ(audio.listenerPosition(), p);
    }
}

}  // namespace
}  // namespace KorvuTest
