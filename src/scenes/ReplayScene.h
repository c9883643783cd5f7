#pragma once
// "ReplayScene": a shot file shown in the room, its balls played again by a ShotReplay, with a
// label and the controls of ReplayControls (speed, camera, again, close). The game opens it with
// `--replay FILE`.
#include <string>

#include "replay/ShotRecord.h"

namespace Korvu::Engine {
class Scene;
}

namespace Korvu::Replay {

class ReplayScene {
public:
    static constexpr const char* kName = "ReplayScene";
    static constexpr const char* kObject = "Replay";

    // The shot the scene plays and the file it came from; set before the scene loads.
    static void SetShot(const ShotRecord& shot, const std::string& file);
    static void ClearShot();
    static void Register();
    static void Build(Engine::Scene& scene);
};

}  // namespace Korvu::Replay
