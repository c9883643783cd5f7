#pragma once
// Controllers of the lobby's windows. Each choice is stored the moment it is made; every play
// button sets the launch data of its mode, closes its window and then loads the mode's scene.
#include <vector>

#include "engine/Object.h"
#include "ui/controls/Controls.h"
#include "ui/windows/Windows.h"

namespace Korvu::UIControllers::WindowsControllers {

using GameObjectRef = Engine::ObjectRef<Engine::GameObject>;
using SelectorRef = Engine::ObjectRef<Controllers::SelectorController>;

// Shared by the match and training windows: the table size, play and back.
class ParametersWindowController : public WindowController {
public:
    ButtonRef _playButton, _backButton;
    SelectorRef _tableSizeSelector;

protected:
    void Awake() override;
    // Sets the mode's launch data and loads its scene (the window is closed by then).
    virtual void Launch() = 0;
};

// The match against the computer: difficulty 0..3 and the table size.
class GameParametersWindowController : public ParametersWindowController {
public:
    static constexpr const char* SCENE = "PVEGameScene";
    SelectorRef _difficultySelector;

protected:
    void Awake() override;
    void Launch() override;
};

class TrainingParametersWindowController : public ParametersWindowController {
public:
    static constexpr const char* SCENE = "TrainingGameScene";

protected:
    void Launch() override;
};

// One title, level list and description per quest difficulty, one of each shown at a time; the
// arrows step through the difficulties (3 wraps to 0), each on its own table size.
class QuestsWindowController : public WindowController {
public:
    std::vector<GameObjectRef> _titles, _quests, _descriptions;
    ButtonRef _backButton, _playButton, _leftButton, _rightButton;
    // Shown instead of the lists while the build has no quest level.
    GameObjectRef _emptyNotice;
    int _currentDifficulty = 0;

    // Shows difficulty `difficulty` (0 for a value outside 0..3), sets the lobby table to its
    // size and remembers it.
    void SetDifficulty(int difficulty);
    void OnPlay();
    void OnBack();
    void OnLeft();
    void OnRight();

protected:
    void Awake() override;
    void Start() override;
};

// Sets the quest launch data for a level of a difficulty and loads the level's scene
// ("GoalGameLevel_01" for level index 0).
void LaunchQuestLevel(int difficulty, int level);

class UnderСonstructionWindowController : public WindowController {
public:
    ButtonRef DoneButton_, _feadbackButton;

protected:
    void Awake() override;
};

class UpdateWindowController : public WindowController {
public:
    ButtonRef _doneButton, _updateButton, _laterButton;

protected:
    void Awake() override;
};

}  // namespace Korvu::UIControllers::WindowsControllers
