#pragma once
// Controllers of the windows. Each sits on its window's root; its fields are the window's buttons
// and widgets, set by the template before Awake, where the controller binds them.
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "shell/ads/AdsController.h"
#include "ui/controls/Controls.h"

namespace Korvu::UIControllers::WindowsControllers {

using ButtonRef = Engine::ObjectRef<Engine::Button>;

// Base of the window controllers: binding and closing its own window.
class WindowController : public Engine::Behaviour {
public:
    // A button's own event in each tutorial; null: none.
    struct TutorialReports {
        void (*tutorial01)();
        void (*tutorial02)();
        void (*tutorial03)();
    };

protected:
    void Bind(const ButtonRef& button, std::function<void()> action);
    // Result buttons: the running tutorial's report, then close and go to the lobby, or play the
    // button sound, close and restart the level.
    void BindHome(const ButtonRef& button, TutorialReports reports = {});
    void BindAgain(const ButtonRef& button, TutorialReports reports = {});
    void Close();
    // A rewarded video for `purpose` through the window's own offer; with no ad ready the
    // ad-not-ready window opens instead. `grant` runs on the reward unless the window is closing
    // by then; the offer goes with the window, so a later result reaches nothing.
    void OfferAd(Ads::RewardedOffer& offer, Ads::RewardedPurpose purpose, std::function<void()> grant);
};


class PauseWindowController : public WindowController {
public:
    ButtonRef _resumeButton, _restartButton, _settingsButton, _homeButton;

protected:
    void Awake() override;
};

class SettingsWindowController : public WindowController {
public:
    Engine::ObjectRef<Engine::Toggle> _showLocationToggle, _showTrailsToggle, _clearTrailsToggle, _autocueballToggle;
    ButtonRef _OKButton, _leftButton, _rightButton;
    Engine::ObjectRef<Controllers::TabsController> _tabsController;
    Engine::ObjectRef<Controllers::SelectorController> _graphicsQualitySelector;
    Engine::ObjectRef<Engine::Slider> _ballsVolume, _musicVolume, _UIVolume;

    // A volume strictly between 0.95 and 1.05 is exactly 1.
    static float SnapVolume(float value);

protected:
    void Awake() override;

private:
    void BindVolume(const Engine::ObjectRef<Engine::Slider>& slider, const char* logName, void (*store)(float),
                    void (*apply)(float));
};

class ExitWindowController : public WindowController {
public:
    ButtonRef _exitButton, _resumeButton;

protected:
    void Awake() override;
};

class HintSelectWindowController : public WindowController {
public:
    ButtonRef _hintX1Button, _hintX2Button, _hintX0Button, _closeButton;
    Engine::ObjectRef<Controllers::ToggleSpriteController> _hintX1Controller, _hintX2Controller, _hintX3Controller;

protected:
    void Awake() override;

private:
    void Grant();
    void Mark(int mode);
    void Choose(int mode);
    Ads::RewardedOffer _offer;
};

class AddLivesWindowController : public WindowController {
public:
    ButtonRef _addLivesButton, _closeButton;

protected:
    void Awake() override;

private:
    void Grant();
    Ads::RewardedOffer _offer;
};

class AddTimeBacksWindowController : public WindowController {
public:
    ButtonRef _addTimeBacksButton, _closeButton;

protected:
    void Awake() override;

private:
    void Grant();
    Ads::RewardedOffer _offer;
};

class FailWindowController : public WindowController {
public:
    ButtonRef _homeButton, _againButton, _skipButton;

protected:
    void Awake() override;

private:
    void Grant();
    Ads::RewardedOffer _offer;
};

class LoseWindowController : public WindowController {
public:
    ButtonRef _homeButton, _againButton;

protected:
    void Awake() override;
};

// Win and success: result text for the star count, the stars lit 0.5 s apart, then the buttons
// rise from 100 units below with a bounce.
class ResultWindowController : public WindowController {
public:
    Engine::ObjectRef<Engine::GameObject> _buttonsContainer, _stars, _resultTexts;

protected:
    void Start() override;
    virtual int starsCount() const = 0;

private:
    Engine::Routine ShowResult();
    void ShowButtons();
};

class SuccessWindowController : public ResultWindowController {
public:
    ButtonRef _homeButton, _againButton, _nextButton;
    static inline int _starsCount = 0;

protected:
    void Awake() override;
    int starsCount() const override { return _starsCount; }
};

class WinWindowController : public ResultWindowController {
public:
    ButtonRef _homeButton, _againButton;
    static inline int _starsCount = 0;

protected:
    void Awake() override;
    int starsCount() const override { return _starsCount; }
};

class TutorialCompleteWindowController : public WindowController {
public:
    ButtonRef _DoneButton;

protected:
    void Awake() override;
};

class MessageWindowController : public WindowController {
public:
    ButtonRef _DoneButton;

protected:
    void Awake() override;
};

}  // namespace Korvu::UIControllers::WindowsControllers
