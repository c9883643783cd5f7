/*
 * Checks the core's link to a hint view built from a template. The fixture registers a counting
 * fake under the core's hint prefab name before the core's Init; the test then drives the cue and
 * the hint mode through the core and reads the fake's counters.
 */
#include "core/TableFixture.h"
#include "engine/Templates.h"

namespace KorvuTest {
namespace {

using Korvu::GameCore::Hints::HintMode;

// Being a Behaviour lets AddComponent attach it, and being a HintView lets the core hold it; the
// test casts back to reach the counters.
struct FakeHint : Korvu::Engine::Behaviour, Korvu::GameCore::Hints::HintView {
    Korvu::GameCore::Core* core = nullptr;
    HintMode current = HintMode::X1;
    int updates = 0, shows = 0, hides = 0;
    void Init(Korvu::GameCore::Core* c) override { core = c; }
    void SetMode(HintMode m) override { current = m; }
    HintMode mode() const override { return current; }
    void UpdateHint() override { ++updates; }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

class HintSeamTest : public TableFixture {
protected:
    void Prepare(Korvu::GameCore::CoreEnvironment& env) override {
        container = Korvu::Engine::GameObject::Create("CueContainer");
        env.cueContainer = container;
        Korvu::Engine::Templates::Register(Core::HINT_PREFAB,
                                           [](Korvu::Engine::GameObject& root) { root.AddComponent<FakeHint>(); });
    }
    Korvu::Engine::GameObject* container = nullptr;
};

TEST_F(HintSeamTest, HintIsCreatedUnderTheCueContainerAndFollowsTheCue) {
    EXPECT_EQ(core->hint(), nullptr);
    core->CreateHints();
    ASSERT_NE(core->hint(), nullptr);
    auto* hint = dynamic_cast<FakeHint*>(core->hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->core, core);
    Korvu::Engine::GameObject* hints = container->FindChild("Hints");
    ASSERT_NE(hints, nullptr);
    EXPECT_NE(hints->FindChild("Hint"), nullptr);
    EXPECT_NE(container->FindChild("Cue"), nullptr);

    // Only a rise from this count is required, so updates made during creation don't matter.
    const int before = hint->updates;
    core->cue()->setPan(1.0f);
    EXPECT_GT(hint->updates, before);

    core->cue()->Show(true, [] {});
    EXPECT_EQ(hint->shows, 1);
    core->cue()->Hide(true);
    EXPECT_EQ(hint->hides, 1);

    // X0 switches the Hints object off; X2 switches it on and sets the enhanced flag, which the
    // return to X1 leaves set.
    core->SetHintsMode(HintMode::X0);
    EXPECT_FALSE(hints->activeSelf());
    EXPECT_FALSE(core->hintEnhanced());
    core->SetHintsMode(HintMode::X2);
    EXPECT_TRUE(hints->activeSelf());
    EXPECT_TRUE(core->hintEnhanced());
    core->SetHintsMode(HintMode::X1);
    EXPECT_TRUE(core->hintEnhanced());  // never cleared
    EXPECT_EQ(core->GetHintMode(), HintMode::X1);
}

}  // namespace
}  // namespace KorvuTest
