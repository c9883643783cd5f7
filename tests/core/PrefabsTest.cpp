/*
 * Instantiates the registered ball, cue and drag arrow templates and inspects the objects they
 * build, with no core or table running. Each test starts from a reset engine with both sets of
 * templates registered anew. The ball test goes on to Init two instances, one as the cue ball and
 * one as a numbered ball, and checks which model each of them shows.
 */
#include <gtest/gtest.h>

#include "core/BallsBase.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CuePrefabs.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderers.h"

namespace {

using namespace Korvu;
using GameCore::Balls::BallBase;

class PrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Engine::ResetForTests(1);
        GameCore::Balls::CorePrefabs::Register();
        GameCore::Cue::CuePrefabs::Register();
    }
    void TearDown() override { Engine::Engine::ResetForTests(); }
};

TEST_F(PrefabsTest, BallTemplateCarriesLooksSoundsTrailAndTouchCollider) {
    Engine::GameObject* obj = Engine::Templates::Instantiate(GameCore::Balls::BallsBase::BALL_PREFAB);
    ASSERT_NE(obj, nullptr);
    auto* ball = obj->GetComponent<BallBase>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(obj->GetComponents<Engine::AudioSource>().size(), 6u);
    ASSERT_NE(obj->GetComponent<Engine::SphereCollider>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Engine::SphereCollider>()->radius(), BallBase::COLLIDER_ORIGINAL_RADIUS);
    // Ball n takes the texture at index n - 1, as the check on ball 7 below shows, so balls 1 to
    // 15 need indices 0 to 14.
    EXPECT_GE(ball->_textures.size(), 15u);
    for (const auto* list : {&ball->_ballToBallSounds, &ball->_ballToBaorderSounds, &ball->_ballToBoardSounds,
                             &ball->_ballToTableSounds, &ball->_cueToBallSounds, &ball->_pocketSounds}) {
        // An empty list has to fail here, since the loop below would make no comparison and let it
        // pass.
        ASSERT_FALSE(list->empty());
        // Soft to hard: the index file lists them in that order, numbered.
        for (size_t i = 1; i < list->size(); ++i) EXPECT_LT((*list)[i - 1]->name(), (*list)[i]->name());
    }
    ASSERT_NE(ball->_trailContainer, nullptr);
    EXPECT_NE(ball->_trailContainer->GetComponent<Engine::TrailRenderer>(), nullptr);
    ASSERT_NE(ball->_shadow, nullptr);

    ball->Init(0, 34.0f, GameCore::Physics::BallSettings{0.3f, 0.05f, 0.93f});
    EXPECT_TRUE(ball->_cueballDottedModel->activeSelf());
    EXPECT_FALSE(ball->_ballModel->activeSelf());
    EXPECT_FALSE(ball->_cueballRegularModel->activeSelf());
    // A radius of 34 mm gives a scale of 2 * 34 / 1000 = 0.068, the diameter in metres.
    EXPECT_NEAR(obj->transform().localScale().x, 0.068f, 1e-6f);
    EXPECT_EQ(ball->body().name, "ball0");
    // The sound kind picks the source by position: CUE_TO_BALL is the last of the six.
    EXPECT_EQ(ball->audioSource(BallBase::CUE_TO_BALL), obj->GetComponents<Engine::AudioSource>()[5]);

    Engine::GameObject* other = Engine::Templates::Instantiate(GameCore::Balls::BallsBase::BALL_PREFAB);
    auto* seven = other->GetComponent<BallBase>();
    seven->Init(7, 34.0f, GameCore::Physics::BallSettings{0.3f, 0.05f, 0.93f});
    EXPECT_FALSE(seven->_cueballDottedModel->activeSelf());
    EXPECT_TRUE(seven->_ballModel->activeSelf());
    const auto* tex = seven->_ballModel->GetComponent<Engine::MeshRenderer>()->material()->mainTexture();
    ASSERT_NE(tex, nullptr);
    // Ball 7 uses index 6. The images are compared, not the texture objects, so the material may
    // hold its own texture around the same image.
    EXPECT_EQ(tex->image, seven->_textures[6].image);
}

TEST_F(PrefabsTest, CueModelHasItsOriginAtTheTipAndEightyMillimetreChunks) {
    Engine::GameObject* cue = Engine::Templates::Instantiate(GameCore::Cue::CueInstance::CUE_PREFAB);
    ASSERT_NE(cue, nullptr);
    Engine::GameObject* chunks = cue->FindChild("Chunks");
    Engine::GameObject* cuts = cue->FindChild("Cuts");
    ASSERT_NE(chunks, nullptr);
    ASSERT_NE(cuts, nullptr);
    // The last cut lies at 1.45, and 1.45 / 0.08 is about 18.1, so 18 or 19 chunks fall inside
    // this range.
    ASSERT_GE(chunks->childCount(), 17);
    ASSERT_LE(chunks->childCount(), 20);
    EXPECT_EQ(cuts->childCount(), chunks->childCount());
    for (int i = 0; i < chunks->childCount(); ++i) {
        Engine::GameObject* c = chunks->GetChild(i);
        EXPECT_NE(c->GetComponent<GameCore::Cue::CueMouseController>(), nullptr) << i;
        EXPECT_NE(c->GetComponent<Engine::SphereCollider>(), nullptr) << i;
        // Ordered from the tip backwards along -z.
        const float z = c->transform().localPosition().z;
        // Chunk centres: the first lies at -0.04, the middle of 0 to -0.08, and the next at -0.12.
        // The last chunk is left out, so its length need not be a full 0.08.
        if (i < chunks->childCount() - 1) {
            EXPECT_NEAR(z, -0.04f - 0.08f * static_cast<float>(i), 1e-5f) << i;
        }
        EXPECT_FALSE(cuts->GetChild(i)->activeSelf()) << i;
    }
    EXPECT_NEAR(-cuts->GetChild(cuts->childCount() - 1)->transform().localPosition().z, 1.45f, 1e-4f);
    // In metres: a radius of 0.006 doubled is a tip 12 mm across.
    EXPECT_NEAR(GameCore::Cue::CuePrefabs::TIP_RADIUS * 2.0f, 0.012f, 1e-6f);
}

TEST_F(PrefabsTest, DragArrowsTemplateIsRegistered) {
    Engine::GameObject* arrows = Engine::Templates::Instantiate(GameCore::Balls::BallsBase::DRAG_ARROWS_PREFAB);
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->GetComponentsInChildren<Engine::MeshRenderer>(true).size(), 4u);
}

}  // namespace
