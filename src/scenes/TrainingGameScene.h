#pragma once
// The training scene: the room (the persistent one when loaded, else built here), the
// perspective camera the player controller drives, the top camera, and the training game object
// with its sounds.
#include "scenes/GameSceneStage.h"

namespace Korvu::Engine {
class Scene;
}

namespace Korvu::Game {

class GameUIView;

class TrainingGameScene {
public:
    static constexpr const char* kName = "TrainingGameScene";
    static constexpr const char* kGameObject = "TrainingGame";
    static constexpr const char* kMainCamera = kGameMainCamera;
    static constexpr const char* kTopCamera = kGameTopCamera;

    static void Build(Engine::Scene& scene);
    static void Register();
    // The interface the next built scene hands to its game (null: none). Not owned.
    static void SetInterface(GameUIView* ui) { s_interface = ui; }

private:
    static inline GameUIView* s_interface = nullptr;
};

}  // namespace Korvu::Game
