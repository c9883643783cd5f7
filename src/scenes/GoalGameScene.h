#pragma once
// The quest level scenes: one scene "GoalGameLevel_NN" per level file, all built by one builder
// from the level's data. The builder stands the game on the common stage (room, cameras, sounds),
// lays out the level's objects (the layout template per table size, the view's start orientation,
// the first-shot guide arrows) and adds the quest game. Started with no quest launch data (straight
// from the command line) it launches the level as the quests window would: the stored last
// difficulty, its table size and its hints.
#include <functional>
#include <vector>

#include "game/goal/GoalLevel.h"
#include "scenes/GameSceneStage.h"

namespace Korvu::Engine {
class GameObject;
class Scene;
}  // namespace Korvu::Engine

namespace Korvu::Game {
class GameUIView;
}

namespace Korvu::Game::GoalGames {

class GoalGameBase;

class GoalGameScene {
public:
    static constexpr const char* kGameObject = "GoalGame";
    static constexpr const char* kBallsPositions = "BallsPositions";
    static constexpr const char* kCueOrientation = "CueOrientation";
    static constexpr const char* kGoalObjects = "GoalObjects";
    static constexpr const char* kGuideArrow = "GuideArrow";

    // Adds the game component to the scene's game object.
    using GameMaker = std::function<GoalGameBase*(Engine::GameObject& gameObject)>;

    // Reads every level file and adds each readable level to the build under its scene name; a
    // file that cannot be read is logged with the file and the field and left out.
    static void Register();
    // The levels Register added, in number order.
    static const std::vector<GoalLevel>& levels() { return s_levels; }

    static void Build(Engine::Scene& scene, const GoalLevel& level);
    // The interface the next built scene hands to its game (null: its own). Not owned.
    static void SetInterface(GameUIView* ui) { s_interface = ui; }
    // The game class of the scenes built from now on (empty: CommonGoalGame).
    static void SetGameMaker(GameMaker maker) { s_gameMaker = std::move(maker); }

private:
    static inline std::vector<GoalLevel> s_levels;
    static inline GameUIView* s_interface = nullptr;
    static inline GameMaker s_gameMaker;
};

}  // namespace Korvu::Game::GoalGames
