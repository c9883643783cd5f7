/*
 * Plays silent clips through SdlMixerAudio and checks voices by their id, position, mixer channel
 * and volume. A fixture opens the device before each test, the test builds the audio backend on
 * top of it, and the backend is gone again before the device closes. Playback runs in real time,
 * so positions are compared with bounds, and with exact values only while a voice is paused. The
 * last test uses a device that was never opened.
 */
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace Korvu::Engine::Sdl {
namespace {

// The dummy driver consumes sound without a device, so these run anywhere.
class SdlAudioTest : public ::testing::Test {
protected:
    // The driver variable must be set before Open, as SDL reads it when audio starts. If Open
    // fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(device.Open());
        clip = AudioClip::Silence("Audio/test", 10.0f, 22050);
    }
    // The test's local backend is already destroyed here. The engine's objects, such as an
    // AudioSource, go next and the device last.
    void TearDown() override {
        Engine::ResetForTests();
        device.Close();
    }
    SdlAudioDevice device;
    std::shared_ptr<AudioClip> clip;
};

PlayRequest Request(const std::shared_ptr<AudioClip>& clip, float gain = 1.0f) {
    PlayRequest r;
    r.clip = clip;
    r.gain = gain;
    return r;
}

TEST_F(SdlAudioTest, VoicesPlayStopAndPause) {
    SdlMixerAudio audio(device);
    // Constructing the object is enough to make it the engine's audio backend.
    EXPECT_EQ(Audio::backend(), &audio);
    const VoiceId v = audio.Play(Request(clip));
    // 0 is the id of no voice, which Play returns when it cannot play.
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_GE(audio.Position(v), 0.0f);
    EXPECT_LT(audio.Position(v), clip->length());

    audio.SetPaused(v, true);
    const float paused = audio.Position(v);
    EXPECT_TRUE(audio.IsPlaying(v));  // paused voices still count as playing for the source
    SDL_Delay(5);
    EXPECT_EQ(audio.Position(v), paused);
    audio.SetPaused(v, false);
    EXPECT_GE(audio.Position(v), paused);

    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    // -1 means that the voice holds no channel any more.
    EXPECT_EQ(audio.ChannelOf(v), -1);
    audio.Stop(v);  // twice: nothing happens
    EXPECT_FALSE(audio.IsPlaying(0));
}

TEST_F(SdlAudioTest, SeekStartAndSpeed) {
    SdlMixerAudio audio(device);
    PlayRequest r = Request(clip);
    r.startTime = 6.0f;
    r.pitch = 0.5f;
    const VoiceId v = audio.Play(r);
    ASSERT_NE(v, 0u);
    // Positions are seconds of the clip, whatever the speed, so 6.0 stays the lower bound after
    // the pitch changes.
    EXPECT_GE(audio.Position(v), 6.0f);
    EXPECT_LT(audio.Position(v), 10.0f);
    audio.SetPitch(v, 2.0f);  // converted again, carries on where it was
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_GE(audio.Position(v), 6.0f);
    audio.Seek(v, 1.0f);
    EXPECT_GE(audio.Position(v), 1.0f);
    EXPECT_LT(audio.Position(v), 6.0f);
    audio.Seek(v, 25.0f);  // past the end: the voice is over
    EXPECT_FALSE(audio.IsPlaying(v));

    r.startTime = 0.0f;
    r.loop = true;
    const VoiceId looped = audio.Play(r);
    // The clip lasts 10 seconds, so 23 wraps to 23 - 2 * 10 = 3.
    audio.Seek(looped, 23.0f);  // looping voices wrap
    EXPECT_TRUE(audio.IsPlaying(looped));
    EXPECT_GE(audio.Position(looped), 3.0f);
    EXPECT_LT(audio.Position(looped), 10.0f);
}

TEST_F(SdlAudioTest, EveryVoiceHasItsOwnChannelAndGain) {
    SdlMixerAudio audio(device);
    std::set<int> channels;
    for (int i = 0; i < 40; ++i) {  // more than the 32 channels allocated at first
        const VoiceId v = audio.Play(Request(clip));
        ASSERT_NE(v, 0u) << i;
        channels.insert(audio.ChannelOf(v));
    }
    // The set drops duplicates, so 40 entries prove that no two voices share a channel.
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_EQ(audio.activeVoices(), 40);
    audio.StopAll();
    EXPECT_EQ(audio.activeVoices(), 0);

    const VoiceId half = audio.Play(Request(clip, 0.5f));
    // A volume of -1 asks Mix_Volume for the current value without changing it.
    EXPECT_EQ(Mix_Volume(audio.ChannelOf(half), -1), MIX_MAX_VOLUME / 2);
    audio.SetGain(half, 0.0f);
    EXPECT_EQ(Mix_Volume(audio.ChannelOf(half), -1), 0);
    audio.SetGain(half, 4.0f);  // the mixer cannot amplify: full volume
    EXPECT_EQ(Mix_Volume(audio.ChannelOf(half), -1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudioTest, SourceGainFollowsTheMixerGroupDecibels) {
    SdlMixerAudio audio(device);
    auto mixer = AudioMixer::Create("Effects", "EffectsVolume");
    GameObject* obj = GameObject::Create("Speaker");
    auto* source = obj->AddComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(clip);
    source->setOutputAudioMixerGroup(mixer->master());
    // The gain is 10^(-6.0206 / 20) = 0.5, so the channel should end up at half of MIX_MAX_VOLUME.
    ASSERT_TRUE(mixer->SetFloat("EffectsVolume", -6.0206f));  // half the amplitude
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    ASSERT_EQ(audio.activeVoices(), 1);
    int playing = -1;
    // Mix_AllocateChannels(-1) only reports the channel count. With one active voice, the channel
    // found playing is the source's.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) playing = c;
    ASSERT_GE(playing, 0);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 2);
    // Muting reaches the voice that is already playing, without another Play.
    source->setMute(true);
    EXPECT_EQ(Mix_Volume(playing, -1), 0);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.activeVoices(), 0);
}

TEST(SdlAudioWithoutDevice, NothingPlays) {
    SdlAudioDevice closed;  // never opened
    SdlMixerAudio audio(closed);
    const VoiceId v = audio.Play(Request(AudioClip::Silence("Audio/x", 1.0f)));
    // The later calls use this 0 id and must do nothing with it.
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_EQ(audio.Position(v), 0.0f);
    audio.Stop(v);
    audio.Update();
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
