#pragma once
// Physics and game geometry are in millimetres; the engine's scene is in metres.

namespace Korvu::GameCore::Physics {

// Physics millimetres to scene units; dividing by it turns a scene point into a physics position.
inline constexpr float KORVU_WORLD_SCALE = 0.001f;

}  // namespace Korvu::GameCore::Physics
