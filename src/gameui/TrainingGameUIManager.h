#pragma once
// The training interface: the shot-cycle interface with the training row (time-back with its
// "n/3" counter, rerack, ball editing), the done and cancel buttons of ball editing and the rack of
// ball buttons shown while editing.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "gameui/GameBaseUIManager.h"
#include "gameui/GameUIControllers.h"
#include "gameui/TrainingUIStates.h"

namespace Korvu::Game {
class TrainingGame;
}

namespace Korvu::Game::UI {

class TrainingGameUIManager : public GameBaseUIManager {
public:
    // Makes the interface on a new object under `parent` (null: the scene root).
    static TrainingGameUIManager* Create(Engine::GameObject* parent = nullptr);

    void Init() override;
    void EditBalls() override { ChangeState(EditBallstate()); }
    void SetTimeBackEnabled(bool enabled) override;
    void SetTimeBacksCount(int count) override;
    void UpdateRack() override;

    void OnRerack();
    void OnEditBalls();
    void OnEditBallsDone();
    void OnEditBallsCancel();
    void OnTimeBack();

    // Each acts only when its object exists.
    void SetEditBallsButtonEnabled(bool enabled);
    void SetEditBallsStatePanelActive(bool active);
    void SetRackActive(bool active);

    UIBaseState* EditBallstate() const { return _editBallsState.get(); }

    Engine::Button* timeBackButton() const { return _timeBackButton.get(); }
    RackController* rack() const { return _rackController.get(); }
    const std::string& timeBacksText() const;

protected:
    void Build() override;
    // Idle and aiming become training's, and editing the balls is added.
    void CreateStates() override;

private:
    TrainingGame* _trainingGame = nullptr;
    std::unique_ptr<UIEditBallsState> _editBallsState;
    Engine::ObjectRef<Engine::GameObject> _trainingPanel, _editBallsStatePanel, _rack;
    Engine::ObjectRef<RackController> _rackController;
    Engine::ObjectRef<Engine::Button> _timeBackButton, _editBallsButton, _rerackButton;
    Engine::ObjectRef<UIControllers::Controllers::TimeBackButtonController> _timeBackCounter;
};

}  // namespace Korvu::Game::UI
