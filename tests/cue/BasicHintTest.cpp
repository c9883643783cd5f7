#include <cmath>
#include <string>

#include "core/TableFixture.h"
#include "cue/BasicHint.h"
#include "cue/HintGameEvents.h"
#include "cue/HintPrefabs.h"
#include "engine/render/Renderers.h"

namespace KorvuTest {
namespace {

using Korvu::GameCore::Hints::BasicHint;
using Korvu::GameCore::Hints::HintMode;

constexpr float kS = Core::KORVU_WORLD_SCALE;

// A quest game as the hint sees it: keeps what it was told last.
struct GameEvents : Korvu::Engine::Behaviour, Korvu::GameCore::Hints::HintGameEvents {
    enum Heard { NOTHING, GHOST_BALL, NO_BALL } last = NOTHING;
    int lastBall = -1;
    void OnGhostBallShown(int ball) override {
        last = GHOST_BALL;
        lastBall = ball;
    }
    void OnNoBallInLine() override { last = NO_BALL; }
};

class BasicHintTest : public TableFixture {
protected:
    void Prepare(Korvu::GameCore::CoreEnvironment& env) override {
        container = Korvu::Engine::GameObject::Create("CueContainer");
        env.cueContainer = container;
        env.topViewActive = [this] { return topView; };
        events = game->AddComponent<GameEvents>();
        Korvu::GameCore::Hints::HintPrefabs::Register();
    }
    void SetUp() override {
        TableFixture::SetUp();
        core->CreateHints();
        hint = dynamic_cast<BasicHint*>(core->hint());
        ASSERT_NE(hint, nullptr);
    }

    glm::vec3 cueball() { return balls().cueballPositionInKorvuUnits(); }
    static glm::vec3 End(const Korvu::Engine::LineRenderer* line) { return line->GetPosition(1); }
    static glm::vec3 Start(const Korvu::Engine::LineRenderer* line) { return line->GetPosition(0); }
    static glm::vec3 Direction(const Korvu::Engine::LineRenderer* line) {
        return glm::normalize(End(line) - Start(line));
    }
    // Both ribbons of a line share their points and widths.
    static void ExpectTwins(const Korvu::Engine::LineRenderer* a, const Korvu::Engine::LineRenderer* b) {
        ASSERT_EQ(a->positionCount(), 2);
        ASSERT_EQ(b->positionCount(), 2);
        EXPECT_EQ(a->positions(), b->positions());
        EXPECT_EQ(a->startWidth(), b->startWidth());
        EXPECT_EQ(a->endWidth(), b->endWidth());
    }

    Korvu::Engine::GameObject* container = nullptr;
    GameEvents* events = nullptr;
    BasicHint* hint = nullptr;
    bool topView = false;
};

TEST_F(BasicHintTest, CoreCreatesTheTemplateAndDrivesItsModes) {
    Korvu::Engine::GameObject* hints = container->FindChild("Hints");
    ASSERT_NE(hints, nullptr);
    ASSERT_EQ(hints->FindChild("Hint"), hint->gameObject());
    EXPECT_EQ(hint->core(), core);

    // Init: ghost ball one ball wide, its shadow on the cloth, the hint hidden until the cue shows.
    EXPECT_EQ(hint->_ghostBall->transform().localScale(), glm::vec3(2.0f * R * kS));
    EXPECT_EQ(hint->_ghostBall->FindChild("Shadow")->transform().localPosition(), glm::vec3(0.0f, -0.4986f, 0.0f));
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_EQ(core->GetHintMode(), HintMode::X1);
    EXPECT_EQ(hint->length(), 300.0f);

    cue().Show(true, [] {});
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    cue().Hide(true);
    EXPECT_FALSE(hint->gameObject()->activeSelf());

    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, 0.0f}}});
    Aim({0.0f, 0.0f});
    EXPECT_NEAR(hint->_ghostBall->FindChild("Shadow")->transform().position().y, 0.0f, 2e-4f);  // on the cloth
    const struct {
        HintMode mode;
        float length;
        bool groupShown;
    } cases[] = {{HintMode::X2, 600.0f, true}, {HintMode::X0, 0.0f, false}, {HintMode::X1, 300.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        core->SetHintsMode(c.mode);
        EXPECT_EQ(hint->hintMode(), c.mode);
        EXPECT_EQ(hints->activeSelf(), c.groupShown);
        // The lines are redrawn at the new length at once.
        for (const auto* line : {hint->_selfBounceLine, hint->_targetBounceLine})
            EXPECT_NEAR(glm::length(End(line) - Start(line)), c.length * kS, 1e-5f);
    }
}

// Where the ghost ball and the lines go for what the aim line meets. The cue ball stands at
// (0, -600) and aims along +z; ball 1 stands in the way at `target` or not at all.
TEST_F(BasicHintTest, LinesFollowTheObstacle) {
    constexpr float kTouching = -600.0f + 2.0f * R + 0.5f;  // half a millimetre of travel
    const struct Case {
        const char* name;
        bool ballOnTable;
        glm::vec2 target;
        bool ghostShown;
        float deflectionDegrees;  // of the cue ball, positive towards +x
    } cases[] = {
        {"full hit", true, {0.0f, 0.0f}, true, 0.0f},
        {"cut 0.445 to the left", true, {-0.445f * 2.0f * R, 0.0f}, true, 35.929f},
        {"cut 0.2 to the right", true, {0.2f * 2.0f * R, 0.0f}, true, -26.718f},
        {"balls touching", true, {0.0f, kTouching}, false, 0.0f},
        {"cushion", false, {}, false, 0.0f},
    };
    // Start from a drawn ball case so the cushion case shows the lines keep their last positions.
    Layout({{0, {0.0f, -600.0f}}, {1, {100.0f, 0.0f}}});
    Aim({100.0f, 0.0f});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ballOnTable)
            Layout({{0, {0.0f, -600.0f}}, {1, c.target}});
        else
            Layout({{0, {0.0f, -600.0f}}});
        const glm::vec3 selfBefore[2] = {Start(hint->_selfBounceLine), End(hint->_selfBounceLine)};
        events->last = GameEvents::NOTHING;
        Aim({0.0f, 1000.0f});

        const Korvu::Utils::Obstacle& o = cue().obstacle();
        const glm::vec3 p = cueball() * kS;
        const glm::vec3 g = o.position * kS;
        ASSERT_EQ(o.ball, c.ballOnTable ? 1 : -1);
        EXPECT_EQ(hint->_hintContainer->activeSelf(), c.ghostShown);
        EXPECT_EQ(events->last, c.ghostShown ? GameEvents::GHOST_BALL : GameEvents::NO_BALL);
        if (c.ghostShown) {
            EXPECT_EQ(events->lastBall, 1);
            EXPECT_EQ(hint->_ghostBall->transform().position(), g);
        }

        // The aim line always runs from the cue ball to the ghost ball or the cushion crossing.
        ExpectTwins(hint->_mainLine, hint->_mainLine2);
        EXPECT_EQ(Start(hint->_mainLine), p);
        EXPECT_EQ(End(hint->_mainLine), g);
        ExpectTwins(hint->_selfBounceLine, hint->_selfBounceLine2);
        ExpectTwins(hint->_targetBounceLine, hint->_targetBounceLine2);

        if (!c.ballOnTable) {
            EXPECT_EQ(Start(hint->_selfBounceLine), selfBefore[0]);
            EXPECT_EQ(End(hint->_selfBounceLine), selfBefore[1]);
            continue;
        }
        // Deflection from the ghost ball; the target's path from its centre, away from the ghost.
        const float a = glm::radians(c.deflectionDegrees);
        EXPECT_EQ(Start(hint->_selfBounceLine), g);
        const glm::vec3 self = Direction(hint->_selfBounceLine);
        EXPECT_NEAR(self.x, std::sin(a), 1e-4f);
        EXPECT_NEAR(self.z, std::cos(a), 1e-4f);
        const glm::vec3 t = ball(1).body().position() * kS;
        EXPECT_EQ(Start(hint->_targetBounceLine), t);
        const glm::vec3 away = glm::normalize(t - g);
        EXPECT_NEAR(glm::dot(Direction(hint->_targetBounceLine), away), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(End(hint->_targetBounceLine) - t), 300.0f * kS, 1e-5f);
    }
}

TEST_F(BasicHintTest, LineWidthsKeepTheirSizeOnScreen) {
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, 400.0f}}});
    camera->setFieldOfView(40.0f);
    const float tanHalf = std::tan(glm::radians(20.0f));
    Aim({0.0f, 400.0f});

    // Width over distance is the same at both ends of every line.
    const glm::vec3 eye = cameraObject->transform().position();
    const struct {
        const char* name;
        const Korvu::Engine::LineRenderer* line;
        float base;
    } lines[] = {{"aim", hint->_mainLine, hint->_thikness},
                 {"deflection", hint->_selfBounceLine, hint->_bounceThikness},
                 {"target", hint->_targetBounceLine, hint->_bounceThikness}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        const float near = glm::length(Start(l.line) - eye), far = glm::length(End(l.line) - eye);
        EXPECT_NEAR(l.line->startWidth(), near * tanHalf * l.base, 1e-7f);
        EXPECT_NEAR(l.line->endWidth(), far * tanHalf * l.base, 1e-7f);
        EXPECT_NE(l.line->startWidth(), l.line->endWidth());
    }

    // The top view draws every line at twice its base width, whatever the distance.
    topView = true;
    core->UpdateHints();
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.line->startWidth(), 2.0f * l.base);
        EXPECT_EQ(l.line->endWidth(), 2.0f * l.base);
    }

    topView = false;
    cameraObject->SetActive(false);
    EXPECT_EQ(hint->GetActualThikness(glm::vec3(0.0f), 0.005f), 0.0f);
}

}  // namespace
}  // namespace KorvuTest
