/*
 * Checks the match against the computer from its pure decision rules up to a whole game. The first
 * tests feed tables of values to the static functions that award stars, draw difficulty limits and
 * decide whether the computer's next shot should go in. The remaining tests run a real scene
 * through the fixture: StartMatch picks who breaks and how strong the computer is, Layout sets the
 * balls, and RunUntil advances the backend until a condition holds or its bound runs out. The
 * current state is read from label(), the score from score(0) for the human and score(1) for the
 * computer, and finished strokes from the stops counter. Waiting for the right label comes before
 * any tap or stroke, because input is meant for one state only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtc/constants.hpp>

#include "MatchFixture.h"
#include "engine/render/Renderers.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/Windows.h"
#include "ui/windows/WindowsHost.h"
#include "game/match/TurnBasedGame.h"

namespace KorvuTest {
namespace {

using Limits = PVEGame::Limits;

// The rows sit on both sides of each step: a lead of 1 gives one star, 2 and 3 give two, and from
// 4 on it is three, with 8 showing that a larger lead adds nothing.
TEST(MatchStarsTest, StarsFollowTheLead) {
    const struct {
        int lead, stars;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {8, 3}};
    for (const auto& c : cases) EXPECT_EQ(Game::TurnBasedGame::StarsForLead(c.lead), c.stars) << "lead " << c.lead;
}

// Values outside 0 to 3 get the same 0.8 as the easiest level, which the rows for 4 and -1 pin
// down. Exact float comparison works here because the expected values are plain literals, not
// results of arithmetic.
TEST(MatchDifficultyTest, DesiredSuccessByDifficulty) {
    const struct {
        int difficulty;
        float desired;
    } cases[] = {{0, 0.8f}, {1, 0.6f}, {2, 0.3f}, {3, 0.0f}, {4, 0.8f}, {-1, 0.8f}};
    for (const auto& c : cases) EXPECT_EQ(PVEGame::DesiredSuccessPercent(c.difficulty), c.desired) << c.difficulty;
}

// The limits vary from draw to draw, so each difficulty is drawn 200 times and every field is held
// between lo and hi. Where lo equals hi the value is fixed: difficulty 3 must give exactly 16, 0,
// 0, 16, and the unknown difficulty 7 all zeros.
TEST(MatchDifficultyTest, LimitsAreDrawnWithinTheirRanges) {
    Engine::Engine::ResetForTests(3);
    const struct {
        int difficulty;
        Limits lo, hi;  // inclusive
    } cases[] = {
        {0, {0, 3, 3, 1}, {0, 4, 4, 1}},
        {1, {1, 2, 2, 1}, {3, 2, 2, 2}},
        {2, {2, 1, 1, 1}, {4, 2, 1, 4}},
        {3, {16, 0, 0, 16}, {16, 0, 0, 16}},
        {7, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const Limits l = PVEGame::DrawLimits(c.difficulty);
            ASSERT_TRUE(l.maxLead >= c.lo.maxLead && l.maxLead <= c.hi.maxLead) << c.difficulty << " " << l.maxLead;
            ASSERT_TRUE(l.maxRemain >= c.lo.maxRemain && l.maxRemain <= c.hi.maxRemain) << c.difficulty;
            ASSERT_TRUE(l.maxMisses >= c.lo.maxMisses && l.maxMisses <= c.hi.maxMisses) << c.difficulty;
            ASSERT_TRUE(l.maxBallsInRow >= c.lo.maxBallsInRow && l.maxBallsInRow <= c.hi.maxBallsInRow)
                << c.difficulty;
        }
    }
    // Resets the engine again so that tests running later in the same process do not inherit the
    // state set up for these draws.
    Engine::Engine::ResetForTests();
}

// The rows also fix the order of the checks. Reaching maxMisses comes first and forces a pot: with
// a limit of 2 and 2 misses the answer is true although the run of 5 and the lead of 7 exceed
// their limits of 0. A limit of 0 is met with no misses at all, which is why the hardest and the
// out of range rows pot. After that a full run or a full lead forbids the pot whatever the last
// flag says, for example 4 - 3 = 1 against a maxLead of 1. The last two rows differ only in that
// flag, so there it alone decides.
TEST(MatchDifficultyTest, WhetherTheComputerShouldPot) {
    const struct {
        const char* name;
        Limits limits;
        int misses, inRow, p, c;
        bool matchResultShouldBe, expected;
    } cases[] = {
        {"enough misses", {0, 0, 2, 0}, 2, 5, 0, 7, false, true},
        {"hardest: no miss allowed", {16, 0, 0, 16}, 0, 0, 0, 0, false, true},
        {"out of range difficulty", {0, 0, 0, 0}, 0, 3, 7, 0, false, true},
        {"too many in a row", {3, 3, 3, 2}, 0, 2, 0, 0, true, false},
        {"behind: pot", {1, 3, 3, 2}, 0, 1, 3, 2, false, true},
        {"lead at its limit", {1, 3, 3, 2}, 0, 1, 3, 4, true, false},
        {"too far ahead of the human", {4, 1, 3, 2}, 0, 1, 0, 2, false, false},
        {"far ahead but the human should lose", {4, 1, 3, 2}, 0, 1, 0, 2, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PVEGame::ShotShouldSucceed(c.limits, c.misses, c.inRow, c.p, c.c, c.matchResultShouldBe), c.expected)
            << c.name;
}

// Joins DrawLimits to ShotShouldSucceed: a drawn maxMisses of 0 is already met by 0 misses, so
// neither the computer's lead nor its run, each tried from 0 to 7, can turn the answer to false.
TEST(MatchDifficultyTest, HardestAndUnknownDifficultiesAlwaysPot) {
    for (int difficulty : {3, 4, -1})
        for (int c = 0; c < 8; ++c)
            for (int inRow = 0; inRow < 8; ++inRow)
                EXPECT_TRUE(PVEGame::ShotShouldSucceed(PVEGame::DrawLimits(difficulty), 0, inRow, 0, c, false))
                    << difficulty << " " << c << " " << inRow;
}

using PVEGameTest = MatchFixture;

// Hands the scene a made-up decision instead of waiting for the computer's own, so the safety
// branch is reached for certain. The requested power of 0.1 must not survive: this is the opening
// stroke, and the scene replaces it with a value from 0.55 to 0.62.
TEST_F(PVEGameTest, ASafetyDecisionShowsNoArrowsAndTheBreakIsStruckHard) {
    StartMatch(0);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    AIDecision safety;
    safety.cueballID = 0;
    safety.safety = true;
    safety.power = 0.1f;
    game()->OnDecisionDone(safety);
    // The expected log text is Russian for a safety shot.
    EXPECT_TRUE(Engine::Debug::HasLineContaining("Отыгрыш!"));
    EXPECT_FALSE(game()->arrow1->activeSelf());
    EXPECT_FALSE(game()->arrow2->activeSelf());
    EXPECT_EQ(label(), "Spectate");
    ASSERT_TRUE(game()->decision().has_value());
    EXPECT_GE(game()->decision()->power, 0.55f);
    EXPECT_LE(game()->decision()->power, 0.62f);
    ASSERT_TRUE(backend.RunUntil([this] { return core().action(); }, 600)) << "no strike";
}

TEST_F(PVEGameTest, TheBreakerAlternatesFromMatchToMatch) {
    // The human breaks from the break zone; the stored breaker is the computer's for the next match.
    StartMatch(0);
    EXPECT_EQ(Managers::Settings::PVEBreakerID(), 1);
    EXPECT_EQ(game()->rules()->turnCounter(), 0);
    EXPECT_EQ(game()->rules()->balls(), core().balls());
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    EXPECT_TRUE(Engine::Debug::HasLine("PVE_GAME_STARTED"));
    // A fresh record: no success yet, below the easiest level's wish, so the human should win.
    EXPECT_TRUE(game()->matchResultShouldBe());
    EXPECT_TRUE(Engine::Debug::HasLineContaining("desired success=0.8"));

    // The next match: the computer breaks with ball 0 and a break-strength stroke.
    const uint64_t first = game()->instanceId();
    ASSERT_TRUE(game()->RestartScene());
    ASSERT_TRUE(backend.RunUntil([&] { return game() && game()->instanceId() != first && game()->started(); }, 60));
    EXPECT_EQ(Managers::Settings::PVEBreakerID(), 0);
    EXPECT_EQ(game()->rules()->turnCounter(), 1);
    // The rules and the core must share one set of balls after the reload too; otherwise the judge
    // would look at balls that are not the ones in play.
    EXPECT_EQ(game()->rules()->balls(), core().balls());
    ASSERT_TRUE(backend.RunUntil([this] { return game()->decision().has_value(); }, 600)) << label();
    EXPECT_EQ(game()->decision()->cueballID, 0);
    EXPECT_GE(game()->decision()->power, 0.55f);
    EXPECT_LE(game()->decision()->power, 0.62f);
    EXPECT_EQ(label(), "Spectate");
}

TEST_F(PVEGameTest, HumanKeepsTheTurnAfterAPotAndLosesItAfterAMiss) {
    StartMatch(0);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();

    // A straight pot of ball 1 into pocket 4 off ball 0.
    const auto& pocket = humanBrain->pocketInfo()[4];
    const glm::vec3 T = pocket.aimingPosition + 300.0f * pocket.direction;
    const glm::vec3 C = T + (2 * R + 400.0f) * pocket.direction;
    Layout({{0, {C.x, C.z}}, {1, {T.x, T.z}}, {2, {0.0f, -600.0f}}, {3, {300.0f, -600.0f}}});
    HumanShot({0}, true);
    // Potted and racked by the judge.
    ASSERT_EQ(balls().ball(1).state(), BallBase::RACK);
    EXPECT_FALSE(game()->rules()->foul());
    EXPECT_EQ(score(0), 1);
    EXPECT_TRUE(game()->rules()->myTurn());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    EXPECT_EQ(ui.playerScore, 1);
    EXPECT_EQ(ui.opponentScore, 0);

    // A shot meant to miss: the computer plays next, first taking a ball if it was a foul.
    HumanShot(balls().ballsOnTable(), false);
    EXPECT_FALSE(game()->rules()->myTurn());
    // The bound is longer than for a plain turn because the computer may have to take a ball
    // before it lines up.
    ASSERT_TRUE(backend.RunUntil([this] { return label() == "Spectate"; }, 1200)) << label();
    ASSERT_TRUE(game()->decision().has_value());
}

TEST_F(PVEGameTest, ComputerPotsThroughTheCoreAndKeepsTheTurn) {
    // The hardest computer never misses on purpose.
    StartMatch(1, 3);
    // Laid out while the camera moves to the overview, before the computer decides.
    const auto& pocket = humanBrain->pocketInfo()[4];
    const glm::vec3 T = pocket.aimingPosition + 300.0f * pocket.direction;
    const glm::vec3 C = T + (2 * R + 400.0f) * pocket.direction;
    Layout({{0, {C.x, C.z}}, {1, {T.x, T.z}}, {2, {0.0f, -600.0f}}, {3, {300.0f, -600.0f}}});
    ASSERT_TRUE(backend.RunUntil([this] { return game()->decision().has_value(); }, 600)) << label();
    EXPECT_TRUE(game()->lastShotResultShouldBe());
    // A copy, since the scene clears its decision once the stroke is made.
    const AIDecision d = *game()->decision();
    EXPECT_EQ(d.cueballID, 0);
    EXPECT_EQ(d.declaredBall, 1);
    EXPECT_FALSE(d.safety);
    // The arrows mark the declared ball and pocket, lifted above the cloth.
    ASSERT_NE(game()->arrow1, nullptr);
    EXPECT_TRUE(game()->arrow1->activeSelf());
    EXPECT_TRUE(game()->arrow2->activeSelf());
    const glm::vec3 a1 = game()->arrow1->transform().position();
    // Positions in the decision and the layout are in Korvu units, and 0.001 turns them into world
    // units. The arrow's origin sits 0.2 world units above the height of the ball's centre.
    EXPECT_NEAR(a1.x, T.x * 0.001f, 1e-3f);
    EXPECT_NEAR(a1.y, R * 0.001f + 0.2f, 1e-3f);
    EXPECT_NEAR(a1.z, T.z * 0.001f, 1e-3f);

    // Each arrow points down at its target from above, with a ring round the target on the cloth.
    const glm::vec3 targets[2] = {T * 0.001f, d.pocktPosition * 0.001f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Engine::GameObject* arrow = i == 0 ? game()->arrow1 : game()->arrow2;
        // The graphic is taken by position and the ring by name, so the graphic has to stay the
        // arrow's first child.
        Engine::GameObject* graphic = arrow->GetChild(0);
        Engine::GameObject* mark = arrow->FindChild(Game::PVEGameScene::kArrowMark);
        ASSERT_NE(graphic, nullptr);
        ASSERT_NE(mark, nullptr);
        for (Engine::GameObject* part : {graphic, mark}) {
            auto* renderer = part->GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << part->name();
            ASSERT_NE(renderer->mesh(), nullptr);
            EXPECT_EQ(renderer->mesh()->Validate(), "");
        }
        // The bounds belong to the mesh, so the lowest point is added to the arrow's own height.
        // This holds as long as the graphic has no offset, turn or scale of its own.
        const Engine::Bounds tip = graphic->GetComponent<Engine::MeshRenderer>()->mesh()->bounds();
        const glm::vec3 origin = arrow->transform().position();
        EXPECT_GT(origin.y + tip.min.y, targets[i].y + R * 0.001f) << "the tip reaches into the ball";
        EXPECT_NEAR(origin.x, targets[i].x, 1e-4f);
        EXPECT_NEAR(origin.z, targets[i].z, 1e-4f);
        const glm::vec3 ring = mark->transform().position();
        EXPECT_NEAR(ring.x, targets[i].x, 1e-4f);
        EXPECT_NEAR(ring.y, Game::PVEGameScene::kArrowMarkHeight, 1e-4f);
        EXPECT_NEAR(ring.z, targets[i].z, 1e-4f);
        // The top view hides the arrow above and keeps the ring.
        game()->setTopViewIsActive(true);
        EXPECT_FALSE(graphic->activeInHierarchy());
        EXPECT_TRUE(mark->activeInHierarchy());
        game()->setTopViewIsActive(false);
        EXPECT_TRUE(graphic->activeInHierarchy());
        EXPECT_TRUE(mark->activeInHierarchy());
    }

    // Once in place the cue is drawn back in proportion to the stroke's power, then strikes.
    ASSERT_FALSE(core().action());
    // Read before the strike, because the decision is empty afterwards and the draw length is
    // checked against this power.
    const float power = game()->decision()->power;
    ASSERT_TRUE(backend.RunUntil([] { return Engine::Debug::HasLineContaining("START DRAG. TILT="); }, 600));
    float drawn = 0.0f;
    ASSERT_TRUE(backend.RunUntil(
        [&] {
            // Only frames before the strike count: the predicate also runs on the frame where
            // action begins, and the cue's distance then no longer belongs to the draw.
            if (!core().action()) drawn = std::max(drawn, core().cue()->distance());
            return core().action();
        },
        600))
        << "no strike";
    // The draw adds a share of MAX_DISTANCE to MIN_DISTANCE, so power 0.5 ends half of
    // MAX_DISTANCE beyond the minimum, and full power ends at the sum of the two.
    EXPECT_NEAR(drawn, GameCore::Cue::CueBase::MIN_DISTANCE + power * GameCore::Cue::CueBase::MAX_DISTANCE, 1.0f);
    EXPECT_FALSE(game()->decision().has_value());
    EXPECT_FALSE(game()->arrow1->activeSelf());
    ASSERT_TRUE(backend.RunUntil([this] { return stops > 0; }, 60 * 60)) << "the balls never stopped";

    EXPECT_FALSE(game()->rules()->firstHit());
    EXPECT_FALSE(game()->rules()->foul());
    EXPECT_EQ(balls().ball(1).state(), BallBase::RACK);
    EXPECT_EQ(score(1), 1);
    EXPECT_FALSE(game()->rules()->myTurn());
    EXPECT_EQ(game()->AIMissCounter(), 0);
    // The computer plays on: a new decision, the cue over it again.
    ASSERT_TRUE(backend.RunUntil([this] { return game()->decision().has_value(); }, 1200)) << label();
    EXPECT_EQ(label(), "Spectate");
}

// After its stroke the computer's cue slides out and is then hidden, taking its aim line with it,
// while the balls still roll.
TEST_F(PVEGameTest, TheComputersCueSlidesOutAndHidesAfterItsStroke) {
    StartMatch(1, 3);
    auto& cue = *core().cue();
    // The core hands out the hint through a type of its own, so the cast to Behaviour is what
    // gives access to its game object and whether that is active.
    auto* hint = dynamic_cast<Engine::Behaviour*>(core().hint());
    ASSERT_NE(hint, nullptr);
    // Being the current state is not enough, since a state can be current before its entry has
    // finished; both conditions are needed before the cue's visibility or distance means anything.
    const auto entered = [&](GameCore::Cue::CueBaseState* state) {
        return cue.currentState() == state && state->stateEntered();
    };
    ASSERT_TRUE(backend.RunUntil([&] { return entered(cue.SpectateState()); }, 600)) << label();
    EXPECT_TRUE(hint->gameObject()->activeInHierarchy()) << "the computer's aim is shown while it lines up";
    ASSERT_TRUE(backend.RunUntil([this] { return core().action(); }, 600)) << "no strike";
    EXPECT_FALSE(hint->gameObject()->activeInHierarchy());
    // The distance at the moment of the strike is the base for the slide: ten frames later the cue
    // must be farther out and still visible.
    const float struck = cue.distance();
    backend.RunFrames(10);
    EXPECT_TRUE(cue.visible()) << "hidden at once instead of sliding out";
    EXPECT_GT(cue.distance(), struck);
    // The short bound matters, since the cue has to be gone while the break is still rolling,
    // which the last check confirms.
    ASSERT_TRUE(backend.RunUntil([&] { return entered(cue.HiddenState()); }, 90)) << "the cue stays over the table";
    EXPECT_FALSE(cue.visible());
    EXPECT_FALSE(hint->gameObject()->activeInHierarchy());
    EXPECT_TRUE(core().action()) << "the break is still rolling";
}

// Follows a foul from the human's stroke to the computer's next decision. Three balls are laid out
// and the computer takes one as its due, so two remain when it decides.
TEST_F(PVEGameTest, AfterTheHumansFoulTheComputerTakesABallThenShootsWithoutACameraMove) {
    StartMatch(0);
    ASSERT_TRUE(WaitLabel("Drag")) << label();
    TapBall(balls().cueballIndex());
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    Layout({{0, {0.0f, -900.0f}}, {1, {0.0f, 600.0f}}, {2, {300.0f, 600.0f}}});
    // A soft stroke away from every ball: a foul at the break.
    auto& cue = *core().cue();
    // The pivot is put on the cue ball first, as the pan then turns the cue about that point and
    // the distance is measured from it.
    cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    cue.setPan(glm::half_pi<float>());  // the cue on the +z side: the ball runs to -z
    cue.setDistance(cue.instance().shootDistance());
    game()->Hit(0.2f);
    ASSERT_TRUE(backend.RunUntil([&] { return stops > 0; }, 60 * 60));
    EXPECT_TRUE(game()->rules()->foul());
    EXPECT_FALSE(game()->rules()->myTurn());
    EXPECT_EQ(score(1), 1);

    std::vector<std::string> labels;
    ASSERT_TRUE(backend.RunUntil(
        [&] {
            // Records each change of label once. Sampling inside the predicate catches states that
            // last a single frame, and doing it before the decision is tested keeps the final
            // label in the list.
            if (labels.empty() || labels.back() != label()) labels.push_back(label());
            return game()->decision().has_value();
        },
        1200))
        << label();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "Foul");
    // These two labels belong to the camera's move round the table, so their absence shows that
    // the computer went straight from the foul to its shot.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Around"), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "To Around"), 0);
    // The Russian log text says that the AI decided to remove the ball with the given number.
    EXPECT_TRUE(Engine::Debug::HasLineContaining("AI решил убрать шар номер"));
    EXPECT_EQ(balls().ballsOnTable().size(), 2u);
    EXPECT_EQ(label(), "Spectate");
}

TEST_F(PVEGameTest, AfterTheComputersFoulTheHumanTakesABallThenAims) {
    // At the easiest level and 0:0 the computer breaks to miss; with three balls left that is a foul.
    StartMatch(1, 0);
    Layout({{0, {0.0f, -900.0f}}, {1, {0.0f, 600.0f}}, {2, {300.0f, 600.0f}}});
    ASSERT_TRUE(backend.RunUntil([&] { return stops > 0; }, 60 * 60)) << label();
    // The miss follows from the limits: at difficulty 0 maxLead is 0, so a lead of 0 - 0 = 0 is
    // already at its limit, while 0 misses are still short of the 3 or 4 that would force a pot.
    EXPECT_FALSE(game()->lastShotResultShouldBe());
    ASSERT_TRUE(game()->rules()->foul());
    EXPECT_TRUE(game()->rules()->myTurn());
    ASSERT_TRUE(WaitLabel("Take Bueball")) << label();
    EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "TakeBall"), ui.calls.end());
    const std::vector<int> on = balls().ballsOnTable();
    // Takes the last ball on the table, or the first if the last is the cue ball, so that the cue
    // ball stays in play for the aiming that follows.
    const int taken = on.back() == balls().cueballIndex() ? on.front() : on.back();
    TapBall(taken);
    ASSERT_TRUE(WaitLabel("Aiming")) << label();
    EXPECT_EQ(balls().ball(taken).state(), BallBase::RACK);
    EXPECT_EQ(ui.playerScore, 1);
    // The computer's miss is counted once the turn is the human's.
    EXPECT_EQ(game()->AIMissCounter(), 1);
}

// The human either plays to pot or plays to miss against the hardest computer; a human who
// always misses must lose.
class WholeMatchTest : public MatchFixture, public ::testing::WithParamInterface<bool> {};

// Plays a match to its end by answering whatever state the human is offered, then compares every
// place that reports the result: rules, events, label, stars, score plate, open window and windows
// host. The outcome is read from the final score, because a human who pots may win or lose.
TEST_P(WholeMatchTest, EndsWithTheResultWindowAndEvent) {
    const bool humanPots = GetParam();
    // The window manager and the choice of the real interface come before StartMatch, so that both
    // are in place when the match is set up.
    ASSERT_NE(Managers::WindowManager::Create(true), nullptr);
    UseRealInterface();
    StartMatch(0, 3);
    ASSERT_NE(manager(), nullptr);
    bool ended = false;
    // The cap of 80 turns makes a match that gets stuck fail with its score instead of looping
    // forever. Placing the cue ball and taking a ball each use up a turn of the loop as well.
    for (int turn = 0; turn < 80 && !ended; ++turn) {
        ASSERT_TRUE(WaitHumanOrEnd()) << label();
        const std::string l = label();
        if (l == "Win" || l == "Lose") {
            ended = true;
        } else if (l == "Drag") {
            TapBall(balls().cueballIndex());
            ASSERT_TRUE(WaitLabel("Aiming")) << label();
        } else if (l == "Take Bueball") {
            const std::vector<int> on = balls().ballsOnTable();
            ASSERT_FALSE(on.empty());
            TapBall(on.back());
            // Gives the tap time to take effect; otherwise the next turn of the loop could see the
            // same label and tap a second ball.
            backend.RunFrames(2);
        } else {
            // The opening stroke must use ball 0 and is given a power of 0.6. Later strokes may
            // use any ball on the table and pass -1 in place of a power.
            const bool first = game()->rules()->firstHit();
            HumanShot(first ? std::vector<int>{0} : balls().ballsOnTable(), humanPots, first ? 0.6f : -1.0f);
        }
    }
    ASSERT_TRUE(ended) << "the match never ended; score " << score(0) << ":" << score(1);
    const int p = score(0), c = score(1);
    EXPECT_TRUE(game()->rules()->gameOver());
    if (!humanPots) {
        EXPECT_LT(p, c);
    }
    // At least 8 and not exactly 8, so a winning stroke that brings in more than one ball is
    // accepted too.
    EXPECT_GE(std::max(p, c), 8);
    // At 8:5 the completed event is expected, and the lead of 3 gives two stars; at 5:8 it is the
    // failed event and the lose window.
    const char* event = p > c ? "PVE_GAME_COMPLETED" : "PVE_GAME_FAILED";
    EXPECT_EQ(EventParameter(event, "PlayerScore"), p);
    EXPECT_EQ(EventParameter(event, "AIScore"), c);
    EXPECT_EQ(EventParameter(event, "Difficulty"), 3);
    EXPECT_EQ(EventParameter("PVE_GAME_STARTED", "PlayerScore"), 0);
    if (p > c) {
        EXPECT_EQ(label(), "Win");
        EXPECT_EQ(UIControllers::WindowsControllers::WinWindowController::_starsCount,
                  Game::TurnBasedGame::StarsForLead(p - c));
        EXPECT_TRUE(Engine::Debug::HasLine("PVE_GAME_COMPLETED"));
        EXPECT_FALSE(Engine::Debug::HasLine("PVE_GAME_FAILED"));
    } else {
        EXPECT_EQ(label(), "Lose");
        EXPECT_TRUE(Engine::Debug::HasLine("PVE_GAME_FAILED"));
        EXPECT_FALSE(Engine::Debug::HasLine("PVE_GAME_COMPLETED"));
    }
    // The match's own result window is open, once, the score plate shows the end, and the windows
    // see this match's score.
    EXPECT_EQ(manager()->scoreText(), std::to_string(p) + ":" + std::to_string(c));
    const std::vector<Engine::GameObject*> windows = Managers::WindowManager::OpenWindows();
    ASSERT_EQ(windows.size(), 1u);
    if (p > c)
        EXPECT_NE(windows[0]->GetComponent<UIControllers::WindowsControllers::WinWindowController>(), nullptr)
            << windows[0]->name();
    else
        EXPECT_NE(windows[0]->GetComponent<UIControllers::WindowsControllers::LoseWindowController>(), nullptr)
            << windows[0]->name();
    const auto& host = UIControllers::WindowsHost::Get();
    EXPECT_EQ(host.runningGame(), UIControllers::RunningGame::Match);
    EXPECT_EQ(host.playerScore(), p);
    EXPECT_EQ(host.AIScore(), c);
    // Nothing moves on after the result.
    const std::string end = label();
    // Keeps the scene running past the end to show that no later turn or camera change replaces
    // the result.
    backend.RunFrames(120);
    EXPECT_EQ(label(), end);
}

// The generator names the two runs ToPot and ToMiss, so a failure tells which way of playing broke
// without looking up an index.
INSTANTIATE_TEST_SUITE_P(HumanPlays, WholeMatchTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ToPot" : "ToMiss"; });

}  // namespace
}  // namespace KorvuTest
