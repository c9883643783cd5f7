#pragma once
// The player's graphics quality (0 low, 1 medium, 2 high): room reflections and the engine
// quality level, which is 3 higher while a game is being played.
#include "engine/Event.h"

namespace Korvu::Managers {

class QualityManager {
public:
    // Raised with the quality being applied, before the engine level changes; the room switches
    // its reflections on it.
    static inline Engine::Event<int> QualityChanged;

    // Quality 0, 1 or 2; any other value changes nothing.
    static void SetQuality(int quality);
    // The engine level `quality` stands for, or -1 for a value that is not a quality.
    static int EngineLevel(int quality, bool gameRunning);
};

}  // namespace Korvu::Managers
