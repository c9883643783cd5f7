// The tutorial interface in a level started as the game starts it: each animation panel shows its
// instruction and puts its pointers on the game interface's own controls (which stay pressable
// under them), with the level's targets; the objects on the screen follow the level's steps and the
// root toggles of the modes; the notice band gives way to a panel.
#include <string>
#include <vector>

#include "Scenes.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/tutorial/TutorialGameBase.h"
#include "game/tutorial/TutorialLevel.h"
#include "gameui/tutorial/TutorialGameUIManager.h"
#include "gameui/tutorial/WidgetFollower.h"
#include "support/ButtonPress.h"
#include "support/StartUpFixture.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::GameBase;
using Korvu::Game::TutorialPanel;
using Korvu::Game::Tutorial::TutorialGameBase;
using Korvu::Game::UI::TutorialGameUIDependencies;
using Korvu::Game::UI::TutorialGameUIManager;
using Korvu::Game::UI::WidgetFollower;
using Korvu::Managers::Settings;

class TutorialInterfaceTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        Korvu::App::RegisterScenes();
        Korvu::App::RegisterLevelScenes();
        Korvu::App::RegisterTemplates();
    }

    // Tutorial level `number` from the boot scene, up to its first aim.
    void Launch(int number) {
        Boot(Korvu::Game::Tutorial::TutorialSceneName(number));
        ASSERT_TRUE(backend.RunUntil([] { return tutorial() && tutorial()->stateLabel() == "Aiming"; }, 900));
        ASSERT_NE(ui(), nullptr);
        // The loading screen fades away.
        ASSERT_TRUE(backend.RunUntil([] { return !KE::Canvas::FindWidget("LoadingScreen/BlackMatte") ||
                                                 !KE::Canvas::FindWidget("LoadingScreen/BlackMatte")->activeInHierarchy(); },
                                     600));
    }
    static TutorialGameBase* tutorial() { return dynamic_cast<TutorialGameBase*>(GameBase::instance()); }
    static TutorialGameUIManager* ui() {
        return tutorial() ? dynamic_cast<TutorialGameUIManager*>(tutorial()->gameUIManageer()) : nullptr;
    }
    static const TutorialGameUIDependencies& panels() { return *ui()->tutorialDependencies(); }
    static bool Shown(TutorialPanel role) { return panels().panel(role)->activeInHierarchy(); }
    static std::string CardText(TutorialPanel role) {
        for (KE::Text* t : panels().panel(role)->GetComponentsInChildren<KE::Text>(true))
            if (t->gameObject()->name() == "Text" && t->gameObject()->parent()->name() == "Card" &&
                t->gameObject()->activeInHierarchy())
                return t->text();
        return {};
    }
    // A tap on the button at `path`, then its squash.
    void Press(const std::string& path) {
        Tap(path);
        backend.RunSeconds(ActionDelay(KE::Canvas::FindWidget(path)));
        backend.RunFrames(1);
    }
    static const std::string& Notice() { return ui()->notice(); }
    static bool NoticeBandShown() {
        KE::GameObject* band = KE::Canvas::FindWidget("GameUI/Notice");
        return band && band->activeInHierarchy();
    }
    // The screen point of an interface object (its pivot).
    static glm::vec2 ScreenPoint(KE::GameObject* obj) {
        const KE::Rect r = obj->GetComponent<KE::RectTransform>()->screenRect();
        return r.center();
    }
    // Every panel on the screen is one the level's steps have shown, with the root where the modes
    // left it.
    static void ExpectScreenFollowsSteps() {
        for (int i = 0; i < Korvu::Game::TUTORIAL_PANEL_COUNT; ++i) {
            const auto role = static_cast<TutorialPanel>(i);
            const bool underRoot = panels().panel(role)->parent() == panels().animationPanelsRoot.get();
            EXPECT_EQ(Shown(role), ui()->panelShown(role) && (!underRoot || ui()->rootShown()))
                << Korvu::Game::TutorialGameUIView::PanelName(role);
        }
    }
};

// Each panel on its own: the card speaks, every pointer sits on its control of the game interface,
// and that control is still what a press there reaches. Level 4 has every kind of target.
TEST_F(TutorialInterfaceTest, EachPanelSaysWhatToDoAndPointsAtItsControl) {
    Launch(4);
    struct Case {
        TutorialPanel panel;
        std::vector<std::string> controls;  // what its pointers follow, under "GameUI/"
        const char* card;                   // part of its instruction
    };
    const Case cases[] = {
        {TutorialPanel::Aiming, {}, "onto the arrows"},
        {TutorialPanel::PreciseAiming, {"AimingStatePanel/PrecieseWheel"}, "fine-aim wheel"},
        {TutorialPanel::SetPower,
         {"AimingStatePanel/PowerBar/Fill", "AimingStatePanel/PowerBar/Fill"},
         "power bar"},
        {TutorialPanel::Around, {}, "look around"},
        {TutorialPanel::Zoom, {}, "zoom"},
        {TutorialPanel::OffsetMode, {"AimingStatePanel/CueballControlButtons/OffsetButton"}, "ball button"},
        {TutorialPanel::TiltMode, {"AimingStatePanel/CueballControlButtons/TiltButton"}, "tilt button"},
        {TutorialPanel::OffsetToTargetPoint, {"OffsetStatePanel/OffsetBallUI", "OffsetStatePanel/OffsetBallUI"},
         "gold ring"},
        {TutorialPanel::OffsetConfirm, {"OffsetStatePanel/ConfirmModeButtons/DoneButton"}, "keep"},
        {TutorialPanel::TiltToTargetAngle, {"TiltStatePanel/TiltBallUI"}, "45°"},
        {TutorialPanel::TiltConfirm, {"TiltStatePanel/ConfirmModeButtons/DoneButton"}, "keep"},
    };
    Settings::setTopViewActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(Korvu::Game::TutorialGameUIView::PanelName(c.panel));
        ui()->HideAllPanels();
        ui()->SetAnimationPanelActive(c.panel, true);
        backend.RunFrames(1);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_NE(CardText(c.panel).find(c.card), std::string::npos) << CardText(c.panel);
        std::vector<std::string> followed;
        for (WidgetFollower* f : panels().panel(c.panel)->GetComponentsInChildren<WidgetFollower>(true)) {
            ASSERT_NE(f->widget(), nullptr);
            followed.push_back(KE::Canvas::PathOf(f->widget()).substr(std::string("GameUI/").size()));
            const KE::Rect control = f->widget()->GetComponent<KE::RectTransform>()->screenRect();
            EXPECT_TRUE(control.Contains(ScreenPoint(f->gameObject()))) << followed.back();
        }
        EXPECT_EQ(followed, c.controls);
    }

    // The pointers take nothing from the controls under them: a press on the power bar under the
    // hand reaches the bar.
    ui()->HideAllPanels();
    ui()->SetAnimationPanelActive(TutorialPanel::SetPower, true);
    backend.RunFrames(1);
    KE::GameObject* finger = panels().panel(TutorialPanel::SetPower)->GetChild(0);
    const std::vector<KE::Visual*> hit = KE::Canvas::RaycastAll(ScreenPoint(finger));
    ASSERT_FALSE(hit.empty());
    EXPECT_EQ(KE::Canvas::PathOf(hit.front()->gameObject()), "GameUI/AimingStatePanel/PowerBar");
}

// The marks are the running level's: its power on the bar, its tip point on the ball, its tilt.
TEST_F(TutorialInterfaceTest, TheMarksShowTheLevelsTargets) {
    Launch(4);
    ui()->SetAnimationPanelActive(TutorialPanel::SetPower, true);
    ui()->SetAnimationPanelActive(TutorialPanel::OffsetToTargetPoint, true);
    ui()->SetAnimationPanelActive(TutorialPanel::TiltToTargetAngle, true);
    backend.RunFrames(1);
    const TutorialGameUIDependencies& d = panels();
    EXPECT_EQ(d.powerMarkText->text(), "60%");
    const KE::Rect fill = KE::Canvas::FindWidget("GameUI/AimingStatePanel/PowerBar/Fill")
                              ->GetComponent<KE::RectTransform>()
                              ->screenRect();
    // The bar fills from the top: 60 % is 40 % up from its bottom.
    EXPECT_NEAR(ScreenPoint(d.powerMark->gameObject()).y, fill.y + 0.4f * fill.height, 0.5f);
    const KE::Rect ball =
        KE::Canvas::FindWidget("GameUI/OffsetStatePanel/OffsetBallUI")->GetComponent<KE::RectTransform>()->screenRect();
    const glm::vec2 target = tutorial()->targetOffsetPoint();
    const glm::vec2 mark = ScreenPoint(d.offsetMark->gameObject());
    EXPECT_NEAR(mark.x, ball.center().x + target.x * ball.width * 0.5f, 0.5f);
    EXPECT_NEAR(mark.y, ball.center().y + target.y * ball.height * 0.5f, 0.5f);
    // A side-and-low point: the hand shows the drag down and aside.
    EXPECT_TRUE(d.offsetHandDownLeft->activeInHierarchy());
    EXPECT_FALSE(d.offsetHandDown->activeInHierarchy());
    EXPECT_EQ(d.tiltTargetText->text(), "45°");
}

// Level 3 through its real buttons: the screen follows the steps, the offset mode hides the
// aiming screen's panels and brings them back, and the notice band speaks only when no panel does.
TEST_F(TutorialInterfaceTest, TheScreenFollowsTheStepsAndTheModesRootToggle) {
    Launch(3);
    EXPECT_TRUE(Shown(TutorialPanel::Aiming));
    ExpectScreenFollowsSteps();
    EXPECT_FALSE(Notice().empty());
    EXPECT_FALSE(NoticeBandShown());

    Press("GameUI/AimingStatePanel/CueballControlButtons/OffsetButton");
    ASSERT_EQ(tutorial()->stateLabel(), "Offset");
    EXPECT_FALSE(ui()->rootShown());
    EXPECT_FALSE(Shown(TutorialPanel::Aiming));
    ExpectScreenFollowsSteps();
    // No panel of the offset mode at this step: the mode's own notice shows.
    EXPECT_TRUE(NoticeBandShown());

    Press("GameUI/OffsetStatePanel/ConfirmModeButtons/DoneButton");
    ASSERT_EQ(tutorial()->stateLabel(), "Aiming");
    EXPECT_TRUE(ui()->rootShown());
    EXPECT_TRUE(Shown(TutorialPanel::Aiming));
    ExpectScreenFollowsSteps();
    EXPECT_FALSE(NoticeBandShown());

    // The around and zoom gestures only off the top view.
    for (bool top : {false, true}) {
        Settings::setTopViewActive(top);
        ui()->SetAnimationPanelActive(TutorialPanel::Around, true);
        ui()->UpdateAroundAnimationShown();
        EXPECT_EQ(panels().aroundAnimationPanel->GetChild(0)->activeInHierarchy(), !top);
    }
    ui()->HideAllPanels();
    backend.RunFrames(1);
    ExpectScreenFollowsSteps();
    EXPECT_TRUE(NoticeBandShown());
}

}  // namespace
}  // namespace KorvuTest
