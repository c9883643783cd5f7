#pragma once
// A check scene for the table in play: the billiard room dressed for the 12-foot table, the game
// core with the rack, the cue ball's cue in aiming up the table at the rack and the aiming hint
// on. "AimCheckScene" looks from behind the cue ball along the aim; "AimCheckSceneTop" from the
// top camera over the whole table. Tab switches between the two, Escape quits. Not part of the
// game; the render tests start it.
namespace Korvu::Engine {
class Scene;
}

namespace Korvu::App {

class AimCheckScene {
public:
    static constexpr const char* kName = "AimCheckScene";
    static constexpr const char* kTopName = "AimCheckSceneTop";
    // Object names, for tests.
    static constexpr const char* kGameObject = "AimCheckGame";
    static constexpr const char* kAimCamera = "AimCamera";
    static constexpr const char* kTopCamera = "TopCamera";

    static void Build(Engine::Scene& scene);
    static void BuildTop(Engine::Scene& scene);
    // Adds both views to the engine's build.
    static void Register();
};

}  // namespace Korvu::App
