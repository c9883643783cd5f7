#pragma once
// The quest interface: the shot-cycle interface with the quest plate at the top (the add-lives
// button, the heart with the lives left, the ball with the potted count), the time-back button
// with its counter beside the menu, three hint panels offered a few times in the player's life
// (take the shot back, one more life, the long aiming line), the level's opening card with its
// name and goal, and the tap panel (hidden; nothing shows it). Its scene objects are on the
// container's GoalGameUIDependencies.
//
// The buttons call the quest game: the time-back button its RequestTimeBack (the add-time-backs
// window when none is left), the add-lives button opens the add-lives window, whose reward reaches
// the game through its windows host.
//
// The tutorial interface derives from this one: it calls Build and Init first and then adds or
// hides what it needs (dependencies() names every quest object).
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/goal/GoalGameUIView.h"
#include "gameui/GameBaseUIManager.h"
#include "gameui/GoalGameUIDependencies.h"

namespace Korvu::Game::GoalGames {
class GoalGameBase;
}

namespace Korvu::Game::UI {

class GoalGameUIManager : public GameBaseUIManager, public GoalGameUIView {
public:
    static constexpr const char* kContainerName = "GoalGameUIContainer";
    static constexpr const char* kTimeBackInfoText = "Missed? Tap Back\nto play it again";
    static constexpr const char* kAddLivesInfoText = "Low on lives?\nTap + for one more";
    static constexpr const char* kExtendAimingLinesInfoText = "Stuck? The hints button\ngives a longer line";
    // A hint panel is offered while its counter in the settings is at most this.
    static constexpr int kHintPanelOffers = 2;

    // Makes the interface on a new object under `parent` (null: the scene root).
    static GoalGameUIManager* Create(Engine::GameObject* parent = nullptr);

    void Init() override;
    // Play begins: the opening card goes.
    void Aiming() override;
    // Without the opening card, the tap panel and the hint panels: they are up for a moment only,
    // and lie where the top view has no pocket.
    std::vector<Engine::Rect> ScreenCovers() const override;

    // GoalGameUIView
    void SetLevelInfo(int number, const std::string& name, const std::string& goal) override;
    // Fewer lives: the heart shrinks and the loss sounds, and a hint panel may be offered (7: the
    // time-back, 6 with aiming hints: the long line, 4: one more life); otherwise the heart beats,
    // except for the first count of the scene.
    void SetLivesCount(int count) override;
    // A new highest potted count (not 0) makes the ball jump.
    void SetBallsLeft(int count, int total) override;
    void SetTimeBacksLeft(int count) override;
    void SetTimeBackButtonEnabled(bool enabled) override;
    void HideTimeBackInfoPanel() override;

    void SetTimeBackButtomVisible(bool visible);
    void AddLives() { SetLivesCount(_livesCount + 1); }
    void OnTimeBack();
    void OnAddLivesPressed();
    void OnNextLevel();
    void ShowAddLivesInfoPanel();
    void HideAddLivesInfoPanel();
    void ShowExtendAimingLinesPanel();
    void HideExtendAimingLinesPanel();
    void ShowTimeBackInfoPanel();

    GoalGameUIDependencies* dependencies() const { return _goalGameDependencies.get(); }
    int livesCount() const { return _livesCount; }
    int ballsCount() const { return _ballsCount; }
    const std::string& livesText() const;
    const std::string& ballsText() const;
    const std::string& timeBacksText() const;

protected:
    void Build() override;
    void OnDestroy() override;
    GoalGames::GoalGameBase* goalGame() const { return _goalGame; }

private:
    Engine::ObjectRef<GoalGameUIDependencies> _goalGameDependencies;
    GoalGames::GoalGameBase* _goalGame = nullptr;
    int _livesCount = -1;  // none before the first count
    int _ballsCount = 0;
    Engine::ObjectRef<Engine::Button> _tapButton;
    Engine::ObjectRef<Engine::Text> _timeBacksText;
    bool _addLivesShowed = false;
    bool _extendHintsShowed = false;
};

}  // namespace Korvu::Game::UI
