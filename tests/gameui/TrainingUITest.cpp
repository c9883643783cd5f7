#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "gamebase/TrainingFixture.h"
#include "support/ButtonPress.h"
#include "support/TopViewCheck.h"
#include "gameui/TrainingGameUIManager.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

using Game::UI::GameBaseUIManager;
using Game::UI::TrainingGameUIManager;

// The training scene with the interface it builds itself.
class TrainingUITest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        Game::TrainingGameScene::SetInterface(nullptr);
    }

    TrainingGameUIManager& manager() const {
        auto* m = dynamic_cast<TrainingGameUIManager*>(game()->gameUIManageer());
        EXPECT_NE(m, nullptr);
        return *m;
    }

    Engine::GameObject* Widget(const std::string& path) const {
        Engine::GameObject* obj = manager().root()->FindChild(path);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }

    // A mouse click at the middle of the button, through the event system, and the button's squash.
    void Click(const std::string& path) {
        Engine::GameObject* obj = Widget(path);
        ASSERT_NE(obj, nullptr) << path;
        auto* button = obj->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        pointer = button->rectTransform().screenRect().center();
        // Read before the press: the button's action may remove it.
        const float delay = ActionDelay(obj);
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
        backend.RunSeconds(delay);
    }

    Engine::Image* PowerFill() const {
        Engine::GameObject* fill = Widget("AimingStatePanel/PowerBar/Fill");
        return fill ? fill->GetComponent<Engine::Image>() : nullptr;
    }
    std::string PowerText() const {
        Engine::GameObject* text = Widget("AimingStatePanel/PowerBar/PowerValue");
        return text ? text->GetComponent<Engine::Text>()->text() : "<none>";
    }
    // Screen rectangles (pixels, y up) of the bar, of the cue picture and of the fill's run.
    Engine::Rect ScreenRect(const std::string& path) const {
        return Widget(path)->GetComponent<Engine::RectTransform>()->screenRect();
    }
    // The cue picture's tip against the bar: how far below its place at power 0, in bar heights,
    // and how far from the fill's lower edge, in pixels.
    struct CueTip {
        float travel;
        float offEdge;
    };
    CueTip CueTipNow(float restTop) const {
        const Engine::Rect bar = ScreenRect("AimingStatePanel/PowerBar");
        const Engine::Rect cue = ScreenRect("AimingStatePanel/PowerBar/CueImage");
        const Engine::Rect fill = ScreenRect("AimingStatePanel/PowerBar/Fill");
        const float tip = cue.y + cue.height;
        const float edge = fill.y + fill.height * (1.0f - PowerFill()->fillAmount());
        return {(restTop - tip) / bar.height, tip - edge};
    }

    // The caption of the view button's one shown picture; "" for none or both.
    std::string ViewPicture() const { return ShownLabel(Widget("Camera2DButton")); }
    // The hints button's one shown label; "" for none or more than one.
    Engine::Text* HintLabel() const {
        Engine::Text* shown = nullptr;
        for (const char* name : {"HintsButton/X1Label", "HintsButton/X2Label", "HintsButton/X0Label"})
            if (Engine::GameObject* label = Widget(name); label && label->activeSelf()) {
                if (shown) return nullptr;
                shown = label->GetComponent<Engine::Text>();
            }
        return shown;
    }
    std::string HintLabelText() const { return ShownLabel(Widget("HintsButton")); }
};

// The text and the fill follow the power; the cue picture slides down 0.8 of the bar's height at
// full power, its tip on the fill's lower edge all the way.
TEST_F(TrainingUITest, PowerBarShowsTheValueAndFollowsThePullBack) {
    StartTraining();
    ConfirmBreakPlacement();
    ASSERT_NE(PowerFill(), nullptr);
    manager().SetPowerValue(0.0f);
    const Engine::Rect rest = ScreenRect("AimingStatePanel/PowerBar/CueImage");
    const float restTop = rest.y + rest.height;
    struct Case {
        float power;
        const char* text;
        float travel;
    };
    for (const Case& c : {Case{0.0f, "", 0.0f}, Case{-0.3f, "", 0.0f}, Case{0.5f, "50%", 0.4f},
                          Case{0.999f, "99%", 0.7992f}, Case{1.0f, "100%", 0.8f}}) {
        SCOPED_TRACE(c.power);
        manager().SetPowerValue(c.power);
        EXPECT_FLOAT_EQ(PowerFill()->fillAmount(), std::max(c.power, 0.0f));
        EXPECT_EQ(PowerText(), c.text);
        const CueTip tip = CueTipNow(restTop);
        EXPECT_NEAR(tip.travel, c.travel, 1e-4f);
        EXPECT_NEAR(tip.offEdge, 0.0f, 0.01f);
    }
    // A pull that reaches full power with the bar pressed, frame by frame.
    manager().SetPowerValue(0.0f);
    pointer = ScreenRect("AimingStatePanel/PowerBar").center();
    Frame(Engine::InputEvent::MouseMove(pointer));
    Frame(Engine::InputEvent::MouseDown(0));
    for (int i = 0; i < 40 && manager().powerBar()->value() < 1.0f; ++i) {
        pointer.y -= 8.0f;
        Frame(Engine::InputEvent::MouseMove(pointer));
        const CueTip tip = CueTipNow(restTop);
        EXPECT_NEAR(tip.travel, 0.8f * manager().powerBar()->value(), 1e-4f);
        EXPECT_NEAR(tip.offEdge, 0.0f, 0.01f);
    }
    EXPECT_FLOAT_EQ(manager().powerBar()->value(), 1.0f);
    EXPECT_NEAR(CueTipNow(restTop).travel, 0.8f, 1e-4f);
    // Under the bar's top band and above its bottom edge, whatever the power.
    const Engine::Rect bar = ScreenRect("AimingStatePanel/PowerBar");
    const Engine::Rect cue = ScreenRect("AimingStatePanel/PowerBar/CueImage");
    EXPECT_GE(cue.y, bar.y);
    EXPECT_LE(restTop, bar.y + bar.height);
    // The strike; back at rest for the next aim.
    const int before = stops;
    Frame(Engine::InputEvent::MouseUp(0));
    ASSERT_TRUE(backend.RunUntil([&] { return stops > before && game()->stateLabel() == "Aiming"; }, 60 * 90))
        << game()->stateLabel();
    EXPECT_NEAR(CueTipNow(restTop).travel, 0.0f, 1e-4f);
    EXPECT_EQ(PowerText(), "");

    // A real pull-back: the controller reports the power every frame while the finger is down.
    pointer = {20.0f, 700.0f};
    Frame(Engine::InputEvent::MouseMove(pointer));
    Frame(Engine::InputEvent::MouseDown(0));
    core().cue()->OnDown();
    pointer.y -= 60.0f;
    Frame(Engine::InputEvent::MouseMove(pointer));
    backend.RunFrames(2);
    EXPECT_GT(PowerFill()->fillAmount(), 0.0f);
    EXPECT_NE(PowerText(), "");
    Frame(Engine::InputEvent::MouseUp(0));
}

// Pressing the bar itself starts the pull-back; a release strikes.
TEST_F(TrainingUITest, PressingThePowerBarPullsTheCue) {
    StartTraining();
    ConfirmBreakPlacement();
    pointer = Widget("AimingStatePanel/PowerBar")->GetComponent<Engine::Panel>()->rectTransform().screenRect().center();
    Frame(Engine::InputEvent::MouseMove(pointer));
    Frame(Engine::InputEvent::MouseDown(0));
    pointer.y -= 80.0f;
    Frame(Engine::InputEvent::MouseMove(pointer));
    backend.RunFrames(2);
    EXPECT_GT(PowerFill()->fillAmount(), 0.0f);
    Frame(Engine::InputEvent::MouseUp(0));
    EXPECT_TRUE(backend.RunUntil([&] { return core().action(); }, 120)) << game()->stateLabel();
}

// Pressing the wheel and dragging turns the aim slowly; the stripes scroll and the wheel ticks.
TEST_F(TrainingUITest, PressingTheWheelTurnsTheAimAndTicks) {
    StartTraining();
    ConfirmBreakPlacement();
    auto* stripes = Widget("AimingStatePanel/PrecieseWheel/Stripes")->GetComponent<Engine::RawImage>();
    const float uvBefore = stripes->uvRect().y;
    const glm::quat viewBefore = Engine::Camera::main()->gameObject()->transform().rotation();
    pointer = Widget("AimingStatePanel/PrecieseWheel")->GetComponent<Engine::Panel>()->rectTransform().screenRect().center();
    Frame(Engine::InputEvent::MouseMove(pointer));
    Frame(Engine::InputEvent::MouseDown(0));
    for (int i = 0; i < 20; ++i) {
        pointer.y -= 10.0f;
        Frame(Engine::InputEvent::MouseMove(pointer));
    }
    Frame(Engine::InputEvent::MouseUp(0));
    EXPECT_NE(stripes->uvRect().y, uvBefore);
    // Slow, but turned: more than a thousandth of a radian.
    const float turn = 2.0f * std::acos(std::min(
        1.0f, std::abs(glm::dot(Engine::Camera::main()->gameObject()->transform().rotation(), viewBefore))));
    EXPECT_GT(turn, 1e-3f);
    EXPECT_GT(audio.PlayCount("Audio/UI/wheel_tick.wav"), 0);
    EXPECT_EQ(game()->currentState(), game()->AimingState());
}

// The time-back button and the B key do the same: each rewinds with its sound and counts down;
// with none left nothing rewinds, the log says so and the window offering more opens.
TEST_F(TrainingUITest, TimeBackButtonAndKeyRewindAndCountDown) {
    StartTraining();
    EXPECT_EQ(manager().timeBacksText(), "3/3");
    EXPECT_FALSE(manager().timeBackButton()->interactable());
    ConfirmBreakPlacement();
    const auto beforeShot = Positions();
    ShootAndWait(300.0f);
    ASSERT_TRUE(manager().timeBackButton()->interactable());
    ASSERT_NE(Managers::WindowManager::Create(false), nullptr);

    struct Input {
        const char* name;
        std::function<void()> press;
    };
    const Input inputs[] = {{"button", [this] { Click("TrainingPanel/TimeBackButton"); }},
                            {"key B", [this] { Key(Engine::Key::B); }}};
    const char* const sound = "Audio/UI/time_back.wav";
    for (int left = 2; left >= 0; --left) {
        const Input& input = inputs[left % 2];
        SCOPED_TRACE(std::string(input.name) + ", left " + std::to_string(left));
        const int sounds = audio.PlayCount(sound);
        input.press();
        EXPECT_EQ(game()->timeBacksLeft(), left);
        EXPECT_EQ(manager().timeBacksText(), std::to_string(left) + "/3");
        EXPECT_EQ(Positions(), beforeShot);
        EXPECT_EQ(audio.PlayCount(sound), sounds + 1);
        ASSERT_TRUE(WaitLabel("Aiming"));
    }
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        Managers::WindowManager::CloseAllWindows();
        backend.RunFrames(30);
        Engine::Debug::ClearCaptured();
        const int sounds = audio.PlayCount(sound);
        input.press();
        backend.RunFrames(2);
        const auto open = Managers::WindowManager::OpenWindows();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_NE(open.front()->name().find("AddTimeBacksWindow"), std::string::npos) << open.front()->name();
        EXPECT_EQ(game()->timeBacksLeft(), 0);
        EXPECT_EQ(manager().timeBacksText(), "0/3");
        EXPECT_TRUE(Engine::Debug::HasLineContaining("Отмены закончились"));
        EXPECT_EQ(audio.PlayCount(sound), sounds);
    }
}

// Editing begun while the cue still slides in hides the cue for good: the abandoned slide-in
// neither brings back the aim line nor counts the shown cue as in place.
TEST_F(TrainingUITest, EditingDuringTheCuesSlideInLeavesNoAimLine) {
    StartTraining();
    auto& cue = *core().cue();
    auto* hint = dynamic_cast<Engine::Behaviour*>(core().hint());
    ASSERT_NE(hint, nullptr);
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(backend.RunUntil([&] { return cue.instance().tweener()->isShowingNow() && cue.visible(); }, 300));
    backend.RunFrames(20);
    ASSERT_EQ(game()->stateLabel(), "To Aiming");
    game()->EditBalls();
    ASSERT_TRUE(WaitLabel("Edit")) << game()->stateLabel();
    backend.RunFrames(90);  // past the end of the slide-in
    EXPECT_FALSE(cue.visible());
    EXPECT_EQ(cue.currentState(), cue.HiddenState());
    EXPECT_FALSE(cue.ShownState()->stateEntered());
    EXPECT_FALSE(hint->gameObject()->activeInHierarchy());

    // Done: the next aim brings both back.
    Click("EditBallsStatePanel/EditBallDoneButton");
    ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    EXPECT_TRUE(cue.visible());
    EXPECT_TRUE(hint->gameObject()->activeInHierarchy());
}

TEST_F(TrainingUITest, NoticeAndPanelsFollowTheGameState) {
    StartTraining();
    EXPECT_EQ(manager().notice(), GameBaseUIManager::kDragNotice);
    EXPECT_TRUE(Widget("DragStatePanel")->activeInHierarchy());
    EXPECT_FALSE(Widget("AimingStatePanel")->activeInHierarchy());

    ConfirmBreakPlacement();
    EXPECT_EQ(manager().notice(), GameBaseUIManager::kAimingNotice);
    EXPECT_FALSE(Widget("DragStatePanel")->activeInHierarchy());
    EXPECT_TRUE(Widget("AimingStatePanel")->activeInHierarchy());

    Click("TrainingPanel/EditBallsButton");
    ASSERT_TRUE(WaitLabel("Edit")) << game()->stateLabel();
    EXPECT_EQ(manager().notice(), GameBaseUIManager::kEditNotice);
    EXPECT_TRUE(Widget("EditBallsStatePanel")->activeInHierarchy());

    Click("EditBallsStatePanel/EditBallDoneButton");
    ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    EXPECT_EQ(manager().notice(), GameBaseUIManager::kAimingNotice);
    EXPECT_FALSE(Widget("EditBallsStatePanel")->activeInHierarchy());

    manager().SelectCueball();
    EXPECT_EQ(manager().notice(), GameBaseUIManager::kSelectNotice);
}

// The placement's Done button starts the aim; the view button flips the top view both ways and
// its label offers the other view.
TEST_F(TrainingUITest, DoneAndViewButtonsReachTheGame) {
    StartTraining();
    Click("DragStatePanel/CueballDragDoneButton");
    ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();

    const bool startTop = game()->topViewIsActive();
    for (bool expectTop : {!startTop, startTop}) {
        SCOPED_TRACE(expectTop);
        Click("Camera2DButton");
        EXPECT_EQ(game()->topViewIsActive(), expectTop);
        EXPECT_EQ(Managers::Settings::topViewActive(), expectTop);
        EXPECT_EQ(ViewPicture(), expectTop ? "3D" : "2D");
        EXPECT_TRUE(Managers::Settings::viewOnceChanged());
        EXPECT_EQ(game()->currentState(), game()->AimingState());
    }
    // Two taps within one squash switch the view once, and the picture names the other view.
    pointer = Widget("Camera2DButton")->GetComponent<Engine::RectTransform>()->screenRect().center();
    Frame(Engine::InputEvent::MouseMove(pointer));
    for (int tap = 0; tap < 2; ++tap) {
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
    }
    backend.RunSeconds(ActionDelay(Widget("Camera2DButton")));
    EXPECT_EQ(game()->topViewIsActive(), !startTop);
    EXPECT_EQ(ViewPicture(), !startTop ? "3D" : "2D");
}

// Top view saved in the settings: the game starts in it, the button offers 3D, and the player
// still counts as never having switched the view.
TEST_F(TrainingUITest, SavedTopViewStartsTopWithoutCountingAsASwitch) {
    Managers::Settings::setTopViewActive(true);
    StartTraining();
    EXPECT_TRUE(game()->topViewIsActive());
    EXPECT_EQ(ViewPicture(), "3D");
    EXPECT_FALSE(Managers::Settings::viewOnceChanged());
}

// Until the player has switched the view once, a caption beside the view button names the view the
// button switches to, as the button does, for a few seconds; a hint-strength notice takes its place.
class ViewCaptionTest : public TrainingUITest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewCaptionTest, NamesTheButtonsViewAndGoesAfterAMoment) {
    const bool savedTop = GetParam();
    Managers::Settings::setTopViewActive(savedTop);
    StartTraining();
    Engine::GameObject* caption = Widget("ViewModeAnimationPanel");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->activeInHierarchy());
    EXPECT_EQ(ViewPicture(), savedTop ? "3D" : "2D");
    EXPECT_EQ(Widget("ViewModeAnimationPanel/Text")->GetComponent<Engine::Text>()->text(),
              savedTop ? GameBaseUIManager::kViewHint3D : GameBaseUIManager::kViewHintTop);
    backend.RunSeconds(GameBaseUIManager::kBriefNoticeSeconds);
    EXPECT_FALSE(caption->activeInHierarchy());

    // A switch of the view brings it back no more.
    Click("Camera2DButton");
    backend.RunFrames(2);
    EXPECT_FALSE(caption->activeInHierarchy());
    manager().ShowViewModeHint();
    EXPECT_FALSE(caption->activeInHierarchy());

    // The notice of a new hint strength: alone, then gone.
    manager().SetHintMode(GameCore::Hints::HintMode::X2, false);
    EXPECT_TRUE(Widget("AimingHintsX2Panel")->activeSelf());
    backend.RunSeconds(GameBaseUIManager::kBriefNoticeSeconds);
    EXPECT_FALSE(Widget("AimingHintsX2Panel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(SavedView, ViewCaptionTest, ::testing::Bool());

// The hints button is pressable only when the launch offers aiming hints, and looks it.
TEST_F(TrainingUITest, HintsButtonIsOffWithoutAimingHints) {
    Game::LastGameInfo::InitNewGame(std::make_shared<Game::TrainingGameLaunchData>(false));
    StartTraining();
    auto* hints = Widget("HintsButton")->GetComponent<Engine::Button>();
    EXPECT_FALSE(hints->interactable());
    // Disabled, it stays as solid as the view button beside it, its label dimmed with it.
    auto* view = Widget("Camera2DButton")->GetComponent<Engine::Button>();
    EXPECT_FLOAT_EQ(hints->drawColor().a, view->drawColor().a);
    ASSERT_NE(HintLabel(), nullptr);
    const glm::vec4 dim = HintLabel()->drawColor();
    const glm::vec4 lit = Widget("Camera2DButton/TableViewImage/Caption")->GetComponent<Engine::Text>()->drawColor();
    EXPECT_FLOAT_EQ(dim.a, 1.0f);
    EXPECT_LT(dim.r + dim.g + dim.b, 0.7f * (lit.r + lit.g + lit.b));
}

// A chosen mode shows on the button and only its own notice is up; none is up at start.
TEST_F(TrainingUITest, HintsButtonShowsTheMode) {
    StartTraining();
    EXPECT_TRUE(Widget("HintsButton")->GetComponent<Engine::Button>()->interactable());
    EXPECT_EQ(HintLabelText(), "X1");
    for (const char* panel : {"AimingHintsX0Panel", "AimingHintsX1Panel", "AimingHintsX2Panel"})
        EXPECT_FALSE(Widget(panel)->activeSelf()) << panel;
    using GameCore::Hints::HintMode;
    struct Case {
        HintMode mode;
        const char* label;
        const char* shown;
    };
    for (const Case& c : {Case{HintMode::X2, "X2", "AimingHintsX2Panel"}, Case{HintMode::X0, "OFF", "AimingHintsX0Panel"}}) {
        SCOPED_TRACE(c.label);
        manager().SetHintMode(c.mode, false);
        EXPECT_EQ(HintLabelText(), c.label);
        for (const char* panel : {"AimingHintsX0Panel", "AimingHintsX1Panel", "AimingHintsX2Panel"})
            EXPECT_EQ(Widget(panel)->activeSelf(), std::string(panel) == c.shown) << panel;
    }
}

// A hint-strength notice: its text drops in white from above its place, stays, fades, and the
// notice goes; a new choice before then starts the newest one afresh.
TEST_F(TrainingUITest, HintNoticeSlidesInStaysAndFades) {
    StartTraining();
    using GameCore::Hints::HintMode;
    struct Case {
        HintMode mode;
        const char* panel;
    };
    for (const Case& c : {Case{HintMode::X2, "AimingHintsX2Panel"}, Case{HintMode::X0, "AimingHintsX0Panel"},
                          Case{HintMode::X1, "AimingHintsX1Panel"}}) {
        SCOPED_TRACE(c.panel);
        Engine::GameObject* panel = Widget(c.panel);
        Engine::GameObject* textObj = Widget(std::string(c.panel) + "/Text");
        auto* text = textObj->GetComponent<Engine::Text>();
        const float restY = textObj->transform().localPosition().y;
        manager().SetHintMode(c.mode, false);
        backend.RunFrames(1);
        EXPECT_GT(textObj->transform().localPosition().y, restY + 40.0f);  // just under 50 above
        EXPECT_EQ(text->color(), glm::vec4(1.0f));
        backend.RunSeconds(1.0f);
        EXPECT_FLOAT_EQ(textObj->transform().localPosition().y, restY);
        backend.RunSeconds(1.5f);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(text->color().a, 1.0f);
        backend.RunSeconds(0.7f);  // fading
        EXPECT_GT(text->color().a, 0.0f);
        EXPECT_LT(text->color().a, 1.0f);
        backend.RunSeconds(0.3f);
        EXPECT_FALSE(panel->activeSelf());
    }
    // Chosen again while up, the notice runs from the top again.
    manager().SetHintMode(HintMode::X2, false);
    backend.RunSeconds(2.0f);
    Engine::GameObject* textObj = Widget("AimingHintsX2Panel/Text");
    const float restY = textObj->transform().localPosition().y;
    manager().SetHintMode(HintMode::X0, false);
    manager().SetHintMode(HintMode::X2, false);
    backend.RunFrames(1);
    EXPECT_GT(textObj->transform().localPosition().y, restY + 40.0f);
    backend.RunSeconds(3.0f);
    EXPECT_TRUE(Widget("AimingHintsX2Panel")->activeSelf());
}

// Each game button squashes first and acts once the squash is over, back at its own size.
TEST_F(TrainingUITest, ButtonsSquashBeforeTheyAct) {
    StartTraining();
    ConfirmBreakPlacement();
    ShootAndWait(300.0f);
    ASSERT_NE(Managers::WindowManager::Create(false), nullptr);
    const bool top = game()->topViewIsActive();
    struct Case {
        const char* button;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"TrainingPanel/TimeBackButton", [&] { return game()->timeBacksLeft() == 2; }},
        {"Camera2DButton", [&] { return game()->topViewIsActive() != top; }},
        {"HintsButton", [] { return !Managers::WindowManager::OpenWindows().empty(); }},
        {"MenuButton", [] { return !Managers::WindowManager::OpenWindows().empty(); }},
        {"TrainingPanel/EditBallsButton", [&] { return game()->stateLabel() == "Edit"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Managers::WindowManager::CloseAllWindows();
        ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
        Engine::GameObject* obj = Widget(c.button);
        ASSERT_NE(obj, nullptr);
        const float rest = obj->transform().localScale().x;
        ASSERT_FALSE(c.acted());
        pointer = obj->GetComponent<Engine::RectTransform>()->screenRect().center();
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
        backend.RunSeconds(0.15f);
        EXPECT_LT(obj->transform().localScale().x, 0.97f * rest);
        EXPECT_FALSE(c.acted());
        backend.RunSeconds(0.3f);
        EXPECT_TRUE(c.acted());
        EXPECT_FLOAT_EQ(obj->transform().localScale().x, rest);
    }
}

// The offset and tilt buttons open their mode with the confirm buttons, whose Done goes back
// to aiming; the held key opens the same mode without them.
TEST_F(TrainingUITest, ModeButtonsAndKeysOpenTheModePanels) {
    StartTraining();
    ConfirmBreakPlacement();
    struct Case {
        const char* button;
        const char* panel;
        const char* notice;
        Engine::Key key;
    };
    for (const Case& c :
         {Case{"AimingStatePanel/CueballControlButtons/OffsetButton", "OffsetStatePanel", GameBaseUIManager::kOffsetNotice,
               Engine::Key::X},
          Case{"AimingStatePanel/CueballControlButtons/TiltButton", "TiltStatePanel", GameBaseUIManager::kTiltNotice,
               Engine::Key::Z}}) {
        SCOPED_TRACE(c.panel);
        Click(c.button);
        EXPECT_TRUE(Widget(c.panel)->activeInHierarchy());
        EXPECT_TRUE(Widget(std::string(c.panel) + "/ConfirmModeButtons")->activeInHierarchy());
        EXPECT_FALSE(Widget("AimingStatePanel")->activeInHierarchy());
        EXPECT_EQ(manager().notice(), c.notice);
        Click(std::string(c.panel) + "/ConfirmModeButtons/DoneButton");
        ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
        EXPECT_FALSE(Widget(c.panel)->activeInHierarchy());
        EXPECT_TRUE(Widget("AimingStatePanel")->activeInHierarchy());

        Frame(Engine::InputEvent::KeyDown(c.key));
        EXPECT_TRUE(Widget(c.panel)->activeInHierarchy());
        EXPECT_FALSE(Widget(std::string(c.panel) + "/ConfirmModeButtons")->activeInHierarchy());
        Frame(Engine::InputEvent::KeyUp(c.key));
        ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
        EXPECT_EQ(manager().notice(), GameBaseUIManager::kAimingNotice);
    }
}

// With the window manager up, the menu and hints buttons open their windows.
TEST_F(TrainingUITest, MenuAndHintsButtonsOpenTheirWindows) {
    StartTraining();
    ASSERT_NE(Managers::WindowManager::Create(false), nullptr);
    struct Case {
        const char* button;
        const char* window;
    };
    for (const Case& c : {Case{"MenuButton", "PauseWindow"}, Case{"HintsButton", "HintSelectWindow"}}) {
        SCOPED_TRACE(c.button);
        Managers::WindowManager::CloseAllWindows();
        backend.RunFrames(30);
        Click(c.button);
        backend.RunFrames(2);
        std::vector<std::string> open;
        for (auto* w : Managers::WindowManager::OpenWindows()) open.push_back(w->name());
        ASSERT_EQ(open.size(), 1u);
        EXPECT_NE(open.front().find(c.window), std::string::npos) << open.front();
    }
}

// While editing, a ball tapped off the table lights its rack button; pressing that button puts
// the ball back and the button goes dark again.
TEST_F(TrainingUITest, RackButtonsFollowTheRackAndPutBallsBack) {
    StartTraining();
    ConfirmBreakPlacement();
    Click("TrainingPanel/EditBallsButton");
    ASSERT_TRUE(WaitLabel("Edit")) << game()->stateLabel();
    ASSERT_TRUE(Widget("Rack")->activeInHierarchy());
    auto* rack = manager().rack();
    ASSERT_NE(rack, nullptr);
    for (int i = 0; i < balls().count(); ++i) EXPECT_FALSE(rack->button(i)->interactable()) << i;

    const int index = balls().ballsOnTable().front();
    TapBall(index);
    ASSERT_EQ(balls().ballsRack().size(), 1u);
    ASSERT_EQ(balls().ballsRack().front(), index);
    EXPECT_TRUE(rack->button(index)->interactable());

    Click("Rack/Ball" + std::to_string(index));
    EXPECT_TRUE(balls().ballsRack().empty());
    EXPECT_EQ(balls().ballsOnTable().size(), 16u);
    EXPECT_FALSE(rack->button(index)->interactable());
    EXPECT_EQ(game()->currentState(), game()->EditBallsState());
}

TEST_F(TrainingUITest, OffsetAndTiltShowOnBothBalls) {
    StartTraining();
    ConfirmBreakPlacement();
    struct Case {
        glm::vec2 offset;
        glm::vec2 drawn;
    };
    for (const Case& c : {Case{{1.0f, 0.0f}, {0.7853982f, 0.0f}}, Case{{0.5f, 0.5f}, {0.5f, 0.5f}},
                          Case{{0.0f, -1.0f}, {0.0f, -0.7853982f}}}) {
        manager().SetOffsetPosition(c.offset);
        for (const char* path : {"OffsetStatePanel/OffsetBallUI",
                                 "AimingStatePanel/CueballControlButtons/OffsetButton/OffsetBallUIDisplay"}) {
            SCOPED_TRACE(path);
            auto* ball = Widget(path)->GetComponent<Game::UI::OffsetBallController>();
            EXPECT_NEAR(ball->dotPosition().x, c.drawn.x, 1e-4f);
            EXPECT_NEAR(ball->dotPosition().y, c.drawn.y, 1e-4f);
        }
    }
    manager().SetTiltAngle(12.9f);
    for (const char* path : {"TiltStatePanel/TiltBallUI/AngleText",
                             "AimingStatePanel/CueballControlButtons/TiltButton/TiltBallUIDisplay/AngleText"})
        EXPECT_EQ(Widget(path)->GetComponent<Engine::Text>()->text(), "12°") << path;
}

// Every widget stays on the screen, and the buttons shown together while aiming do not overlap.
TEST_F(TrainingUITest, WidgetsFitPhoneScreens) {
    StartTraining();
    ConfirmBreakPlacement();
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1024, 768}, Case{1920, 1080}, Case{2520, 1080}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Screen::SetSize(c.width, c.height);
        for (auto* visual : manager().root()->GetComponentsInChildren<Engine::Visual>(true)) {
            const Engine::Rect r = visual->rectTransform().screenRect();
            const std::string name = Engine::Canvas::PathOf(visual->gameObject());
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.x + r.width, c.width + 0.5f) << name;
            EXPECT_LE(r.y + r.height, c.height + 0.5f) << name;
        }
        std::vector<Engine::Button*> shown;
        for (auto* b : manager().root()->GetComponentsInChildren<Engine::Button>(false)) shown.push_back(b);
        ASSERT_GE(shown.size(), 6u);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Engine::Rect a = shown[i]->rectTransform().screenRect();
                const Engine::Rect b = shown[j]->rectTransform().screenRect();
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << Engine::Canvas::PathOf(shown[i]->gameObject()) << " / "
                                   << Engine::Canvas::PathOf(shown[j]->gameObject());
            }
    }
}

// The top view holds the whole table with every pocket clear of the buttons, panels and notices
// shown with it, from 4:3 to 21:9, while the cue ball is placed and while aiming.
class TrainingTopViewTest : public TrainingUITest, public ::testing::WithParamInterface<int> {};

TEST_P(TrainingTopViewTest, EveryPocketClearOfTheInterface) {
    Managers::Settings::setTableSize(GetParam());
    StartTraining();
    Click("Camera2DButton");
    ASSERT_TRUE(game()->topViewIsActive());
    const Engine::Camera* top = game()->cameraTop();
    ASSERT_NE(top, nullptr);
    const glm::ivec2 screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {1280, 960}};
    for (const char* state : {"Drag", "Aiming"}) {
        if (std::string(state) == "Aiming") {
            Click("DragStatePanel/CueballDragDoneButton");
            ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
        }
        for (glm::ivec2 size : screens) {
            SCOPED_TRACE(std::string(state) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            Engine::Screen::SetSize(size.x, size.y);
            backend.RunFrames(1);
            for (const std::string& fault : TopViewFaults(core(), *top, manager().root())) ADD_FAILURE() << fault;
        }
        Engine::Screen::SetSize(1280, 720);
        backend.RunFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTables, TrainingTopViewTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace KorvuTest
