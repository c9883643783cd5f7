// The committed clips: that they are what the generator writes, that the index lists real WAV
// files for every list the game loads, and that the ball lists grade from soft to hard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <numbers>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SoundSet.h"

namespace fs = std::filesystem;
using Korvu::SoundGen::OutputFile;

namespace {

// Clip names in the index are relative to this folder, while the generator's output paths and the
// index file are relative to kAudio.
const fs::path kAssets = KORVU_ASSETS_DIR;
const fs::path kAudio = kAssets / Korvu::SoundGen::kAudioFolder;

// A file that cannot be opened gives an empty vector rather than an error, so it shows up later as
// a byte mismatch or as a WAV that ParseWav refuses.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Wav {
    int rate = 0;
    std::vector<double> samples;  // full scale at +-1
};

// Little-endian read of up to four bytes, highest byte first: for 44 AC hex, v becomes AC, then
// AC44, which is 44100. Nothing checks the range, so the caller must know that at + bytes lies
// within b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// Mono 16-bit PCM only: what the game's clips are.
std::optional<Wav> ParseWav(const std::vector<uint8_t>& b) {
    // The size test comes first because every header read below uses a fixed offset under 44.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return std::nullopt;
    // The RIFF size leaves out its own first 8 bytes. The other three fields are the format tag (1
    // is PCM), the channel count and the bits per sample.
    if (Le(b, 4, 4) != b.size() - 8 || Le(b, 20, 2) != 1 || Le(b, 22, 2) != 1 || Le(b, 34, 2) != 16) return std::nullopt;
    // The data chunk must start at byte 36 and fill the rest of the file, so a WAV with any extra
    // chunk is refused even if players accept it.
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || Le(b, 40, 4) != b.size() - 44) return std::nullopt;
    Wav w;
    w.rate = static_cast<int>(Le(b, 24, 4));
    // One channel of two bytes makes the byte rate twice the sample rate, as 88200 for 44100.
    if (Le(b, 28, 4) != static_cast<uint32_t>(w.rate) * 2) return std::nullopt;
    // The casts through 16 bits bring the sign back: FFFF hex reads as 65535, becomes -1 and is
    // stored as -1/32768.
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(Le(b, i, 2))) / 32768.0);
    return w;
}

// A missing or malformed index makes parse throw, which fails the calling test.
nlohmann::json ReadIndex() {
    std::ifstream in(kAudio / Korvu::SoundGen::kIndexFile);
    return nlohmann::json::parse(in);
}

// Loudest RMS over 10 ms windows, in dB full scale.
double LoudnessDb(const Wav& w) {
    // At 44100 Hz a window is 441 samples and moves on by 110, so a short knock cannot be split
    // between windows and read too quiet.
    const size_t window = static_cast<size_t>(w.rate / 100);
    double best = 0.0;
    for (size_t start = 0; start + window <= w.samples.size(); start += window / 4) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += w.samples[i] * w.samples[i];
        best = std::max(best, sum / static_cast<double>(window));
    }
    // best is a mean square, not a root, hence 10 and not 20. Silence, or a clip shorter than one
    // window, gives minus infinity.
    return 10.0 * std::log10(best);
}

// RMS frequency in Hz: the square root of the power-weighted mean of f^2, read from the energy of
// the first difference (|1 - e^{-iw}|^2 = 4 sin^2(w/2)).
double BrightnessHz(const Wav& w) {
    double energy = 0.0, slope = 0.0;
    for (size_t i = 1; i < w.samples.size(); ++i) {
        energy += w.samples[i] * w.samples[i];
        slope += (w.samples[i] - w.samples[i - 1]) * (w.samples[i] - w.samples[i - 1]);
    }
    // Half the root of slope / energy is sin(w/2), so asin gives w/2 and the frequency is that
    // times rate / pi. A ratio of 2 gives pi/4, a quarter of the sample rate. The sums are finite,
    // so the ratio can pass 4, and min keeps asin in its domain.
    return std::asin(std::min(1.0, std::sqrt(slope / energy) / 2.0)) * w.rate / std::numbers::pi;
}

// The floor turns a gain of zero into -180 dB instead of minus infinity.
double Db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-9)); }

}  // namespace

TEST(SoundGen, RegeneratingGivesTheCommittedBytes) {
    // Two runs side by side: they share nothing, so any hidden state would show as a difference.
    auto other = std::async(std::launch::async, Korvu::SoundGen::RenderSoundSet);
    const std::vector<OutputFile> first = Korvu::SoundGen::RenderSoundSet();
    const std::vector<OutputFile> second = other.get();
    // This must stop the test on a mismatch, since the loop indexes both lists by i.
    ASSERT_EQ(first.size(), second.size());
    std::set<fs::path> generated;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path << " differs between two runs";
        EXPECT_TRUE(ReadBytes(kAudio / first[i].path) == first[i].bytes)
            << first[i].path << " is not what the generator writes; run the regen-audio target";
        // Both sides of the lookup below are normalised, so a different spelling of the same path
        // still matches.
        generated.insert(fs::path(first[i].path).lexically_normal());
    }
    // The reverse check: each regular file under the audio folder, the index included, must be
    // among the generator's outputs, so a stale clip fails here.
    for (const auto& entry : fs::recursive_directory_iterator(kAudio)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), kAudio).lexically_normal();
        EXPECT_TRUE(generated.count(rel)) << rel << " is committed but no recipe makes it";
    }
}

TEST(SoundGen, IndexListsValidClipsForEveryLoadedList) {
    const nlohmann::json index = ReadIndex();
    // The lists the ball template and the sound managers fill.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"PyramidBallPrefab",
         {"_ballToBallSounds", "_ballToBaorderSounds", "_ballToBoardSounds", "_ballToTableSounds",
          "_cueToBallSounds", "_pocketSounds"}},
        {"SoundManager",
         {"winowOpenSound", "winSound", "looseSound", "starsSound", "playButtonSound", "backButtonSound",
          "OKButtonSound", "clickSound", "foulSound", "turnSound", "timebackSound", "wheelTickSound",
          "discountLives", "ballsCounted", "ballPlaced", "ballRacked"}},
        {"GameSoundManager", {"_resetRackAudioClips", "_chalkAudioClips"}},
        {"MusicManager", {"playlist"}},
    };
    // The contains calls must come first, because operator[] on a const json needs the key to
    // exist.
    for (const auto& [owner, fields] : expected)
        for (const std::string& field : fields)
            EXPECT_TRUE(index.contains(owner) && index[owner].contains(field) && !index[owner][field].empty())
                << owner << "." << field << " has no clips";

    // This walks the index itself, so clips in lists not named above are checked too.
    for (const auto& [owner, fields] : index.items()) {
        for (const auto& [field, clips] : fields.items()) {
            for (const auto& clip : clips) {
                const fs::path path = kAssets / clip.get<std::string>();
                SCOPED_TRACE(path.string());
                ASSERT_TRUE(fs::exists(path));
                const std::optional<Wav> wav = ParseWav(ReadBytes(path));
                ASSERT_TRUE(wav.has_value()) << "not a mono 16-bit PCM WAV";
                EXPECT_TRUE(wav->rate == 44100 || wav->rate == 22050) << wav->rate;
                // More than 10 ms is needed because LoudnessDb measures whole windows of that
                // length and the end-of-clip test counts back as far.
                EXPECT_GT(wav->samples.size(), static_cast<size_t>(wav->rate / 100));
            }
        }
    }
}

TEST(SoundGen, BallListsGetLouderAndBrighterFromSoftToHard) {
    const nlohmann::json index = ReadIndex();
    for (const auto& [field, clips] : index["PyramidBallPrefab"].items()) {
        // The limits start afresh for each list, so clips are compared only with the one before
        // them in the same list, and their order in the index is what is tested.
        double lastLoudness = -1e9, lastBrightness = 0.0;
        std::string last = "(none)";
        for (const auto& clip : clips) {
            const std::string name = clip.get<std::string>();
            const Wav wav = ParseWav(ReadBytes(kAssets / name)).value();
            const double loudness = LoudnessDb(wav), brightness = BrightnessHz(wav);
            EXPECT_GT(loudness, lastLoudness) << field << ": " << name << " is not louder than " << last;
            EXPECT_GT(brightness, lastBrightness) << field << ": " << name << " is not brighter than " << last;
            lastLoudness = loudness;
            lastBrightness = brightness;
            last = name;
        }
    }
}

TEST(SoundGen, ClipsNeverClipAndStartAndEndCleanly) {
    const nlohmann::json index = ReadIndex();
    for (const auto& [owner, fields] : index.items()) {
        const bool loops = owner == "MusicManager";
        for (const auto& [field, clips] : fields.items()) {
            for (const auto& clip : clips) {
                const std::string name = clip.get<std::string>();
                SCOPED_TRACE(name);
                const Wav wav = ParseWav(ReadBytes(kAssets / name)).value();
                const std::vector<double>& s = wav.samples;
                double peak = 0.0, largestStep = 0.0;
                for (size_t i = 0; i < s.size(); ++i) {
                    peak = std::max(peak, std::abs(s[i]));
                    if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
                }
                // -0.5 dB is a peak of about 0.944 of full scale.
                EXPECT_LT(Db(peak), -0.5) << "peak at full scale";
                if (loops) {
                    // The jump from the last sample back to the first is no bigger than the loop's own steps.
                    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "audible seam";
                } else {
                    EXPECT_EQ(s.front(), 0.0) << "starts with a step";
                    double tail = 0.0;
                    // Over the last 10 ms, -60 dB is 0.001 of full scale, so 16-bit values up to
                    // 32 pass and 33 fails.
                    for (size_t i = s.size() - static_cast<size_t>(wav.rate / 100); i < s.size(); ++i)
                        tail = std::max(tail, std::abs(s[i]));
                    EXPECT_LT(Db(tail), -60.0) << "still sounding at the end";
                }
            }
        }
    }
}
