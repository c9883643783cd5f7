/*
 * Gives the game's windows their behaviour: pause, settings, exit confirmation, hint choice,
 * rewarded offers, results and plain messages. Awake attaches handlers to the buttons and widgets
 * held in the controller's fields, and from then on clicks drive everything. A typical handler
 * plays a sound, closes its window and asks the current WindowsHost to act, so the controllers
 * hold no pointer to the game. Offers go through OfferAd, which calls the controller's Grant once
 * the reward arrives. Result windows also run a routine, begun in Start, that lights the stars
 * before it shows the buttons.
 */
#include "ui/windows/Windows.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "ui/controls/Animations.h"
#include "ui/controls/FPSController.h"
#include "ui/controls/UISounds.h"
#include "ui/windows/GameReports.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowsHost.h"
#include "utils/Log.h"

namespace Korvu::UIControllers::WindowsControllers {

using namespace Korvu::Engine;
using Analytics::AnalyticsManager;
using Managers::Settings;
using Managers::WindowManager;
using Utils::Log;

namespace {

// Looked up at each use, so a handler bound in Awake reaches the host installed at the moment of
// the click.
WindowsHost& Host() { return WindowsHost::Get(); }

// The running tutorial's own event; nothing in any other game.
void TutorialReport(void (*tutorial01)(), void (*tutorial02)(), void (*tutorial03)()) {
    void (*report)() = nullptr;
    // Tutorial022 has no slot here and falls to default, although IsTutorial counts it as a
    // tutorial. A null slot, as in an empty TutorialReports, is skipped by the test after the
    // switch.
    switch (Host().runningGame()) {
        case RunningGame::Tutorial01: report = tutorial01; break;
        case RunningGame::Tutorial02: report = tutorial02; break;
        case RunningGame::Tutorial03: report = tutorial03; break;
        default: break;
    }
    if (report) report();
}

bool IsTutorial(RunningGame g) {
    return g == RunningGame::Tutorial01 || g == RunningGame::Tutorial02 || g == RunningGame::Tutorial03 ||
           g == RunningGame::Tutorial022;
}

// A quest or tutorial level: a game with lives and time-backs of its own.
bool IsGoalGame(RunningGame g) { return g == RunningGame::Quest || IsTutorial(g); }

}  // namespace

// A field left empty is skipped without an error, so a template may omit a button. Add appends:
// binding the same button twice would run both actions on one click.
void WindowController::Bind(const ButtonRef& button, std::function<void()> action) {
    if (Button* b = button.get()) b->onClick.Add(std::move(action));
}

// The report goes first because TutorialReport asks the host which tutorial is running, and
// LoadLobby may change that answer. The three pointers are captured by value, so a temporary
// TutorialReports is fine as the argument.
void WindowController::BindHome(const ButtonRef& button, TutorialReports reports) {
    Bind(button, [this, reports] {
        TutorialReport(reports.tutorial01, reports.tutorial02, reports.tutorial03);
        Close();
        Host().LoadLobby();
    });
}

// Keeps the order of BindHome: report while the finished level is still the running one, then
// close, then restart.
void WindowController::BindAgain(const ButtonRef& button, TutorialReports reports) {
    Bind(button, [this, reports] {
        TutorialReport(reports.tutorial01, reports.tutorial02, reports.tutorial03);
        UISounds::Play(UISound::PlayButton);
        Close();
        Host().RestartLevel();
    });
}

// Works on the controller's own object, so the controller has to sit on the window's root.
// Handlers may run on after this call, since the window is destroyed only at the end of the frame.
void WindowController::Close() { WindowManager::CloseWindow(gameObject()); }

void WindowController::OfferAd(Ads::RewardedOffer& offer, Ads::RewardedPurpose purpose, std::function<void()> grant) {
    // A window closed in this frame is only destroyed at its end: it takes no result either.
    ObjectRef<GameObject> window = gameObject();
    // Each grant passed in this file captures a bare `this`. Testing the window through a weak
    // reference first keeps a late reward from calling into a controller that is gone.
    auto granted = [window, grant = std::move(grant)] {
        if (GameObject* w = window.get(); w && !w->isDestroyPending()) grant();
    };
    // A false result means that no video was started, so the grant will not run and the player
    // gets the notice instead.
    if (!offer.Show(purpose, std::move(granted), {})) WindowManager::ShowAdNotReadyWindow();
}

// --- Pause ---

void PauseWindowController::Awake() {
    Log::Push("PAUSE MENU AWAKE");
    Bind(_resumeButton, [this] {
        GameReports::Report(GameMoment::Resumed);
        UISounds::Play(UISound::OK);
        Close();
    });
    Bind(_restartButton, [this] {
        GameReports::Report(GameMoment::Restarted);
        Close();
        Host().RestartScene();
    });
    // Settings and the exit confirmation open without closing the pause window here. Both buttons
    // of ExitWindowController close all windows, so a pause window still open goes with it.
    Bind(_settingsButton, [] { WindowManager::ShowSettingsWindow(); });
    Bind(_homeButton, [] {
        Settings::setTutorialComplete(true);
        WindowManager::ShowExitConfirmationWindow();
    });
    // Opening the window is what reports the pause; the resume and restart handlers send the
    // matching event when the player leaves it.
    GameReports::Report(GameMoment::Paused);
}

// --- Settings ---

float SettingsWindowController::SnapVolume(float value) {
    // Both bounds are exclusive: 0.97 becomes 1, while 0.95 stays 0.95. This lets a slider dragged
    // almost to the end count as full volume.
    return (value > 0.95f && value < 1.05f) ? 1.0f : value;
}

void SettingsWindowController::BindVolume(const ObjectRef<Slider>& ref, const char* logName, void (*store)(float),
                                          void (*apply)(float)) {
    Slider* slider = ref.get();
    if (!slider) return;
    // The handler is stored inside the slider's own event, so it keeps a weak reference and looks
    // the slider up again on each change.
    ObjectRef<Slider> weak = slider;
    slider->onValueChanged.Add([weak, logName, store, apply](float value) {
        Log::Push(logName, value);
        const float snapped = SnapVolume(value);
        // Moves the handle to the snapped value: dragged to 0.97, it jumps to 1. The quiet setter
        // matters, because a normal one would raise onValueChanged again from inside its own
        // handler.
        if (Slider* s = weak.get(); s && s->value() != snapped) s->SetValueQuietly(snapped);
        store(snapped);
        apply(snapped);
    });
}

void SettingsWindowController::Awake() {
    struct ToggleBinding {
        ObjectRef<Toggle>* toggle;
        bool value;
        std::function<void(bool)> changed;
    };
    // One row per toggle: the field, the stored value to show, and what a change does. The first
    // two rows also tell the host, so the scene changes while the window is open; the last two
    // only update the setting.
    const ToggleBinding toggles[] = {
        {&_showLocationToggle, Settings::locationVisible(),
         [](bool v) {
             Settings::setLocationVisible(v);
             Host().SetLocationActive(v);
         }},
        {&_showTrailsToggle, Settings::trailsVisible(),
         [](bool v) {
             Settings::setTrailsVisible(v);
             Host().SetTrailsVisible(v);
         }},
        {&_clearTrailsToggle, Settings::trailsAutoClear(), [](bool v) { Settings::setTrailsAutoClear(v); }},
        {&_autocueballToggle, Settings::cueballAutoSelect(), [](bool v) { Settings::setCueballAutoSelect(v); }},
    };
    for (const ToggleBinding& b : toggles)
        if (Toggle* t = b.toggle->get()) {
            // Shows the stored value without raising the event; otherwise opening the window would
            // click and write the settings back.
            t->SetIsOnQuietly(b.value);
            // Copies the function out of the row, because the table is a local of Awake and is
            // gone by the time the player touches a toggle.
            t->onValueChanged.Add([changed = b.changed](bool v) {
                UISounds::Play(UISound::Click);
                changed(v);
            });
        }

    // The sliders take their stored values before BindVolume adds the handlers, and quietly, so
    // opening the window neither stores nor applies a volume.
    if (Slider* s = _ballsVolume.get()) s->SetValueQuietly(Settings::soundVolume());
    if (Slider* s = _musicVolume.get()) s->SetValueQuietly(Settings::musicVolume());
    if (Slider* s = _UIVolume.get()) s->SetValueQuietly(Settings::UIVolume());
    BindVolume(_ballsVolume, "BallsVolume", Settings::setSoundVolume,
               [](float v) { Host().SetGameSoundsVolume(v); });
    BindVolume(_musicVolume, "MusicVolume", Settings::setMusicVolume, [](float v) { Host().SetMusicVolume(v); });
    BindVolume(_UIVolume, "UIVolume", Settings::setUIVolume, [](float v) { Host().SetUIVolume(v); });

    Bind(_OKButton, [this] {
        AnalyticsManager::SettingsSaved();
        UISounds::Play(UISound::OK);
        // Each change has already been passed to Settings and, where needed, to the host. OK is
        // the one button here that calls Save.
        Settings::Save();
        Close();
    });
    Bind(_leftButton, [this] {
        if (auto* tabs = _tabsController.get()) tabs->LeftTab();
    });
    Bind(_rightButton, [this] {
        if (auto* tabs = _tabsController.get()) tabs->RightTab();
    });

    if (auto* selector = _graphicsQualitySelector.get()) {
        // Init runs before the handler is added, so showing the current quality cannot be taken
        // for a choice by the player.
        selector->Init(Settings::graphicsQuality());
        selector->OnSelected.Add([](int value) {
            UISounds::Play(UISound::Click);
            Log::Push("QualityChanged", value);
            Settings::setGraphicsQuality(value);
            Host().SetQuality(value);
        });
    }
    AnalyticsManager::SettingsShown();
}

// --- Exit confirmation ---

void ExitWindowController::Awake() {
    Bind(_exitButton, [] {
        UISounds::Play(UISound::Back);
        // The windows close first, and the report precedes Exit so that it is sent while the host
        // still answers for the game being left.
        WindowManager::CloseAllWindows();
        GameReports::Report(GameMoment::Interrupted);
        Host().Exit();
    });
    Bind(_resumeButton, [] {
        UISounds::Play(UISound::OK);
        WindowManager::CloseAllWindows();
    });
}

// --- Hint selection ---

void HintSelectWindowController::Mark(int mode) {
    // Ordered by the values of the HINT constants, not by the field names: HINT_X0 is 2, so it
    // lights _hintX3Controller. A mode outside 0 to 2 turns all three marks off.
    const ObjectRef<Controllers::ToggleSpriteController>* marks[] = {&_hintX1Controller, &_hintX2Controller,
                                                                     &_hintX3Controller};
    for (int i = 0; i < 3; ++i)
        if (auto* m = marks[i]->get()) m->SetIsOn(i == mode);
}

// For the modes that need no video, HINT_X1 and HINT_X0. The mode goes to the game and to its
// interface separately, so both calls are needed to keep them in step.
void HintSelectWindowController::Choose(int mode) {
    UISounds::Play(UISound::Click);
    Mark(mode);
    Host().SetHintsMode(mode);
    Host().SetInterfaceHintMode(mode, false);
    Close();
}

void HintSelectWindowController::Awake() {
    Mark(Host().GetHintMode());
    Bind(_hintX1Button, [this] { Choose(HINT_X1); });
    Bind(_hintX0Button, [this] { Choose(HINT_X0); });
    Bind(_hintX2Button, [this] {
        UISounds::Play(UISound::Click);
        // With the stronger hint already held, the choice applies at once; otherwise Grant waits
        // for the reward. The mark moves only in Grant, so an unfinished video leaves the old
        // choice showing.
        if (Host().hintEnhanced())
            Grant();
        else
            OfferAd(_offer, Ads::RewardedPurpose::StrongerHint, [this] { Grant(); });
    });
    Bind(_closeButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
}

void HintSelectWindowController::Grant() {
    Mark(HINT_X2);
    // The reward may arrive when no game is running; then the mode is not set and the windows just
    // close.
    if (Host().runningGame() != RunningGame::None) {
        Host().SetHintsMode(HINT_X2);
        Host().SetInterfaceHintMode(HINT_X2, false);
    }
    WindowManager::CloseAllWindows();
}

// --- Rewarded offers ---

void AddLivesWindowController::Awake() {
    Bind(_addLivesButton, [this] {
        UISounds::Play(UISound::Click);
        OfferAd(_offer, Ads::RewardedPurpose::ExtraLife, [this] { Grant(); });
    });
    Bind(_closeButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
}

void AddLivesWindowController::Grant() {
    // The game is asked for when the reward arrives, not when the window opened. In a Match, for
    // example, no life is added and the window simply closes.
    if (IsGoalGame(Host().runningGame())) Host().IncreaseLive();
    Close();
}

void AddTimeBacksWindowController::Awake() {
    Bind(_addTimeBacksButton, [this] {
        UISounds::Play(UISound::Click);
        OfferAd(_offer, Ads::RewardedPurpose::Timebacks, [this] { Grant(); });
    });
    Bind(_closeButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
}

void AddTimeBacksWindowController::Grant() {
    const RunningGame game = Host().runningGame();
    // Wider than the rule for lives: Training has shots to take back as well, so it is accepted
    // beside quests and tutorials.
    if (IsGoalGame(game) || game == RunningGame::Training) Host().RestoreTimebacks();
    Close();
}

// --- Results ---

namespace {
// The fail and lose windows' buttons report the same tutorial events.
constexpr WindowController::TutorialReports kLoseHome{AnalyticsManager::Tutorial01LoseHomePressed,
                                                      AnalyticsManager::Tutorial02LoseHomePressed,
                                                      AnalyticsManager::Tutorial3LoseHomePressed};
constexpr WindowController::TutorialReports kLoseAgain{AnalyticsManager::Tutorial01LoseAgainPressed,
                                                       AnalyticsManager::Tutorial02LoseAgainPressed,
                                                       AnalyticsManager::Tutorial03LoseAgainPressed};
}  // namespace

void FailWindowController::Awake() {
    if (GameObject* skip = _skipButton ? _skipButton->gameObject() : nullptr)
        skip->SetActive(Ads::AdsController::rewardedAdsReady() && !IsTutorial(Host().runningGame()));
    BindHome(_homeButton, kLoseHome);
    BindAgain(_againButton, kLoseAgain);
    Bind(_skipButton, [this] { OfferAd(_offer, Ads::RewardedPurpose::SkipLevel, [this] { Grant(); }); });
}

void FailWindowController::Grant() {
    Close();
    // The level and difficulty are read from the host before NextLevel, which may move them on.
    // Games that are not goal games skip the save but still advance.
    if (Host().launchIsGoalGame()) Player::PlayerProgress::SaveLevelData(Host().questDifficulty(), Host().questLevel(), 0);
    Host().NextLevel();
}

void LoseWindowController::Awake() {
    BindHome(_homeButton, kLoseHome);
    BindAgain(_againButton, kLoseAgain);
}

// Runs in Start, after the derived Awake has bound the buttons. The derived class's static
// _starsCount must hold the result by now, as the routine reads it once.
void ResultWindowController::Start() { StartRoutine(ShowResult()); }

Routine ResultWindowController::ShowResult() {
    if (GameObject* buttons = _buttonsContainer.get()) buttons->SetActive(false);
    const int stars = starsCount();
    // Child i is the text for i + 1 stars: a result of 2 shows child 1 and hides the others. With
    // 0 stars no text is shown.
    if (GameObject* texts = _resultTexts.get())
        for (int i = 0; i < texts->childCount(); ++i) texts->GetChild(i)->SetActive(stars == i + 1);
    GameObject* starsRoot = _stars.get();
    // Limited to the star objects there are, so a larger count cannot index past the last child.
    const int lit = starsRoot ? std::min(stars, starsRoot->childCount()) : 0;
    for (int i = 0; i < lit; ++i) {
        GameObject* star = starsRoot->GetChild(i);
        if (auto* image = star->GetComponent<Controllers::ToggleSpriteController>()) image->SetIsOn(true);
        if (auto* anim = star->GetComponent<Controllers::SuccessStarAnimController>())
            Controllers::FPSController::SetActionFps(anim->PlayAnim());
        // The pause follows every star, the last one too: three stars bring the buttons after 1.5
        // s, none brings them at once.
        co_await Seconds{0.5f};
    }
    ShowButtons();
}

void ResultWindowController::ShowButtons() {
    GameObject* buttons = _buttonsContainer.get();
    if (!buttons) return;
    buttons->SetActive(true);
    Transform& t = buttons->transform();
    // The resting place is read before the move because it is the tween's target. With a rest
    // height of -300 the buttons start at -400 and bounce up to -300 within 1 s.
    glm::vec3 rest = t.localPosition();
    t.setLocalPosition(rest - glm::vec3(0.0f, 100.0f, 0.0f));
    Controllers::FPSController::SetActionFps(Tweens::LocalMoveYTo(t, rest.y, 1.0f).WithEase(Ease::OutBounce));
}

void SuccessWindowController::Awake() {
    BindHome(_homeButton, {AnalyticsManager::Tutorial01WinHomePressed, AnalyticsManager::Tutorial02WinHomePressed,
                           AnalyticsManager::Tutorial03WinHomePressed});
    BindAgain(_againButton, {AnalyticsManager::Tutorial01WinAgainPressed, AnalyticsManager::Tutorial02WinAgainPressed,
                             AnalyticsManager::Tutorial03WinAgainPressed});
    // Unlike home and again, this has no helper of its own, but it keeps their order: report,
    // sound, close, then leave the level.
    Bind(_nextButton, [this] {
        TutorialReport(AnalyticsManager::Tutorial01WinNextPressed, AnalyticsManager::Tutorial02WinNextPressed,
                       AnalyticsManager::Tutorial03WinNextPressed);
        UISounds::Play(UISound::PlayButton);
        Close();
        Host().NextLevel();
    });
}

void WinWindowController::Awake() {
    // With no reports passed, all three pointers are null, so these buttons send no tutorial
    // event.
    BindHome(_homeButton);
    BindAgain(_againButton);
}

void TutorialCompleteWindowController::Awake() {
    Bind(_DoneButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
        // The host is told only after the window has been asked to close, so the game goes on
        // without it.
        Host().GameReady();
    });
}

void MessageWindowController::Awake() {
    Bind(_DoneButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
}

}  // namespace Korvu::UIControllers::WindowsControllers
