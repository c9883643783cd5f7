#pragma once
// What each of the engine's six quality levels draws. Levels 0-2 serve the lobby and 3-5 the
// games, each triple low, medium, high: low is fast on any device, medium the default, high has
// everything on. The renderer reads the record of the current level; this header depends on the
// engine only.
namespace Korvu::Engine {

struct QualitySettings {
    int msaaSamples = 0;          // multisamples of the 3D image; 0: none
    bool shadows = false;         // the lamps' shadow maps of balls and cue, and soft drop shadows
    int reflectionDetail = 0;     // 0: no reflections, 1: low-resolution room probes, 2: full resolution
    float resolutionScale = 1.0f; // 3D pass resolution as a fraction of the window's
    int shadowMapSize = 0;        // texels a side of each lamp's shadow map
    int shadowLamps = 0;          // lamps that cast shadow maps (the first that can), at most 2
    int shadowTaps = 0;           // filtered taps per shadow lookup: 1, or 4 (softer)
    int environmentSize = 0;      // pixels a side of each face of a room probe's cube map
    bool edgeSmoothing = false;   // a cheap filter over edges where the 3D image is not multisampled
    float softwarePixels = 0.0f;  // most 3D pixels (millions) on a CPU rasteriser; 0: no limit
    // The least the measured frame time may take that budget down to (millions); 0 or no budget:
    // the budget stays as it is.
    float softwareLeastPixels = 0.0f;
    int softwareShadowMapSize = 0;  // texels a side of a shadow map on a CPU rasteriser; 0: shadowMapSize
};

inline constexpr int QUALITY_LEVEL_COUNT = 6;

// The record of `level`, clamped to 0..5 as the engine clamps its level.
const QualitySettings& QualitySettingsForLevel(int level);
// The record of Application::qualityLevel().
const QualitySettings& CurrentQualitySettings();

}  // namespace Korvu::Engine
