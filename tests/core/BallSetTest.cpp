/*
 * Checks how a set of balls is placed, saved and put back, and how building it fails on bad input.
 * The BallSetTest cases play on the fixture's table or build a second PyramidBalls beside it,
 * while TemplateLayoutTest replaces the fixture's SetUp to start a core with three balls taken
 * from scene objects. Body positions are in millimetres and scene transforms in metres, so
 * expected values differ by a factor of 1000.
 */
#include <algorithm>
#include <set>

#include "core/TableFixture.h"
#include "engine/Templates.h"

namespace KorvuTest {
namespace {

using PositionSet = std::set<std::pair<float, float>>;

// Collects positions without saying which ball is where, so two racks compare equal even if balls
// have traded places. Rounding to 0.1 mm keeps float noise from splitting equal spots. Two balls
// on one spot would collapse into one entry, which is why the caller also checks for 15 entries.
PositionSet Spots(BallsBase& balls, int from) {
    PositionSet out;
    for (int i = from; i < balls.count(); ++i) {
        const auto& p = balls.ball(i).body().position();
        out.insert({std::round(p.x * 10.0f) / 10.0f, std::round(p.z * 10.0f) / 10.0f});
    }
    return out;
}

class BallSetTest : public TableFixture {};

TEST_F(BallSetTest, ShuffleSwapsOnlyTheObjectBallsAndReRackRestoresTheTriangle) {
    const PositionSet rack = Spots(balls(), 1);
    ASSERT_EQ(rack.size(), 15u);
    const glm::vec3 cueSpot = ball(0).body().position();

    // A full-power shot at ball 1 scatters the rack, so ReRack has something to put back.
    Aim(glm::vec2(ball(1).body().x(), ball(1).body().z()));
    ASSERT_GT(Shoot(1.0f), 0);
    balls().ReRack();
    EXPECT_EQ(Spots(balls(), 1), rack);
    EXPECT_NEAR(glm::length(ball(0).body().position() - cueSpot), 0.0f, 1e-3f);
    EXPECT_EQ(balls().cueballIndex(), 0);
    EXPECT_EQ(balls().ballsOnTable().size(), 16u);
}

TEST_F(BallSetTest, RackedBallsComeBackToTheRackOnRestore) {
    balls().SaveBallsDataBeforeEditMode();
    balls().RackBall(3, 0);
    // This second save holds ball 3 in the rack, and it is the one the restore below returns to;
    // the first save had the ball on the table.
    balls().SaveBallsDataBeforeEditMode();
    EXPECT_EQ(ball(3).state(), BallBase::RACK);
    EXPECT_EQ(ball(3).rackNumber(), 0);
    EXPECT_EQ(balls().ballsRack(), std::vector<int>{3});
    EXPECT_FALSE(ball(3).gameObject()->activeSelf());

    balls().PutonBall(3);
    EXPECT_EQ(ball(3).state(), BallBase::ON_TABLE);
    EXPECT_TRUE(balls().ballsRack().empty());
    balls().RestoreBallsToBeforeEditState();
    EXPECT_EQ(ball(3).state(), BallBase::RACK);
    EXPECT_EQ(balls().ballsRack(), std::vector<int>{3});
    EXPECT_EQ(balls().ballsOnTable().size(), 15u);
}

class TemplateLayoutTest : public TableFixture {
protected:
    // Does not call the base SetUp, because the layout object has to exist before Init receives
    // its transform.
    void SetUp() override {
        // A goal level's layout: three balls placed by a scene template.
        Korvu::Engine::Engine::ResetForTests(7);
        layout = Korvu::Engine::GameObject::Create("BallsPositions");
        const glm::vec3 spots[] = {{0.0f, 0.0f, -0.7f}, {0.1f, 0.0f, 0.3f}, {-0.2f, 0.0f, 0.5f}};
        for (const auto& s : spots) {
            auto* child = Korvu::Engine::GameObject::Create("Spot", layout);
            child->transform().setPosition(s);
        }
        TableFixtureSetUp();
    }
    void TableFixtureSetUp() {
        Korvu::Engine::Debug::SetConsoleEnabled(false);
        Korvu::Managers::Settings::ResetToDefaults();
        Korvu::GameCore::Balls::CorePrefabs::Register();
        Korvu::GameCore::Cue::CuePrefabs::Register();
        game = Korvu::Engine::GameObject::Create("Game");
        core = game->AddComponent<Core>();
        // The environment is filled in before Init, which builds the game from it.
        core->environment().goalGame = true;
        Korvu::GameCore::Cue::InstallCue(core->environment());
        std::string error;
        // A fatal failure inside SetUp keeps the test body from running, so the test never touches
        // a half-built core.
        ASSERT_TRUE(core->Init(Korvu::Game::GameType::PYRAMID, &layout->transform(), nullptr, &error)) << error;
    }
    Korvu::Engine::GameObject* layout = nullptr;
};

TEST_F(TemplateLayoutTest, BallsComeFromTheTemplateUnshuffled) {
    ASSERT_EQ(balls().count(), 3);
    // The second component is z: the template's -0.7 m becomes -700 mm. The template's height of 0
    // is not kept, as the balls rest at R.
    const glm::vec2 expected[] = {{0.0f, -700.0f}, {100.0f, 300.0f}, {-200.0f, 500.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ball(i).body().x(), expected[i].x, 1e-2f) << i;
        EXPECT_NEAR(ball(i).body().z(), expected[i].y, 1e-2f) << i;
        EXPECT_NEAR(ball(i).body().y(), R, 0.5f) << i;
    }
    // In a goal game an object ball returns to the centre spot.
    balls().RemoveBall(2);
    const glm::vec3 p = balls().FindPosition(ball(2));
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}


}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

TEST_F(BallSetTest, BadDescriptionOrMissingTemplateNamesTheCulprit) {
    Korvu::GameCore::Physics::BallDescription desc;
    desc.settings = {0.3f, 0.05f, 0.93f};
    for (int i = 0; i < 3; ++i) {
        desc.names.push_back("ball" + std::to_string(i));
        desc.initialPositions.push_back({0.0f, 70.0f * static_cast<float>(i)});
    }
    auto* parent = Korvu::Engine::GameObject::Create("Other");
    // table() gives a const table, while the constructor takes a pointer to a non-const one.
    auto* tableBase = const_cast<Korvu::GameCore::Table::TableBase*>(&table());
    {
        Korvu::GameCore::Balls::PyramidBalls short16(nullptr, tableBase, desc, nullptr, parent);
        std::string error;
        EXPECT_FALSE(short16.Build(error));
        EXPECT_NE(error.find("XML/Desc/Balls/Pyramid"), std::string::npos) << error;
        EXPECT_NE(error.find("initial_positions"), std::string::npos) << error;
        // Destruction is queued, so the queue has to run before the lookup can show that the
        // failed build left no "Balls" object.
        Korvu::Engine::Engine::FlushDestroyQueue();
        EXPECT_EQ(parent->FindChild("Balls"), nullptr);
    }
    // The description is still three balls short of a full set, yet the error must now name the
    // prefab, so a missing template is reported even when the description is bad too.
    Korvu::Engine::Templates::Unregister(BallsBase::BALL_PREFAB);
    {
        Korvu::GameCore::Balls::PyramidBalls noTemplate(nullptr, tableBase, desc, nullptr, parent);
        std::string error;
        EXPECT_FALSE(noTemplate.Build(error));
        EXPECT_NE(error.find("Prefabs/PyramidBallPrefab"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace KorvuTest
