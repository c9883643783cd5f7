/*
 * Checks the sound path from bytes to playback: WAV parsing, decibel and mixer arithmetic, sources
 * playing clips, and loading clips by name from the assets folder. Playback runs against
 * HeadlessAudio, which records each sound started, while the backend steps frames of 1/60 s, so
 * lengths and positions can be worked out exactly. The fixture clears the clip cache around each
 * test because cached clips outlive a single load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessAudio.h"
#include "support/TempFolder.h"

namespace Korvu::Engine {
namespace {

// A canonical 44-byte-header PCM WAV.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int16_t>& samples) {
    // With the LIST chunk the samples begin at byte 56: 12 bytes of RIFF header, 12 of LIST, 24 of
    // fmt and 8 of data header. Tests below cut the result at these offsets.
    std::vector<uint8_t> out;
    // WAV numbers are little-endian, so the lowest byte goes out first whatever the host's byte
    // order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("LIST"); u32(3); tag("abc");  // an odd-sized chunk and its pad byte (the string's 0)
    tag("fmt "); u32(16); u16(1); u16(static_cast<uint16_t>(channels)); u32(static_cast<uint32_t>(rate));
    // The rate and block fields count two bytes a sample whatever bits says, so a call with 8 bits
    // differs from a 16-bit one only in the last field.
    u32(static_cast<uint32_t>(rate * channels * 2)); u16(static_cast<uint16_t>(channels * 2)); u16(static_cast<uint16_t>(bits));
    tag("data"); u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

TEST(AudioMixerTest, DecibelsToGainAtKnownPoints) {
    struct Case {
        float dB, gain;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1. From -80 dB down the gain is exactly 0, and NaN
    // counts as silence too.
    const std::vector<Case> cases = {
        {0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {6.0206f, 2.0f},
        {-80.0f, 0.0f}, {-200.0f, 0.0f}, {-INFINITY, 0.0f}, {NAN, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, 1e-5f) << c.dB;
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);

    // The game's setting: 20 * ln(volume); volume 0 is -inf and must be silence, not a NaN.
    auto mixer = AudioMixer::Create("Music", "MusicVolume");
    auto sub = mixer->AddGroup("Jingles", "JinglesVolume");
    // 20 * ln(0.5) is -13.8629 dB, a gain of about 0.203. With the child's own -20 dB, a factor of
    // 0.1, the child ends near 0.0203.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", 20.0f * std::log(0.5f)));
    float dB = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", dB));
    EXPECT_NEAR(dB, -13.8629f, 1e-3f);
    ASSERT_TRUE(mixer->SetFloat("JinglesVolume", -20.0f));
    EXPECT_NEAR(sub->gain(), AudioMixer::DecibelsToGain(-13.8629f) * 0.1f, 1e-5f);  // parent's gain applies
    mixer->SetFloat("MusicVolume", 20.0f * std::log(0.0f));
    EXPECT_EQ(sub->gain(), 0.0f);
    // A parameter name that no group was created with is refused by both calls.
    EXPECT_FALSE(mixer->SetFloat("UIVolume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("UIVolume", dB));
}

TEST(WavTest, ParsesHeaderAndRejectsDamagedFiles) {
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
    // Six samples over two channels make three frames, and the length is counted in frames: 3 /
    // 22050 s.
    auto good = Wav(2, 22050, 16, samples);
    WavParseResult r = ParseWav(good.data(), good.size(), "Audio/click");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->sampleRate(), 22050);
    EXPECT_EQ(r.clip->frames(), 3);
    EXPECT_EQ(r.clip->samples(), samples);
    EXPECT_FLOAT_EQ(r.clip->length(), 3.0f / 22050.0f);

    struct Case {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    auto truncated = good;
    // The data chunk still claims its 12 bytes, but only 9 of them are left.
    truncated.resize(good.size() - 3);
    auto wrongMagic = good;
    // Bytes 8 to 11 hold the form type, after "RIFF" and the size; the rest of the file stays
    // valid.
    std::memcpy(wrongMagic.data() + 8, "AVI ", 4);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 48);  // RIFF, LIST, fmt and nothing more
    const std::vector<Case> cases = {
        {truncated, "chunk \"data\" claims 12 bytes but only 9 remain (truncated file)"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 10), "10 bytes is too short for a WAV header"},
        {wrongMagic, "not a RIFF/WAVE file"},
        {Wav(1, 22050, 8, {}), "8-bit samples; only 16-bit PCM is supported"},
        {Wav(0, 22050, 16, {}), "0 channels is not supported"},
        {noData, "no data chunk"},
    };
    for (const auto& c : cases) {
        WavParseResult bad = ParseWav(c.bytes.data(), c.bytes.size(), "x");
        EXPECT_FALSE(bad.clip);
        EXPECT_EQ(bad.error, c.error);
    }
}

class AudioTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioClips::Clear();
        audio = std::make_unique<HeadlessAudio>();
    }
    void TearDown() override {
        // The base class resets the engine while the audio object still exists; the audio object
        // goes next and the clip cache last.
        EngineTest::TearDown();
        audio.reset();
        AudioClips::Clear();
    }
    AudioSource* Source(const char* name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Tests start each sound themselves, so nothing may play merely because the source was
        // created.
        s->setPlayOnAwake(false);
        return s;
    }
    std::unique_ptr<HeadlessAudio> audio;
};

TEST_F(AudioTest, ClipEndStopsTheSourceAfterItsLength) {
    auto clip = AudioClip::Silence("Audio/tick", 0.1f, 22050);  // 6 frames of 1/60 s
    AudioSource* src = Source("Ticker");
    src->setClip(clip);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    int frames = 0;
    // The limit of 100 frames turns a source that never stops into a failed count instead of a
    // hang.
    while (src->isPlaying() && frames < 100) {
        backend.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    // Reaching the end puts the position back to 0 rather than leaving it at the clip's length.
    EXPECT_EQ(src->time(), 0.0f);

    // A looping clip keeps playing and wraps its position.
    src->setLoop(true);
    src->Play();
    // Nine frames are 0.15 s, which wraps once in the 0.1 s clip and leaves 0.05 s.
    backend.RunFrames(9);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.05f, 1e-4f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Frames that pass during a pause must not move the position, so it is still 0.05 s after
    // UnPause.
    backend.RunFrames(3);
    src->UnPause();
    EXPECT_NEAR(src->time(), 0.05f, 1e-4f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OneShotsAreRecordedWithTheirGainAndKeepTheSourceBusy) {
    auto mixer = AudioMixer::Create("UI", "UIVolume");
    mixer->SetFloat("UIVolume", -6.0206f);
    auto click = AudioClip::Silence("Audio/click", 0.05f);
    AudioSource* src = Source("SoundManager");
    src->setOutputAudioMixerGroup(mixer->master());
    src->setVolume(0.8f);
    // One frame is run first so that the recorded frame number is 1 and not the starting value.
    backend.RunFrames(1);
    src->PlayOneShot(click, 0.5f);
    src->PlayOneShot(click);
    ASSERT_EQ(audio->played().size(), 2u);
    const PlayedSound& first = audio->played()[0];
    EXPECT_EQ(first.clip, "Audio/click");
    EXPECT_EQ(first.source, "SoundManager");
    EXPECT_EQ(first.sourceObject.get(), src->gameObject());
    EXPECT_TRUE(first.oneShot);
    EXPECT_EQ(first.frame, 1);
    // The recorded volume is the source's 0.8 times the one-shot's 0.5. The gain adds the mixer's
    // 0.5 for -6.0206 dB, giving 0.2; the second shot, at full scale, gives 0.4.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_NEAR(first.gain, 0.2f, 1e-5f);
    EXPECT_NEAR(audio->played()[1].gain, 0.4f, 1e-5f);
    // One-shots make the source busy but leave its clip position at 0.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_EQ(audio->PlayCount("Audio/click"), 2);

    // Muting silences the voices still playing.
    src->setMute(true);
    // The gain follows the source's present state, so a voice that started at 0.4 falls to 0 once
    // muted.
    EXPECT_EQ(audio->CurrentGain(1), 0.0f);
    backend.RunFrames(4);  // 0.05 s of 22050 Hz is 1103 samples, a little over three frames
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioTest, MissingOrInvalidClipIsAClearError) {
    namespace fs = std::filesystem;
    const fs::path dir = KorvuTest::MakeTempFolder("audio");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "Audio");
    // The length is given because the text holds zero bytes. Twelve bytes make a complete
    // RIFF/WAVE header with no chunks after it, so parsing gets as far as looking for fmt.
    std::ofstream(dir / "Audio" / "broken.wav", std::ios::binary).write("RIFF\x04\0\0\0WAVE", 12);
    auto good = Wav(1, 22050, 16, {1, 2, 3, 4});
    std::ofstream(dir / "Audio" / "knock.wav", std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                                                        static_cast<std::streamsize>(good.size()));
    std::string savedAssets = Application::assetsPath();
    Application::SetAssetsPath(dir.string());

    std::string error;
    EXPECT_EQ(AudioClips::Load("Audio/missing", error), nullptr);
    EXPECT_EQ(error, "audio clip \"Audio/missing\": no such file under " + dir.string());
    EXPECT_EQ(AudioClips::Load("Audio/broken", error), nullptr);
    EXPECT_NE(error.find("audio clip \"Audio/broken\""), std::string::npos) << error;
    EXPECT_NE(error.find("no fmt chunk"), std::string::npos) << error;

    auto knock = AudioClips::Load("Audio/knock", error);
    ASSERT_TRUE(knock) << error;
    EXPECT_EQ(knock->frames(), 4);
    // The same pointer comes back, not merely an equal clip.
    EXPECT_EQ(AudioClips::Load("Audio/knock"), knock);  // cached

    // The overload without an error string reports through the log, so old lines are cleared to
    // make sure the match comes from this call.
    Debug::ClearCaptured();
    EXPECT_EQ(AudioClips::Load("Audio/missing"), nullptr);
    EXPECT_TRUE(Debug::HasLineContaining("audio clip \"Audio/missing\": no such file"));

    // The assets path is shared by the whole program, so the saved one is restored before the
    // folder it pointed to is removed.
    Application::SetAssetsPath(savedAssets);
    KorvuTest::RemoveTempFolder(dir);
}

}  // namespace
}  // namespace Korvu::Engine
