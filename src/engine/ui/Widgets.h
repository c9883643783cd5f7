#pragma once
// Retained interface widgets. They live on objects under a Canvas, are laid out by the object's
// RectTransform (added on first use), drawn by the backend from these fields, and receive the
// pointer through the event system, so a scripted or real click and Button::Press() take the same
// path. An element is hit when raycastTarget is set and the pointer is inside its screen rect; the
// topmost hit blocks the scene behind it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"

namespace Korvu::Engine {

// Something drawn in a rectangle.
class Visual : public Behaviour {
public:
    RectTransform& rectTransform();  // added to the object when missing
    const glm::vec4& color() const { return m_color; }
    void setColor(const glm::vec4& c) { m_color = c; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool r) { m_raycastTarget = r; }
    // Colour to draw with: color() tinted by a widget's state. The parts of a control (its label,
    // ring, icons) take the control's disabled tint while it is disabled.
    virtual glm::vec4 drawColor() const;

protected:
    bool m_raycastTarget = true;
    glm::vec4 m_color{1.0f};
};

// A plain rectangle: a colour, optionally a sprite.
class Panel : public Visual {
public:
    const std::string& sprite() const { return m_sprite; }
    void setSprite(std::string s) { m_sprite = std::move(s); }

private:
    std::string m_sprite;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Visual {
public:
    const std::string& sprite() const { return m_sprite; }  // texture name; empty: flat colour
    void setSprite(std::string s) { m_sprite = std::move(s); }
    ImageType type() const { return m_type; }
    void setType(ImageType t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod m) { m_fillMethod = m; }
    float fillAmount() const { return m_fillAmount; }  // 0..1, used when Filled
    void setFillAmount(float f);
    // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 bottom, 1 top;
    // radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int o) { m_fillOrigin = o; }
    bool fillClockwise() const { return m_clockwise; }
    void setFillClockwise(bool c) { m_clockwise = c; }
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool p) { m_preserveAspect = p; }

private:
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_clockwise = true;
    bool m_preserveAspect = false;
};

class RawImage : public Visual {
public:
    const TextureRef& texture() const { return m_texture; }
    void setTexture(TextureRef t) { m_texture = std::move(t); }
    const glm::vec4& uvRect() const { return m_uvRect; }  // x, y, width, height in texture fractions
    void setUvRect(const glm::vec4& r) { m_uvRect = r; }

private:
    TextureRef m_texture;
    glm::vec4 m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Not a raycast target by default, so labels never block the widgets or the scene under them.
class Text : public Visual {
public:
    Text() { m_raycastTarget = false; }
    const std::string& text() const { return m_text; }  // UTF-8
    void setText(std::string t) { m_text = std::move(t); }
    float fontSize() const { return m_fontSize; }  // reference units
    void setFontSize(float s) { m_fontSize = s; }
    TextAlign alignment() const { return m_alignment; }
    void setAlignment(TextAlign a) { m_alignment = a; }
    bool bold() const { return m_bold; }
    void setBold(bool b) { m_bold = b; }

private:
    std::string m_text;
    float m_fontSize = 36.0f;
    TextAlign m_alignment = TextAlign::MiddleCenter;
    bool m_bold = false;
};

struct StateColours {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class ControlState { Normal, Highlighted, Pressed, Disabled };

// A widget the player operates: an interactable flag and colour states.
class Control : public Visual, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool interactable() const { return m_interactable; }
    void setInteractable(bool i) { m_interactable = i; }
    const StateColours& colors() const { return m_colors; }
    void setColors(const StateColours& c) { m_colors = c; }
    const std::string& sprite() const { return m_sprite; }
    void setSprite(std::string s) { m_sprite = std::move(s); }
    ControlState state() const;
    // Interactable, enabled and on an active object.
    bool IsInteractive() const;
    glm::vec4 drawColor() const override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    bool m_interactable = true;
    StateColours m_colors;
    std::string m_sprite;
    bool m_pressed = false;
    bool m_hovered = false;
};

class Button : public Control, public IPointerClickHandler {
public:
    Event<> onClick;
    // What a click does: raises onClick when interactive; returns whether it did.
    bool Press();
    void OnPointerClick(PointerEventData& data) override;
};

class ToggleGroup;

class Toggle : public Control, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnQuietly(bool on);
    ToggleGroup* group() const { return m_group.get(); }
    void setGroup(ToggleGroup* g);
    // Shown while on (a check mark); may be null.
    GameObject* graphic() const { return m_graphic.get(); }
    void setGraphic(GameObject* g);
    // A click: flips the toggle when interactive (a group may refuse to switch its last one off).
    bool Press();
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool m_isOn = false;
    ObjectRef<ToggleGroup> m_group;
    ObjectRef<GameObject> m_graphic;
};

// At most one toggle of a group is on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void setAllowSwitchOff(bool a) { m_allowSwitchOff = a; }
    const std::vector<Toggle*>& toggles() const { return m_toggles; }
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void TurnOthersOff(Toggle* on);
    bool m_allowSwitchOff = false;
    std::vector<Toggle*> m_toggles;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Control, public IDragHandler {
public:
    Event<float> onValueChanged;

    float minValue() const { return m_min; }
    void setMinValue(float v);
    float maxValue() const { return m_max; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool w);
    float value() const { return m_value; }
    void setValue(float v);  // clamped (and rounded for whole numbers); raises onValueChanged on change
    void SetValueQuietly(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    SliderDirection direction() const { return m_direction; }
    void setDirection(SliderDirection d) {
        m_direction = d;
        PlaceHandle();
    }
    // Image whose fill amount follows the normalised value; may be null.
    Image* fillImage() const { return m_fill.get(); }
    void setFillImage(Image* i) { m_fill = i; }
    // The knob: a widget under the slider whose anchors follow the normalised value along the
    // slider's direction, centred across it; may be null (then only the fill shows the value).
    RectTransform* handle() const { return m_handle.get(); }
    void setHandle(RectTransform* h);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(glm::vec2 screenPoint);
    void PlaceHandle();
    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
    bool m_wholeNumbers = false;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    ObjectRef<Image> m_fill;
    ObjectRef<RectTransform> m_handle;
};

// Left / right through a list of options; optional buttons and a label it keeps in step.
class Selector : public Behaviour {
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);  // keeps the index in range
    int index() const { return m_index; }  // -1 while there are no options
    void setIndex(int i);                  // clamped; raises onValueChanged on change
    void SetIndexWithoutNotify(int i);
    bool wrap() const { return m_wrap; }
    void setWrap(bool w) { m_wrap = w; }
    void Next();
    void Previous();
    // Wires the buttons' clicks to Previous / Next and shows the option in `label`.
    void Bind(Button* previous, Button* next, Text* label);

protected:
    void OnDestroy() override;

private:
    void Set(int i, bool notify);
    void Refresh();
    std::vector<std::string> m_options;
    int m_index = -1;
    bool m_wrap = true;
    ObjectRef<Button> m_previous, m_next;
    ObjectRef<Text> m_label;
    EventToken m_previousToken, m_nextToken;
};

// One of N pages shown at a time; optional tab buttons select pages.
class Tabs : public Behaviour {
public:
    Event<int> onTabChanged;

    void SetPages(std::vector<GameObject*> pages, std::vector<Button*> buttons = {});
    int count() const { return static_cast<int>(m_pages.size()); }
    int activeIndex() const { return m_active; }
    void Select(int index);  // out of range: ignored; shows only that page
    void Next();             // wraps
    void Previous();         // wraps

protected:
    void OnDestroy() override;

private:
    std::vector<ObjectRef<GameObject>> m_pages;
    std::vector<ObjectRef<Button>> m_buttons;
    std::vector<EventToken> m_tokens;
    int m_active = -1;
};

}  // namespace Korvu::Engine
