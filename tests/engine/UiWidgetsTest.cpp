/*
 * Drives toggles, buttons, sliders, selectors and tabs through their public calls and checks both
 * the resulting state and the events raised. Each test builds its widgets under the fixture's
 * single canvas, links them explicitly (group, handle, fill image, step buttons, pages) and
 * records callbacks in a local list. Comparing that whole list proves the order of events and also
 * that calls which change nothing stay silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {
namespace {

class UiWidgetsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    // Makes a direct child of the canvas; widgets that must sit inside another control are created
    // by hand with that control as parent.
    template <class T>
    T* Make(const char* name) {
        return GameObject::Create(name, root)->AddComponent<T>();
    }
    GameObject* root = nullptr;
};

TEST_F(UiWidgetsTest, ToggleGroupKeepsOneOn) {
    auto* group = Make<ToggleGroup>("Group");
    auto* a = Make<Toggle>("A");
    auto* b = Make<Toggle>("B");
    GameObject* mark = GameObject::Create("Check", a->gameObject());
    a->setGraphic(mark);
    std::vector<std::pair<char, bool>> changes;
    a->onValueChanged.Add([&](bool v) { changes.push_back({'a', v}); });
    b->onValueChanged.Add([&](bool v) { changes.push_back({'b', v}); });
    // The listeners are already attached, so the list compared below also shows that joining a
    // group raises no event.
    a->setGroup(group);
    b->setGroup(group);

    EXPECT_TRUE(a->Press());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(b->Press());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_TRUE(b->Press());  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // Pressing b switches a off before b reports itself on. The second press on b returns true but
    // adds nothing, as its state stays the same.
    EXPECT_EQ(changes, (std::vector<std::pair<char, bool>>{{'a', true}, {'a', false}, {'b', true}}));

    // With switching off allowed, the same press that did nothing before now leaves the group with
    // no active toggle.
    group->setAllowSwitchOff(true);
    b->Press();
    EXPECT_EQ(group->ActiveToggle(), nullptr);
    b->setInteractable(false);
    EXPECT_FALSE(b->Press());
    EXPECT_FALSE(b->isOn());
}

// A disabled button draws its label and icon with its own disabled tint; the nearest control decides,
// so a label under an enabled button inside a disabled panel stays as it is.
TEST_F(UiWidgetsTest, PartsOfADisabledControlTakeItsDisabledTint) {
    // The outer button holds a label and an inner button with its own label, while the loose text
    // has no control above it and so must keep its colour in each case.
    auto* button = Make<Button>("Button");
    StateColours colours;
    colours.disabled = {0.5f, 0.5f, 0.5f, 1.0f};
    button->setColors(colours);
    auto* label = GameObject::Create("Label", button->gameObject())->AddComponent<Text>();
    label->setColor({1.0f, 0.8f, 0.4f, 1.0f});
    auto* inner = GameObject::Create("Inner", button->gameObject())->AddComponent<Button>();
    auto* innerLabel = GameObject::Create("Label", inner->gameObject())->AddComponent<Text>();
    auto* loose = Make<Text>("Loose");
    struct Case {
        bool outer, innerOn;
        glm::vec4 label, innerLabel;
    };
    // The tint multiplies the text's own colour: (1, 0.8, 0.4) by 0.5 gives (0.5, 0.4, 0.2). In
    // the last case the white inner label shows the inner button's default disabled tint, not the
    // outer one's grey.
    for (const Case& c : {Case{true, true, {1.0f, 0.8f, 0.4f, 1.0f}, glm::vec4(1.0f)},
                          Case{false, true, {0.5f, 0.4f, 0.2f, 1.0f}, glm::vec4(1.0f)},
                          Case{true, false, {1.0f, 0.8f, 0.4f, 1.0f}, glm::vec4(0.78f, 0.78f, 0.78f, 0.5f)}}) {
        button->setInteractable(c.outer);
        inner->setInteractable(c.innerOn);
        EXPECT_EQ(label->drawColor(), c.label) << c.outer << c.innerOn;
        EXPECT_EQ(innerLabel->drawColor(), c.innerLabel) << c.outer << c.innerOn;
        EXPECT_EQ(loose->drawColor(), glm::vec4(1.0f));
    }
}

// The knob's anchors follow the value along the slider's direction and stay centred across it.
TEST_F(UiWidgetsTest, SliderHandleFollowsTheValueAlongItsDirection) {
    auto* slider = Make<Slider>("Slider");
    slider->setMinValue(0.0f);
    slider->setMaxValue(10.0f);
    auto* knob = GameObject::Create("Knob", slider->gameObject())->AddComponent<RectTransform>();
    knob->setSizeDelta({20.0f, 20.0f});
    // A non-zero offset to begin with, so the zero position expected below proves that the slider
    // clears it.
    knob->setAnchoredPosition({5.0f, 5.0f});
    slider->setValue(2.5f);
    slider->setHandle(knob);
    struct Case {
        SliderDirection direction;
        float value;
        glm::vec2 anchor;
    };
    // On a range of 0 to 10, 2.5 lies at 0.25, or at 1 - 0.25 = 0.75 when the direction is
    // reversed. Top to bottom puts the minimum at the upper end, and 99 is clamped to 10, which
    // gives 1.
    for (const Case& c : {Case{SliderDirection::LeftToRight, 2.5f, {0.25f, 0.5f}},
                          Case{SliderDirection::RightToLeft, 2.5f, {0.75f, 0.5f}},
                          Case{SliderDirection::BottomToTop, 10.0f, {0.5f, 1.0f}},
                          Case{SliderDirection::TopToBottom, 0.0f, {0.5f, 1.0f}},
                          Case{SliderDirection::LeftToRight, 99.0f, {1.0f, 0.5f}}}) {
        slider->setDirection(c.direction);
        slider->setValue(c.value);
        EXPECT_EQ(knob->anchorMin(), c.anchor) << c.value;
        EXPECT_EQ(knob->anchorMax(), c.anchor) << c.value;
        EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0.0f));
    }
}

TEST_F(UiWidgetsTest, SliderClampsRoundsAndReportsChangesOnly) {
    auto* slider = Make<Slider>("Volume");
    auto* fill = Make<Image>("Fill");
    fill->setType(ImageType::Filled);
    slider->setFillImage(fill);
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    slider->setMinValue(0);
    slider->setMaxValue(10);
    // The repeated 2.5 raises no event, while 12 and -3 are reported as the clamped 10 and 0.
    for (float v : {2.5f, 2.5f, 12.0f, -3.0f}) slider->setValue(v);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10.0f, 0.0f}));
    slider->setWholeNumbers(true);
    // Whole numbers round to the nearest, so 6.6 becomes 7 and the linked image fills to 7 / 10.
    slider->setValue(6.6f);
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
    // The quiet setter moves the value to 3 without an event, so the last one seen is still 7.
    slider->SetValueQuietly(3);
    EXPECT_EQ(seen.back(), 7.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST_F(UiWidgetsTest, SelectorAndTabsStepThroughWithWrap) {
    auto* selector = Make<Selector>("Quality");
    auto* left = Make<Button>("Left");
    auto* right = Make<Button>("Right");
    auto* label = Make<Text>("Label");
    selector->setOptions({"Low", "Medium", "High"});
    // Binding shows the current option in the label at once, before any button is pressed.
    selector->Bind(left, right, label);
    std::vector<int> picked;
    selector->onValueChanged.Add([&](int i) { picked.push_back(i); });
    EXPECT_EQ(selector->index(), 0);
    EXPECT_EQ(label->text(), "Low");
    // Left from index 0 wraps to 2; the two right presses then wrap to 0 and go on to 1.
    left->Press();
    EXPECT_EQ(label->text(), "High");
    right->Press();
    right->Press();
    selector->setIndex(1);  // already there: no event
    EXPECT_EQ(picked, (std::vector<int>{2, 0, 1}));

    std::vector<GameObject*> pages = {GameObject::Create("P0", root), GameObject::Create("P1", root),
                                      GameObject::Create("P2", root)};
    auto* tabs = Make<Tabs>("Tabs");
    auto* tab1 = Make<Button>("Tab1");
    // Buttons pair with pages by position, and a null entry is a page without a button: tab1 opens
    // page 1.
    tabs->SetPages(pages, {nullptr, tab1, nullptr});
    EXPECT_EQ(tabs->activeIndex(), 0);
    tabs->Previous();
    EXPECT_EQ(tabs->activeIndex(), 2);
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf());
    tab1->Press();
    EXPECT_EQ(tabs->activeIndex(), 1);
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_FALSE(pages[2]->activeSelf());
}

}  // namespace
}  // namespace Korvu::Engine
