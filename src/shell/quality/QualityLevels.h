#pragma once
// What each of the engine's six quality levels draws. Levels 0-2 serve the lobby and 3-5 the
// games, each triple low, medium, high. The renderer reads the record of the current level; this
// header depends on the engine only.
namespace Korvu::Engine {

struct QualitySettings {
    int msaaSamples = 0;          // multisample count of the window's framebuffer; 0: none
    bool shadows = false;         // the balls' and cue's shadow detail on the cloth
    int reflectionDetail = 0;     // 0: no reflections, 1: low-resolution probes, 2: full resolution
    float resolutionScale = 1.0f; // 3D pass resolution as a fraction of the window's
};

inline constexpr int QUALITY_LEVEL_COUNT = 6;

// The record of `level`, clamped to 0..5 as the engine clamps its level.
const QualitySettings& QualitySettingsForLevel(int level);
// The record of Application::qualityLevel().
const QualitySettings& CurrentQualitySettings();

}  // namespace Korvu::Engine
