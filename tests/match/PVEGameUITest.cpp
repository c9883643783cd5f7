// The match interface the scene builds itself, following a real match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "MatchFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Widgets.h"
#include "support/TopViewCheck.h"

namespace KorvuTest {
namespace {

using Game::UI::GameBaseUIManager;
using Game::UI::PVEGameUIManager;

class PVEGameUITest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        UseRealInterface();
    }

    static bool Shown(Engine::GameObject* obj) { return obj && obj->activeInHierarchy(); }
    bool AimingPanelShown() const { return Shown(manager()->root()->FindChild("AimingStatePanel")); }
    static std::string TextOf(Engine::GameObject* panel) {
        auto* text = panel ? panel->GetComponentInChildren<Engine::Text>(true) : nullptr;
        return text ? text->text() : "<none>";
    }

    // The human's soft stroke away from every ball: a foul.
    void FoulShot() {
        auto& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(glm::half_pi<float>());  // the cue on the +z side: the ball runs to -z
        cue.setDistance(cue.instance().shootDistance());
        const int before = stops;
        game()->Hit(0.2f);
        ASSERT_TRUE(backend.RunUntil([&] { return stops > before; }, 60 * 60));
    }
};

class PVEGameTopViewTest : public PVEGameUITest, public ::testing::WithParamInterface<int> {};

TEST_F(PVEGameUITest, TheComputersBreakPanelThenTheHumanTakesABallAfterItsFoul) {
    // At the easiest level and 0:0 the computer breaks to miss; with three balls left that is a foul.
    StartMatch(1, 0);
    PVEGameUIManager* m = manager();
    ASSERT_NE(m, nullptr);
    Layout({{0, {0.0f, -900.0f}}, {1, {0.0f, 600.0f}}, {2, {300.0f, 600.0f}}});
    EXPECT_EQ(m->scoreText(), "0:0");
    EXPECT_TRUE(Shown(m->opponentsBreakPanel()));
    EXPECT_EQ(TextOf(m->opponentsBreakPanel()), PVEGameUIManager::kOpponentsBreakText);

    // Up through the computer's decision and stroke, down once the break is judged.
    ASSERT_TRUE(backend.RunUntil([this] { return game()->decision().has_value(); }, 600)) << label();
    EXPECT_TRUE(Shown(m->opponentsBreakPanel()));
    ASSERT_TRUE(backend.RunUntil([this] { return core().action(); }, 600)) << "no strike";
    EXPECT_TRUE(Shown(m->opponentsBreakPanel()));
    ASSERT_TRUE(backend.RunUntil([&] { return stops > 0; }, 60 * 60)) << label();
    ASSERT_TRUE(game()->rules()->foul());

    ASSERT_TRUE(WaitLabel("Take Bueball")) << label();
    EXPECT_FALSE(Shown(m->opponentsBreakPanel()));
    EXPECT_EQ(m->currentState(), m->TakeBallState());
    EXPECT_TRUE(Shown(m->takeBallPanel()));
    EXPECT_EQ(TextOf(m->takeBallPanel()), PVEGameUIManager::kTakeBallText);
    EXPECT_FALSE(Shown(m->foulPanel()));
    EXPECT_FALSE(AimingPanelShown());
    // The foul's point is on the plate while the human chooses.
    EXPECT_EQ(m->scoreText(), "1:0");

    // The tap takes the ball; the human aims.
    const std::vector<int> on = balls().ballsOnTable();
    const int taken = on.back() == balls().cueballIndex() ? on.front() : on.back();
    TapBall(taken);
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    EXPECT_EQ(balls().ball(taken).state(), BallBase::RACK);
    EXPECT_FALSE(Shown(m->takeBallPanel()));
    EXPECT_TRUE(AimingPanelShown());
    EXPECT_EQ(m->scoreText(), "1:0");
}

// Started straight from the command line the match offers the aiming hint as the lobby's match
// window does: the core builds it, the X1 button can be pressed, and it shows once the human aims.
TEST_F(PVEGameUITest, StartedWithoutALaunchTheMatchHasTheAimingHint) {
    Game::LastGameInfo::InitNewGame(nullptr);
    StartMatch(0);
    const auto launch = std::dynamic_pointer_cast<Game::PVEGameLaunchData>(Game::LastGameInfo::launchData());
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->aimingHintsAvailable);
    auto* hint = dynamic_cast<Engine::Behaviour*>(core().hint());
    ASSERT_NE(hint, nullptr) << "no aiming hint";
    auto* x1 = manager()->root()->FindChild("HintsButton")->GetComponent<Engine::Button>();
    EXPECT_TRUE(x1->interactable());
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    EXPECT_TRUE(hint->gameObject()->activeInHierarchy());
}

// The foul banner belongs to the foul: up while the computer takes its ball and lines up its
// shot, gone from its stroke on and through every shot of its run.
TEST_F(PVEGameUITest, ThePlateCountsAPotAndTheFoulPanelGoesWithTheComputersStroke) {
    StartMatch(0);
    PVEGameUIManager* m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    // The human breaks: no break panel of the computer's.
    EXPECT_FALSE(Shown(m->opponentsBreakPanel()));
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();

    // A straight pot of ball 1 into pocket 4 off ball 0.
    const auto& pocket = humanBrain->pocketInfo()[4];
    const glm::vec3 T = pocket.aimingPosition + 300.0f * pocket.direction;
    const glm::vec3 C = T + (2 * R + 400.0f) * pocket.direction;
    Layout({{0, {C.x, C.z}}, {1, {T.x, T.z}}, {2, {0.0f, -600.0f}}, {3, {300.0f, -600.0f}}, {4, {-300.0f, -600.0f}}});
    HumanShot({0}, true);
    ASSERT_EQ(score(0), 1);
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    EXPECT_EQ(m->scoreText(), "1:0");

    Layout({{0, {0.0f, -900.0f}}, {2, {0.0f, 600.0f}}, {3, {300.0f, 600.0f}}, {4, {-300.0f, 600.0f}}});
    FoulShot();
    ASSERT_TRUE(game()->rules()->foul());
    ASSERT_FALSE(game()->rules()->myTurn());
    EXPECT_EQ(label(), "Foul");
    EXPECT_EQ(m->currentState(), m->FoulState());
    EXPECT_TRUE(Shown(m->foulPanel()));
    EXPECT_EQ(TextOf(m->foulPanel()), PVEGameUIManager::kFoulText);
    EXPECT_FALSE(Shown(m->takeBallPanel()));
    EXPECT_FALSE(AimingPanelShown());
    EXPECT_EQ(m->scoreText(), "1:1");

    // The computer takes a ball and plays.
    ASSERT_TRUE(backend.RunUntil([this] { return game()->decision().has_value(); }, 1200)) << label();
    EXPECT_TRUE(Shown(m->foulPanel()));
    ASSERT_TRUE(backend.RunUntil([this] { return core().action(); }, 600)) << "no stroke";
    EXPECT_FALSE(Shown(m->foulPanel()));
    int shownFrames = 0;
    ASSERT_TRUE(backend.RunUntil(
        [&] {
            shownFrames += Shown(m->foulPanel()) ? 1 : 0;
            const std::string& l = label();
            return l == "Aiming" || l == "Drag" || l == "Take Bueball" || l == "Win" || l == "Lose";
        },
        60 * 120))
        << label();
    EXPECT_EQ(shownFrames, 0);
    EXPECT_EQ(m->scoreText(), std::to_string(score(0)) + ":" + std::to_string(score(1)));
}

// Every widget stays on the screen, and the score plate and the banners cover no button shown
// with them.
TEST_F(PVEGameUITest, ScoreAndBannersFitPhoneScreens) {
    StartMatch(0);
    PVEGameUIManager* m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    Engine::GameObject* plate = m->root()->FindChild("PVEGameUIContainer/ScorePlate");
    ASSERT_NE(plate, nullptr);
    std::vector<Engine::GameObject*> covers = {plate, m->takeBallPanel(), m->foulPanel(), m->opponentsBreakPanel(),
                                               m->yourTurnPanel(), m->opponentsTurnPanel()};
    for (Engine::GameObject* banner : covers) banner->SetActive(true);

    const auto apart = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1024, 768}, Case{1280, 720}, Case{1920, 1080}, Case{2340, 1080}, Case{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Screen::SetSize(c.width, c.height);
        for (auto* visual : m->root()->GetComponentsInChildren<Engine::Visual>(false)) {
            const Engine::Rect r = visual->rectTransform().screenRect();
            const std::string name = Engine::Canvas::PathOf(visual->gameObject());
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.x + r.width, c.width + 0.5f) << name;
            EXPECT_LE(r.y + r.height, c.height + 0.5f) << name;
        }
        const auto buttons = m->root()->GetComponentsInChildren<Engine::Button>(false);
        ASSERT_GE(buttons.size(), 5u);
        for (Engine::GameObject* cover : covers)
            for (auto* b : buttons)
                EXPECT_TRUE(apart(cover->GetComponent<Engine::RectTransform>()->screenRect(),
                                  b->rectTransform().screenRect()))
                    << cover->name() << " / " << Engine::Canvas::PathOf(b->gameObject());
        // Solid: the rail under it does not show through.
        EXPECT_FLOAT_EQ(plate->GetComponent<Engine::Panel>()->drawColor().a, 1.0f);
        // The score is large enough to read at a glance.
        Engine::GameObject* scoreObj = plate->FindChild("Score");
        ASSERT_NE(scoreObj, nullptr);
        auto* score = scoreObj->GetComponent<Engine::Text>();
        ASSERT_NE(score, nullptr);
        EXPECT_GE(score->fontSize(), 60.0f);
    }
}

// The top view holds the whole table with every pocket, and the computer's ring round a declared
// pocket wherever it lies, clear of the score plate, the banners and the buttons, from 4:3 to
// 21:9, while the cue ball is placed and while aiming.
TEST_P(PVEGameTopViewTest, EveryPocketAndItsRingClearOfTheInterface) {
    Managers::Settings::setTableSize(GetParam());
    StartMatch(0);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    PVEGameUIManager* m = manager();
    ASSERT_NE(m, nullptr);
    m->OnViewModePressed();
    ASSERT_TRUE(game()->topViewIsActive());
    const Engine::Camera* top = game()->cameraTop();
    ASSERT_NE(top, nullptr);
    m->SetFoulPanelActive(true);
    // The ring round the declared pocket, as the computer lays it at each pocket in turn.
    Engine::GameObject* mark = game()->arrow2->FindChild(Game::PVEGameScene::kArrowMark);
    ASSERT_NE(mark, nullptr);
    const auto& ring = mark->GetComponent<Engine::MeshRenderer>()->mesh()->positions;
    std::vector<glm::vec3> rings;
    for (const auto& pocket : humanBrain->pocketInfo()) {
        const glm::vec3 at = pocket.aimingPosition * GameCore::Core::KORVU_WORLD_SCALE;
        mark->transform().setPosition({at.x, Game::PVEGameScene::kArrowMarkHeight, at.z});
        for (const glm::vec3& p : ring) rings.push_back(mark->transform().TransformPoint(p));
    }
    const glm::ivec2 screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {1280, 960}};
    for (const char* state : {"Drag", "Aiming"}) {
        if (std::string(state) == "Aiming") {
            m->OnCueballPlaced();
            ASSERT_TRUE(WaitLabel("Aiming")) << label();
        }
        for (glm::ivec2 size : screens) {
            SCOPED_TRACE(std::string(state) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            Engine::Screen::SetSize(size.x, size.y);
            backend.RunFrames(1);
            ASSERT_TRUE(Shown(m->foulPanel()));
            for (const std::string& fault : TopViewFaults(core(), *top, m->root(), rings)) ADD_FAILURE() << fault;
        }
        Engine::Screen::SetSize(1280, 720);
        backend.RunFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTables, PVEGameTopViewTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace KorvuTest
