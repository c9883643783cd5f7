#pragma once
// The tutorial interface: the quest interface plus the eleven animation panels of
// TutorialGameUIDependencies, shown and hidden by the level's steps through TutorialGameUIView.
// Each operation keeps the view's record (the defaults) and switches the objects. While a panel
// speaks, the game interface's notice band gives way, so the player reads one instruction at a
// time; the targets a panel points at (power, tip point, tilt) are the running level's.
#include "engine/Object.h"
#include "game/tutorial/TutorialGameUIView.h"
#include "gameui/GoalGameUIManager.h"
#include "gameui/tutorial/TutorialGameUIDependencies.h"

namespace Korvu::Game::Tutorial {
class TutorialGameBase;
}

namespace Korvu::Game::UI {

class TutorialGameUIManager : public GoalGameUIManager, public TutorialGameUIView {
public:
    // Makes the interface on a new object under `parent` (null: the scene root).
    static TutorialGameUIManager* Create(Engine::GameObject* parent = nullptr);

    void Init() override;
    void ShowSuccessWindow(int starCount) override;
    void ShowFailWindow() override;

    // TutorialGameUIView
    void HideAllPanels() override;
    void SetAnimationPanelActive(TutorialPanel panel, bool active) override;
    void SetPowerAnimationPanelFingerActive(bool active) override;
    void UpdateAroundAnimationShown() override;
    void UpdateZoomAnimationShown() override;
    void ToggleAnimationPanelsRoot() override;

    const TutorialGameUIDependencies* tutorialDependencies() const { return _tutorialDependencies.get(); }

protected:
    void Build() override;
    void LateUpdate() override;

private:
    // Points the panel about to open at the level's target.
    void ShowTargets(TutorialPanel panel);
    // The first child of `panel`: shown or not.
    void SetFirstChildActive(Engine::GameObject* panel, bool active);

    Engine::ObjectRef<TutorialGameUIDependencies> _tutorialDependencies;
    Tutorial::TutorialGameBase* _tutorialGame = nullptr;
};

}  // namespace Korvu::Game::UI
