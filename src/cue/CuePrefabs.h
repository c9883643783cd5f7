#pragma once
// The cue model template "Prefabs/CueDefaultPrefab": origin at the tip, about 1.45 m long, a
// 12 mm tip; children "Chunks" (segments of about 80 mm from the tip, each touchable) and "Cuts"
// (the caps shown where the cue is cut off in front of the camera).

namespace Korvu::GameCore::Cue {

class CuePrefabs {
public:
    static constexpr float LENGTH = 1.45f;      // scene units (m)
    static constexpr float TIP_RADIUS = 0.006f;
    static constexpr float BUTT_RADIUS = 0.0155f;
    static constexpr float CHUNK_LENGTH = 0.08f;
    static void Register();
};

}  // namespace Korvu::GameCore::Cue
