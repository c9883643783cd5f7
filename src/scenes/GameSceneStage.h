#pragma once
// What every game scene stands on: the room (the persistent one when loaded, else built here),
// the perspective main camera the player controller drives (the room's own camera gives way
// while the game runs and comes back when the scene goes), the top camera with its sizing, and
// the game object with the interface sounds, music and game sounds.
namespace Korvu::Audio {
class GameSoundManager;
}
namespace Korvu::Engine {
class Camera;
class GameObject;
}  // namespace Korvu::Engine

namespace Korvu::Game {

struct GameSceneStage {
    Engine::Camera* mainCamera = nullptr;
    Engine::GameObject* topCamera = nullptr;
    Engine::GameObject* gameObject = nullptr;  // null when the room cannot be built
    Audio::GameSoundManager* sounds = nullptr;
};

inline constexpr const char* kGameMainCamera = "Main Camera";
inline constexpr const char* kGameTopCamera = "Top Camera";

// Errors are logged with `sceneName` in front.
GameSceneStage BuildGameSceneStage(const char* sceneName, const char* gameObjectName);

}  // namespace Korvu::Game
