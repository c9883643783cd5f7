#pragma once
// The match scene: the room (the persistent one when loaded, else built here), the perspective
// camera the player controller drives, the top camera, the two decision arrows and the match game
// object with its sounds.
#include "game/match/DecisionArrow.h"
#include "scenes/GameSceneStage.h"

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
    static constexpr const char* kArrowGraphic = DecisionArrow::kGraphic;
    static constexpr const char* kArrowMark = DecisionArrow::kMark;
    static constexpr float kArrowTipBelow = DecisionArrow::kTipBelow;
    static constexpr float kArrowMarkHeight = DecisionArrow::kMarkHeight;

    static void Build(Engine::Scene& scene);
    static void Register();
    // The interface the next built scene hands to its game (null: none). Not owned.
    static void SetInterface(GameUIView* ui) { s_interface = ui; }

private:
    static inline GameUIView* s_interface = nullptr;
};

}  // namespace Korvu::Game
