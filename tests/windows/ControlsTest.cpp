/*
 * Builds interface controls by hand under the overlay canvas, drives them with taps and direct
 * calls, and reads back what they show, report and play. The fields a control needs are filled
 * before it is initialised or, where Awake uses them, while its object is still inactive. Timed
 * effects are read at chosen moments by running the backend for some frames or seconds between an
 * action and its check. The second fixture uses the same approach for the fade that runs when a
 * group is activated.
 */
#include "WindowsFixture.h"

#include "engine/Tween.h"
#include "ui/controls/Animations.h"
#include "ui/controls/Controls.h"
#include "ui/controls/UILook.h"

namespace KorvuTest {
namespace {

using namespace Korvu::UIControllers::Controllers;
namespace Look = Korvu::UIControllers::Look;

class ControlsTest : public WindowsTest {
protected:
    GameObject* Root() { return overlayCanvas; }
};

// Init(1) counts as a selection and is reported. The tap on Item1 and the second tap on Item2
// change nothing and stay silent, so one Init and four taps leave 1, 2, 0.
TEST_F(ControlsTest, SelectorRaisesOnlyForANewItemAndPaintsTheMatte) {
    GameObject* obj = Look::Widget("Selector", Root(), {0.5f, 0.5f}, {0, 0}, {900, 120});
    auto* selector = obj->AddComponent<SelectorController>();
    std::vector<Visual*> mattes;
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -300, 0 and 300, and with a width of 280 neighbours stay 20
        // units apart, so a tap on one item cannot land on another.
        Button* b = Look::LabelButton("Item" + std::to_string(i), obj, {0.5f, 0.5f},
                                      {(static_cast<float>(i) - 1.0f) * 300.0f, 0.0f}, {280, 110}, "I");
        auto* item = b->gameObject()->AddComponent<SelectorButtonController>();
        item->_matteImage = Look::Fill(Look::Stretched("Matte", b->gameObject()), {1, 1, 1, 1}, "");
        mattes.push_back(item->_matteImage.get());
        selector->_selectorItems.push_back(item);
    }
    std::vector<int> selected;
    // The listener has to be added before Init, or the first selection would be missing from the
    // list.
    selector->OnSelected.Add([&](int i) { selected.push_back(i); });
    selector->Init(1);
    backend.RunFrames(1);
    Tap(obj, "Item1");  // already selected
    Tap(obj, "Item2");
    Tap(obj, "Item2");
    Tap(obj, "Item0");
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(selector->currentActiveItem(), 0);
    // The matte is opaque on the selected item and fully transparent on the others; Item0 was
    // tapped last.
    std::vector<float> alphas;
    for (Visual* m : mattes) alphas.push_back(m->color().a);
    EXPECT_EQ(alphas, (std::vector<float>{1.0f, 0.0f, 0.0f}));
}

TEST_F(ControlsTest, TabsWrapBothWaysAndShowOnlyTheirPage) {
    GameObject* obj = GameObject::Create("Tabs", Root());
    obj->SetActive(false);  // Awake waits for the fields, as a template's does
    auto* t = obj->AddComponent<TabsController>();
    std::vector<GameObject*> pages;
    // A tab and its page are paired by their index in the two lists, so both are filled in the
    // same pass.
    for (int i = 0; i < 3; ++i) {
        GameObject* tabObj = GameObject::Create("Tab" + std::to_string(i), obj);
        tabObj->AddComponent<Button>();
        auto* tab = tabObj->AddComponent<TabButtonController>();
        tab->_triangle = GameObject::Create("Triangle", tabObj)->AddComponent<Panel>();
        t->_tabs.push_back(tab);
        pages.push_back(GameObject::Create("Page" + std::to_string(i), obj));
        t->_tabsContent.push_back(pages.back());
    }
    obj->SetActive(true);
    EXPECT_EQ(t->currentActiveTab(), 0);

    struct Step {
        // A member pointer lets both directions run through the same checks.
        void (TabsController::*move)();
        int expected;
    };
    // The steps build on one another: from tab 0 left wraps to 2 and then goes to 1, right goes to
    // 2 and then wraps to 0. Reordering them changes the expected values.
    for (const Step& s : {Step{&TabsController::LeftTab, 2}, Step{&TabsController::LeftTab, 1},
                          Step{&TabsController::RightTab, 2}, Step{&TabsController::RightTab, 0}}) {
        (t->*s.move)();
        EXPECT_EQ(t->currentActiveTab(), s.expected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pages[i]->activeSelf(), i == s.expected) << i;
            EXPECT_EQ(t->_tabs[i]->_triangle->gameObject()->activeSelf(), i == s.expected) << i;
        }
    }
}

TEST_F(ControlsTest, ViewToggleHintLabelsAndTimeBackCount) {
    GameObject* obj = Look::Widget("View", Root(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    obj->AddComponent<Button>();
    GameObject* on = GameObject::Create("On", obj);
    GameObject* off = GameObject::Create("Off", obj);
    // Switched off before the toggle is added, so that it wakes with both images already set.
    obj->SetActive(false);
    auto* toggle = obj->AddComponent<ToggleButtonController>();
    toggle->onImage = on;
    toggle->offImage = off;
    obj->SetActive(true);
    backend.RunFrames(1);
    Tap(obj);
    EXPECT_TRUE(toggle->isPressed());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(sounds, std::vector<UISound>{UISound::Click});
    // The on image goes with the 2D mode: Set3DMode hides it and Set2DMode leaves the toggle
    // pressed again.
    toggle->Set3DMode();
    EXPECT_FALSE(on->activeSelf());
    toggle->Set2DMode();
    EXPECT_TRUE(toggle->isPressed());

    auto* hint = GameObject::Create("Hint", Root())->AddComponent<HintButtonController>();
    std::vector<GameObject*> labels;
    for (int i = 0; i < 3; ++i) labels.push_back(GameObject::Create("L" + std::to_string(i), hint->gameObject()));
    for (GameObject* l : labels) hint->texts.push_back(l);
    // Mode 2 picks the third label; 7 and -1 match no label, so the third is still the one shown
    // at the end.
    for (int mode : {2, 7, -1}) hint->SetMode(mode);  // unknown modes keep the last labels
    EXPECT_EQ(std::vector<bool>({labels[0]->activeSelf(), labels[1]->activeSelf(), labels[2]->activeSelf()}),
              std::vector<bool>({false, false, true}));

    auto* timeBack = GameObject::Create("TimeBack", Root())->AddComponent<TimeBackButtonController>();
    timeBack->countText = GameObject::Create("Count", timeBack->gameObject())->AddComponent<Text>();
    timeBack->SetCont(2);
    EXPECT_EQ(timeBack->countText->text(), "2/3");
}

TEST_F(ControlsTest, AnimatedButtonActsOnlyAfterItsSquash) {
    GameObject* obj = Look::Widget("Play", Root(), {0.5f, 0.5f}, {0, 0}, {300, 150});
    // A scale other than 1 shows that the squash works from the button's own scale and returns to
    // it, here 2.
    obj->transform().setLocalScale(glm::vec3(2.0f));
    obj->AddComponent<Button>();
    auto* anim = obj->AddComponent<ButtonAnimationController>();
    int pressed = 0;
    anim->OnPressed.Add([&] { ++pressed; });
    backend.RunFrames(1);
    Tap(obj);
    // Three frames in, the squash is still running: the button is already smaller but the press
    // has not been passed on.
    backend.RunFrames(3);
    EXPECT_EQ(pressed, 0);
    EXPECT_LT(obj->transform().localScale().x, 2.0f);
    backend.RunSeconds(0.4f);
    EXPECT_EQ(pressed, 1);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 2.0f);
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

class EntranceTest : public WindowsTest {};

// The second round proves that the fade starts over from zero and still remembers the 0.8 of the
// panel, rather than taking the faded value for its goal.
TEST_F(EntranceTest, FadeInStartsTransparentEachActivationAndEndsAtEachGraphicsOwnOpacity) {
    GameObject* group = GameObject::Create("Group", overlayCanvas);
    auto* panel = GameObject::Create("Panel", group)->AddComponent<Panel>();
    panel->setColor({0.2f, 0.1f, 0.0f, 0.8f});
    auto* label = GameObject::Create("Label", group)->AddComponent<Text>();
    group->SetActive(false);
    group->AddComponent<Korvu::UIControllers::Controllers::FadeInWindowAnimationController>();
    for (int round = 0; round < 2; ++round) {
        group->SetActive(true);
        // Read before a frame has run: the graphics are already transparent when SetActive
        // returns, so they cannot flash at full opacity.
        EXPECT_EQ(panel->color().a, 0.0f);
        EXPECT_EQ(label->color().a, 0.0f);
        backend.RunSeconds(0.3f);
        EXPECT_GT(panel->color().a, 0.0f);
        EXPECT_LT(panel->color().a, 0.8f);
        backend.RunSeconds(0.4f);
        EXPECT_FLOAT_EQ(panel->color().a, 0.8f);
        EXPECT_FLOAT_EQ(label->color().a, 1.0f);
        group->SetActive(false);
    }
}

}  // namespace
}  // namespace KorvuTest
