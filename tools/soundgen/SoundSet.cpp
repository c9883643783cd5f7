/*
 * Gathers the clip lists of the four recipe groups into one set and turns it into files in memory:
 * a WAV for each clip, then a JSON index built from the same set, so both follow the builders'
 * order. The helpers for jitter, level and file names keep no state; only Jitter draws random
 * numbers, from the caller's stream.
 */
#include "SoundSet.h"

#include <algorithm>
#include <cstdio>

#include "Recipes.h"
#include "Wav.h"

namespace Korvu::SoundGen {

// Each mode takes two draws, frequency before gain, so adding a mode shifts every later draw from
// the same rng. A freqSpread of 0.02 keeps the factor between 0.98 and 1.02.
std::vector<Mode> Jitter(std::vector<Mode> modes, Rng& rng, double freqSpread, double gainSpread) {
    for (Mode& m : modes) {
        m.freq *= 1.0 + freqSpread * rng.Bipolar();
        m.gain *= 1.0 + gainSpread * rng.Bipolar();
    }
    return modes;
}

void SetLevel(Signal& s, int rate, double levelDb) {
    const double level = ShortTermLevel(s, rate);
    // A level of zero would divide by zero, so such a clip stays as it is.
    if (level > 0.0) Scale(s, DbToGain(levelDb) / level);
}

void SetPeak(Signal& s, double peakDb) {
    const double peak = Peak(s);
    if (peak > 0.0) Scale(s, DbToGain(peakDb) / peak);
}

void LimitList(ClipList& list, double ceilingDb) {
    double peak = 0.0;
    for (const Clip& c : list.clips) peak = std::max(peak, Peak(c.samples));
    const double ceiling = DbToGain(ceilingDb);
    if (peak <= ceiling) return;
    // One factor for the whole list keeps the ratios between clips: peaks of 2.0 and 1.0 under a 0
    // dB ceiling become 1.0 and 0.5.
    for (Clip& c : list.clips) Scale(c.samples, ceiling / peak);
}

std::string NumberedFile(const std::string& folder, const std::string& stem, int index) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", index);
    return folder + "/" + stem + "_" + number + ".wav";
}

std::vector<ClipList> BuildSoundSet() {
    std::vector<ClipList> set;
    for (auto builder : {BallClipLists, GameClipLists, InterfaceClipLists, MusicClipLists}) {
        std::vector<ClipList> part = builder();
        for (ClipList& l : part) set.push_back(std::move(l));
    }
    return set;
}

namespace {

// The index: {"owner": {"field": ["Audio/…wav", …], …}, …} with owners and fields in build order.
std::string IndexJson(const std::vector<ClipList>& set) {
    std::string out = "{\n";
    for (size_t i = 0; i < set.size(); ++i) {
        // Only neighbours are compared, so the lists of one owner must sit together in the set; a
        // split owner would open the same JSON key twice.
        const bool newOwner = i == 0 || set[i].owner != set[i - 1].owner;
        const bool lastOfOwner = i + 1 == set.size() || set[i + 1].owner != set[i].owner;
        if (newOwner) out += "  \"" + set[i].owner + "\": {\n";
        out += "    \"" + set[i].field + "\": [";
        for (size_t k = 0; k < set[i].clips.size(); ++k) {
            out += (k == 0 ? "\n" : ",\n");
            out += "      \"" + std::string(kAudioFolder) + "/" + set[i].clips[k].file + "\"";
        }
        out += "\n    ]";
        out += lastOfOwner ? "\n  }" : ",\n";
        if (lastOfOwner) out += (i + 1 == set.size()) ? "\n" : ",\n";
    }
    out += "}\n";
    return out;
}

}  // namespace

std::vector<OutputFile> RenderSoundSet() {
    const std::vector<ClipList> set = BuildSoundSet();
    std::vector<OutputFile> files;
    for (const ClipList& list : set)
        for (const Clip& clip : list.clips) files.push_back({clip.file, EncodeWav(clip.samples, clip.rate)});
    const std::string index = IndexJson(set);
    files.push_back({kIndexFile, std::vector<uint8_t>(index.begin(), index.end())});
    return files;
}

}  // namespace Korvu::SoundGen
