#include "engine/render/QualityLevels.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"

namespace Korvu::Engine {

namespace {

// Contact shadows under the balls and the tone-mapped lamp light are drawn at every level. On a
// CPU rasteriser low draws the fewest 3D pixels, medium its shadow map at half size, and both let
// the frame time shrink the 3D picture to keep the frame rate; high keeps everything.
constexpr QualitySettings LOW{0, false, 0, 0.75f, 0, 0, 0, 0, true, 0.3f, 0.15f};
constexpr QualitySettings MEDIUM{2, true, 1, 1.0f, 1024, 1, 1, 128, true, 0.42f, 0.2f, 512};
constexpr QualitySettings HIGH{4, true, 2, 1.0f, 2048, 2, 4, 160, true, 0.0f, 0.0f};

constexpr std::array<QualitySettings, QUALITY_LEVEL_COUNT> LEVELS = {LOW, MEDIUM, HIGH, LOW, MEDIUM, HIGH};

}  // namespace

const QualitySettings& QualitySettingsForLevel(int level) {
    return LEVELS[static_cast<size_t>(std::clamp(level, 0, QUALITY_LEVEL_COUNT - 1))];
}

const QualitySettings& CurrentQualitySettings() { return QualitySettingsForLevel(Application::qualityLevel()); }

}  // namespace Korvu::Engine
