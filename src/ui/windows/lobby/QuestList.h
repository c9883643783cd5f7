#pragma once
// The quests window's pieces: the row of level buttons of one difficulty (built from the progress
// store, scrolled so the current level is in view, dragged sideways by the finger), one level
// button, and the play button's picture per difficulty.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace Korvu::UIControllers::WindowsControllers {

class LevelButtonsController : public Engine::Behaviour {
public:
    static constexpr int LOCKED = 0;
    static constexpr int OPEN = 1;
    static constexpr int CURRENT = 2;

    // What the button's face shows in one state.
    struct Face {
        std::string sprite;
        glm::vec4 colour{1.0f};
    };

    Engine::Event<int> Pressed;
    Engine::ObjectRef<Engine::Control> _image;
    std::array<Face, 3> _sprites;  // locked, open, current
    Engine::ObjectRef<Engine::GameObject> _stars;  // three children with on/off images
    Engine::ObjectRef<Engine::GameObject> _lock;
    Engine::ObjectRef<Engine::Text> _indexText;

    void Init(int index, int state, int stars);
    // Stars never drop: the button keeps the most it was given.
    void UpdateState(int state, int stars);
    void MarkAsCurrent();
    // The button sound; a level that is not locked raises Pressed with its index.
    void OnPressed();

    int index() const { return _index; }
    int currentState() const { return _currentState; }
    int starsCount() const { return _starsCount; }

protected:
    void OnDestroy() override;

private:
    void ShowFace(int face);

    int _index = 0;
    int _currentState = LOCKED;
    int _starsCount = 0;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::EventToken _clickToken;
};

class QuestListController : public Engine::Behaviour {
public:
    static constexpr float BUTTON_SPACING = 345.0f;
    // The row's position that keeps level c in view: 690 - 345 c, once c is past the first three.
    static constexpr float CURRENT_SLOT = 690.0f;

    std::string _levelButtonTemplate;
    Engine::ObjectRef<Engine::GameObject> _content;
    int _currentDifficulty = 0;
    std::vector<Engine::ObjectRef<LevelButtonsController>> _levelButtons;

    // Builds `count` level buttons of `difficulty` from the progress store, marks the current one.
    void Init(int difficulty, int count);
    // Launches the level, closing every window first.
    void LevelButtonPressed(int level);
};

// The play button shows one picture per quest difficulty.
class PlayButtonController : public Engine::Behaviour {
public:
    std::vector<Engine::ObjectRef<Engine::GameObject>> images;
    void SetImage(int index);
};

// The visible part of a level row: a finger drags the row sideways (a level button pressed at the
// end of a drag does nothing) and it settles on a whole slot; buttons outside it are hidden.
class LevelRowScroller : public Engine::Behaviour, public Engine::IBeginDragHandler, public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    Engine::ObjectRef<Engine::GameObject> _content;
    int visibleSlots = 5;

    bool dragging() const { return _dragging; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The row's leftmost position (the last level in the middle slot) and pixels per row unit.
    float MinimumX() const;
    float UnitsPerPixel() const;

    bool _dragging = false;
    Engine::Tween _settle;
};

}  // namespace Korvu::UIControllers::WindowsControllers
