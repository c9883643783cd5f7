#pragma once
// The cue model template "Prefabs/CueDefaultPrefab": origin at the tip, about 1.45 m long, a
// 12 mm tip (the first chunk carries the chalked leather tip and the white ferrule); children
// "Chunks" (segments of about 80 mm from the tip, each touchable) and "Cuts" (the caps shown where
// the cue is cut off in front of the camera).

namespace Korvu::GameCore::Cue {

class CuePrefabs {
public:
    static constexpr float LENGTH = 1.45f;      // scene units (m)
    static constexpr float TIP_RADIUS = 0.006f;
    static constexpr float BUTT_RADIUS = 0.0155f;
    static constexpr float CHUNK_LENGTH = 0.08f;
    static constexpr float TIP_LENGTH = 0.012f;      // the leather tip, chalked blue
    static constexpr float FERRULE_LENGTH = 0.022f;  // the white ferrule behind it
    static void Register();
};

}  // namespace Korvu::GameCore::Cue
