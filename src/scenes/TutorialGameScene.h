#pragma once
// The tutorial level scenes: one scene "TutorialGameScene_NN" per tutorial file, built by the quest
// level builder with the file's tutorial class, plus the direction arrows: arrowheads on the cloth
// in front of ball 0, one set per table size, sliding along the shot's direction. Started without
// tutorial launch data (straight from the command line) a level is launched as the tutorial
// launches it, with its own level number and the aiming hint.
#include <vector>

#include "game/tutorial/TutorialLevel.h"

namespace Korvu::Engine {
class GameObject;
class Scene;
}  // namespace Korvu::Engine

namespace Korvu::Game::Tutorial {

class TutorialGameScene {
public:
    static constexpr const char* kDirectionArrows = "DirectionArrows";

    // Reads the tutorial files and adds each level to the build under its scene name.
    static void Register();
    // The levels Register added, in number order.
    static const std::vector<TutorialLevel>& levels() { return s_levels; }

    static void Build(Engine::Scene& scene, const TutorialLevel& level);
    // The arrows of both table sizes: child = table size, turned to the level's yaw + 180 degrees
    // (its forward points back along the cue), holding three arrowheads.
    static Engine::GameObject* MakeDirectionArrows(const TutorialLevel& level);

private:
    static inline std::vector<TutorialLevel> s_levels;
};

}  // namespace Korvu::Game::Tutorial
