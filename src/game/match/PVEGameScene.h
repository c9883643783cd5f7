#pragma once
// The match scene: the room (the persistent one when loaded, else built here), the perspective
// camera the player controller drives, the top camera, the two decision arrows and the match game
// object with its sounds.
#include "game/base/GameSceneStage.h"

namespace Korvu::Engine {
class Scene;
}

namespace Korvu::Game {

class GameUIView;

class PVEGameScene {
public:
    static constexpr const char* kName = "PVEGameScene";
    static constexpr const char* kGameObject = "PVEGame";
    static constexpr const char* kMainCamera = kGameMainCamera;
    static constexpr const char* kTopCamera = kGameTopCamera;
    static constexpr const char* kArrow1 = "Arrow1";
    static constexpr const char* kArrow2 = "Arrow2";
    // Children of each arrow: the graphic above the target (hidden in the top view) and the
    // ring on the cloth round it.
    static constexpr const char* kArrowGraphic = "Graphic";
    static constexpr const char* kArrowMark = "Mark";
    // The arrow's tip lies this far under the arrow's origin (scene units).
    static constexpr float kArrowTipBelow = 0.13f;
    // The ring's height over the cloth (scene units).
    static constexpr float kArrowMarkHeight = 0.002f;

    static void Build(Engine::Scene& scene);
    static void Register();
    // The interface the next built scene hands to its game (null: none). Not owned.
    static void SetInterface(GameUIView* ui) { s_interface = ui; }

private:
    static inline GameUIView* s_interface = nullptr;
};

}  // namespace Korvu::Game
