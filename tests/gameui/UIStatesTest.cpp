/*
 * Drives the training interface's state machine through a real training scene and checks which
 * state is current, entered and visible after each change. The fixture builds a manager whose
 * aiming state counts its calls and hands it to the scene before a test starts training, so the
 * states the game reaches by itself are already the replaced ones. The tests then call the
 * manager's change methods directly and read back the state objects, the panels under its root and
 * the star count its success window received.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "gamebase/TrainingFixture.h"
#include "gameui/TrainingGameUIManager.h"

namespace KorvuTest {
namespace {

using Game::UI::TrainingGameUIManager;
using Game::UI::TrainingUIAimingState;
using Game::UI::UIBaseState;

class CountingAimingState : public TrainingUIAimingState {
public:
    using TrainingUIAimingState::TrainingUIAimingState;
    using TrainingUIAimingState::EnterState;
    // The using-declaration above keeps the base's other EnterState overloads visible, which this
    // override would otherwise hide. The count goes up before the base runs, so it records the
    // call whatever the base does.
    void EnterState() override {
        ++enters;
        TrainingUIAimingState::EnterState();
    }
    void ExitState() override {
        ++exits;
        TrainingUIAimingState::ExitState();
    }
    int enters = 0, exits = 0;
};

// A mode's manager as the quest and tutorial ones extend theirs: one state replaced by its own
// subclass, one window of its own.
class ExtendedTrainingUI : public TrainingGameUIManager {
public:
    // The object is kept across scene loads because it is made before the training scene starts
    // and must still be there afterwards.
    static ExtendedTrainingUI* Create() {
        Engine::GameObject* obj = Engine::GameObject::Create("ExtendedTrainingUI");
        Engine::GameObject::DontDestroyOnLoad(obj);
        auto* manager = obj->AddComponent<ExtendedTrainingUI>();
        manager->Build();
        return manager;
    }
    void ShowSuccessWindow(int starCount) override { shownStars = starCount; }
    // Gives null when the aiming state is not the counting subclass, which is how a test notices
    // that the replacement did not take hold.
    CountingAimingState* aiming() const { return dynamic_cast<CountingAimingState*>(AimingState()); }
    // Stays at -1 until the window is asked for, so even a win with 0 stars could be told from no
    // call.
    int shownStars = -1;

protected:
    // The base goes first so that this assignment has the last word on the aiming state; the other
    // states stay as the base made them.
    void CreateStates() override {
        TrainingGameUIManager::CreateStates();
        _aimingState = std::make_unique<CountingAimingState>(this);
    }
};

// The training scene started with the extended interface handed in.
class UIStatesTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        manager = ExtendedTrainingUI::Create();
        Game::TrainingGameScene::SetInterface(manager);
    }

    // A path that finds nothing counts as not shown.
    bool Shown(const char* path) const {
        Engine::GameObject* obj = manager->root()->FindChild(path);
        return obj && obj->activeInHierarchy();
    }
    bool EditButtonEnabled() const {
        return manager->root()->FindChild("TrainingPanel/EditBallsButton")->GetComponent<Engine::Button>()->interactable();
    }

    ExtendedTrainingUI* manager = nullptr;
};

TEST_F(UIStatesTest, ReenteringTheCurrentStateRunsItsExitAndEntryAgain) {
    StartTraining();
    CountingAimingState* aiming = manager->aiming();
    ASSERT_NE(aiming, nullptr) << "the mode's state is not the one entered";
    ConfirmBreakPlacement();
    EXPECT_EQ(manager->currentState(), aiming);
    EXPECT_EQ(aiming->enters, 1);
    EXPECT_EQ(aiming->exits, 0);

    // Aiming is already current here, so a manager that ignored a change to the same state would
    // leave the counts at 1 and 0 instead of 2 and 1.
    manager->Aiming();
    EXPECT_EQ(aiming->enters, 2);
    EXPECT_EQ(aiming->exits, 1);
    EXPECT_TRUE(aiming->stateEntered());
    EXPECT_TRUE(Shown("AimingStatePanel"));
    EXPECT_TRUE(EditButtonEnabled());

    manager->EditBalls();
    EXPECT_EQ(aiming->exits, 2);
    EXPECT_FALSE(aiming->stateEntered());
    EXPECT_FALSE(Shown("AimingStatePanel"));
    EXPECT_TRUE(Shown("Rack"));
}

// Each change leaves the state before (no longer entered) and enters the new one; the win state
// hands its stars to the mode's success window.
TEST_F(UIStatesTest, EveryChangeLeavesTheOldStateAndEntersTheNewOne) {
    StartTraining();
    ExtendedTrainingUI& m = *manager;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<UIBaseState*()> state;
        const char* panel;  // shown while the state is current; null: none of its own
    };
    // Each row starts from the state the row above left, so neighbouring rows must name different
    // states: the old one is expected to be no longer entered.
    const Case cases[] = {
        {"Aiming", [&] { m.Aiming(); }, [&] { return m.AimingState(); }, "AimingStatePanel"},
        {"Offset", [&] { m.Offset(true); }, [&] { return m.OffsetState(); }, "OffsetStatePanel"},
        {"Tilt", [&] { m.Tilt(false); }, [&] { return m.TiltState(); }, "TiltStatePanel"},
        {"Drag", [&] { m.Drag(); }, [&] { return m.DragState(); }, "DragStatePanel"},
        {"SelectCueball", [&] { m.SelectCueball(); }, [&] { return m.SelectCueballState(); }, "SelectCueballPanel"},
        {"EditBalls", [&] { m.EditBalls(); }, [&] { return m.EditBallstate(); }, "EditBallsStatePanel"},
        {"TakeBall", [&] { m.TakeBall(); }, [&] { return m.TakeBallState(); }, nullptr},
        {"Foul", [&] { m.Foul(); }, [&] { return m.FoulState(); }, nullptr},
        {"Idle", [&] { m.Idle(); }, [&] { return m.IdleState(); }, nullptr},
        {"Lose", [&] { m.Lose(); }, [&] { return m.LoseState(); }, nullptr},
        {"Win", [&] { m.Win(2); }, [&] { return m.WinState(); }, nullptr},
    };
    // Null during the first row, since the starting state has no row and so no known panel; only
    // its entered flag is checked. Later, Offset checks that AimingStatePanel is gone, while Foul
    // skips the check because TakeBall has no panel.
    const Case* before = nullptr;
    UIBaseState* previous = m.currentState();
    ASSERT_NE(previous, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        UIBaseState* state = c.state();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(m.currentState(), state);
        EXPECT_TRUE(state->stateEntered());
        EXPECT_FALSE(previous->stateEntered());
        if (c.panel) {
            EXPECT_TRUE(Shown(c.panel));
        }
        if (before && before->panel) {
            EXPECT_FALSE(Shown(before->panel)) << "after " << before->name;
        }
        before = &c;
        previous = state;
    }
    EXPECT_EQ(m.shownStars, 2);
}

}  // namespace
}  // namespace KorvuTest
