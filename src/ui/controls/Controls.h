#pragma once
// Controls of the windows and the game interface: selector, tab pages, on/off images, the view
// toggle, the hint and time-back buttons. Fields are set where the object is built, before Awake.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace Korvu::UIControllers::Controllers {

// One choice of a selector: a button whose matte shows the active colour when chosen.
class SelectorButtonController : public Engine::Behaviour {
public:
    Engine::Event<int> OnPressed;
    glm::vec4 _activeColor{0.90f, 0.70f, 0.32f, 1.0f};
    Engine::ObjectRef<Engine::Visual> _matteImage;

    void Init(int index);
    void SetActive(bool active);
    int index() const { return _index; }

protected:
    void OnDestroy() override;

private:
    int _index = -1;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::EventToken _clickToken;
};

class SelectorController : public Engine::Behaviour {
public:
    Engine::Event<int> OnSelected;
    std::vector<Engine::ObjectRef<SelectorButtonController>> _selectorItems;

    void Init(int activeItem);
    void UpdateActiveItem(int index);
    int currentActiveItem() const { return _currentActiveItem; }

private:
    int _currentActiveItem = -1;
};

class TabButtonController : public Engine::Behaviour {
public:
    Engine::Event<int> OnPressed;
    glm::vec4 _activeColor{0.90f, 0.70f, 0.32f, 1.0f};
    glm::vec4 _inactiveColor{0.35f, 0.30f, 0.26f, 1.0f};
    Engine::ObjectRef<Engine::Visual> _triangle;
    bool _active = false;

    void Init(int index);
    void SetActive(bool active);
    void UpdateTab();
    int index() const { return _index; }

protected:
    void OnDestroy() override;

private:
    int _index = -1;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::EventToken _clickToken;
};

// Tab pages: one page per tab, tab 0 first.
class TabsController : public Engine::Behaviour {
public:
    std::vector<Engine::ObjectRef<TabButtonController>> _tabs;
    std::vector<Engine::ObjectRef<Engine::GameObject>> _tabsContent;

    void RightTab();
    void LeftTab();
    void UpdateactiveTab(int index);
    int currentActiveTab() const { return _currentActiveTab; }

protected:
    void Awake() override;

private:
    int _currentActiveTab = -1;
};

// Shows one of two images (stars, hint choices).
class ToggleSpriteController : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::GameObject> offImage;
    Engine::ObjectRef<Engine::GameObject> onImage;

    void SetIsOn(bool on);
    bool isOn() const { return _isOn; }

private:
    bool _isOn = false;
};

// The 2D / 3D view switch. A click on the object's button toggles it.
class ToggleButtonController : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::GameObject> offImage;
    Engine::ObjectRef<Engine::GameObject> onImage;

    void OnToggle();
    void Set2DMode();
    void Set3DMode();
    bool isPressed() const { return _isPressed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    bool _isPressed = false;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::EventToken _clickToken;
};

// Labels for the hint modes X1 = 0, X2 = 1, X0 = 2, in that order.
class HintButtonController : public Engine::Behaviour {
public:
    std::vector<Engine::ObjectRef<Engine::GameObject>> texts;
    void SetMode(int hintMode);
};

class TimeBackButtonController : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::Text> countText;
    void SetCont(int count);
};

}  // namespace Korvu::UIControllers::Controllers
