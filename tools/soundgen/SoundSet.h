#pragma once
// The game's whole set of synthesised clips and their index file.
//
// Clip lists are grouped by the object that loads them (the ball template, the sound managers)
// and named by the field the list fills. Ball lists run from the softest to the hardest hit.
#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace Korvu::SoundGen {

struct Clip {
    std::string file;  // relative to the audio folder, e.g. "Balls/ball_to_ball_00.wav"
    int rate = kSfxRate;
    Signal samples;
    bool loop = false;  // music: the end runs seamlessly into the start
};

struct ClipList {
    std::string owner;  // "PyramidBallPrefab", "SoundManager", "GameSoundManager", "MusicManager"
    std::string field;  // the list it fills, e.g. "_ballToBallSounds"
    std::vector<Clip> clips;
};

struct OutputFile {
    std::string path;  // relative to the audio folder
    std::vector<uint8_t> bytes;
};

// The index file's name inside the audio folder; it lists paths relative to the assets folder.
inline constexpr const char* kIndexFile = "clips.json";
inline constexpr const char* kAudioFolder = "Audio";

std::vector<ClipList> BuildSoundSet();
// Every WAV file and the index, in a fixed order. Same source, same bytes.
std::vector<OutputFile> RenderSoundSet();

}  // namespace Korvu::SoundGen
