/*
 * Steps simulated time through the backend and checks where animated objects stand at chosen
 * moments: finger pointers, hint text, goal counters, waiting dots, the main menu entrance and the
 * camera cart. The tests build an object, attach the component under test, run some seconds and
 * compare position, scale or colour with the expected point of the motion. Times add up within a
 * test, because each run continues from where the last one stopped. Sample times sit beside the
 * phase changes rather than on them, so a frame of rounding does not decide a result.
 */
#include "WindowsFixture.h"

#include <functional>

#include "ui/controls/MotionAnimations.h"

namespace KorvuTest {
namespace {

using namespace Korvu::UIControllers::Controllers;

class MotionAnimationsTest : public WindowsTest {
protected:
    // An inactive object at a resting place, so the component wakes when it is activated.
    GameObject* Rested(const char* name, glm::vec3 position = {40.0f, 60.0f, 0.0f}) {
        GameObject* obj = GameObject::Create(name, overlayCanvas);
        obj->SetActive(false);
        // Placed before any component is added, because offsets are later measured from this
        // position as the rest.
        obj->transform().setLocalPosition(position);
        return obj;
    }
    // Drops z, since the motions' end points are 2D offsets from the rest and not absolute
    // positions.
    glm::vec2 Offset(GameObject* obj, glm::vec3 rest) {
        return glm::vec2(obj->transform().localPosition() - rest);
    }
};

TEST_F(MotionAnimationsTest, PointersRunTheirMotionFromTheRestingPlaceAndLoopTheirWay) {
    using Make = std::function<PointerAnimation*(GameObject*)>;
    struct Case {
        const char* name;
        Make make;
    };
    // Each maker returns its concrete component as the common base, so a single loop can read
    // motion() from all of them.
    const Case cases[] = {
        {"AimingFinger", [](GameObject* o) { return o->AddComponent<TutorialAimingFingerAnimation>(); }},
        {"AroundFinger", [](GameObject* o) { return o->AddComponent<TutorialAroundFingerAnimation>(); }},
        {"PreciseAiming", [](GameObject* o) { return o->AddComponent<TutorialPreciseAimingFingerAnimation>(); }},
        {"SetPower", [](GameObject* o) { return o->AddComponent<TutorialSetPowerFingerAnimation>(); }},
        {"MasseOffset", [](GameObject* o) { return o->AddComponent<TutorialSetMasseOffsetFingerAnimation>(); }},
        {"ConfirmOffset", [](GameObject* o) { return o->AddComponent<TutorialFingerConfirmOffsetAnimation>(); }},
    };
    const glm::vec3 rest{40.0f, 60.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = Rested(c.name, rest);
        PointerAnimation* anim = c.make(obj);
        // The expected points come from the component's own numbers, so retuning a motion does not
        // break the test.
        const PointerMotion m = anim->motion();
        obj->SetActive(true);
        backend.RunFrames(1);
        // One frame has already moved the object a little, hence the slack of 5% of the travel
        // plus 0.01: a travel of 100 allows 5.01.
        EXPECT_NEAR(glm::distance(Offset(obj, rest), m.from), 0.0f, glm::length(m.to - m.from) * 0.05f + 0.01f);
        // With the frame already run, stopping two frames short of the duration leaves the object
        // about one frame before its end.
        backend.RunSeconds(m.duration - 2.0f / 60.0f);  // a restart loop jumps back right at the end
        EXPECT_NEAR(glm::distance(Offset(obj, rest), m.to), 0.0f, glm::length(m.to - m.from) * 0.05f + 0.01f);
        // The clock stood one frame before the end, so the two extra frames bring it to the pause
        // plus half a duration plus one frame: the middle of the second run.
        backend.RunSeconds(m.pauseAfter + m.duration * 0.5f + 2.0f / 60.0f);
        const glm::vec2 halfway = Offset(obj, rest);
        const glm::vec2 mid = (m.from + m.to) * 0.5f;
        // Yoyo comes back through the middle; restart runs the motion again from its start.
        EXPECT_LT(glm::distance(halfway, mid), glm::length(m.to - m.from) * 0.35f + 0.01f);

        obj->SetActive(false);  // paused while hidden
        const glm::vec2 hidden = Offset(obj, rest);
        backend.RunSeconds(0.5f);
        // Exact equality, because even a tiny step would show that the motion still runs while
        // inactive.
        EXPECT_EQ(Offset(obj, rest), hidden);
        // It was hidden about half way through a run, so a motion that merely resumed would be far
        // from its start and fail the check below.
        obj->SetActive(true);  // and back from the start
        backend.RunFrames(1);
        EXPECT_NEAR(glm::distance(Offset(obj, rest), m.from), 0.0f, glm::length(m.to - m.from) * 0.05f + 0.01f);
    }
}

TEST_F(MotionAnimationsTest, PressImagesFollowTheFinger) {
    GameObject* obj = Rested("Finger");
    auto* anim = obj->AddComponent<TutorialFingerToOffsetModeAnimation>();
    GameObject* open = GameObject::Create("Open", obj);
    GameObject* press = GameObject::Create("Press", obj);
    // Order matters: the first image shows while the finger moves, the second once it has arrived.
    anim->images = {open, press};
    obj->SetActive(true);
    // The three checks fall at 0.5 s, 1.8 s and 2.8 s after activation.
    backend.RunSeconds(0.5f);
    EXPECT_TRUE(open->activeSelf());
    EXPECT_FALSE(press->activeSelf());
    backend.RunSeconds(1.3f);  // arrived, resting
    EXPECT_FALSE(open->activeSelf());
    EXPECT_TRUE(press->activeSelf());
    backend.RunSeconds(1.0f);  // the next run
    EXPECT_TRUE(open->activeSelf());
}

TEST_F(MotionAnimationsTest, HintInfoSlidesInAndFadesOut) {
    GameObject* hint = Rested("HintInfo", {0.0f, 100.0f, 0.0f});
    auto* hintText = hint->AddComponent<Text>();
    // Neither white nor opaque, so the colour check after activation proves that the controller
    // resets it.
    hintText->setColor({0.0f, 0.0f, 0.0f, 0.3f});
    hint->AddComponent<HintInfoAnimController>();
    hint->SetActive(true);
    // No frame has run yet: the start pose, 50 above the rest, has to be in place as soon as the
    // object is activated.
    EXPECT_FLOAT_EQ(hint->transform().localPosition().y, 150.0f);
    EXPECT_EQ(hintText->color(), glm::vec4(1.0f));
    backend.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(hint->transform().localPosition().y, 100.0f);
    backend.RunSeconds(2.5f);
    EXPECT_EQ(hintText->color().a, 0.0f);
}

TEST_F(MotionAnimationsTest, CountersPulseAndComeBackToRest) {
    GameObject* heart = Rested("Heart");
    // A rest scale other than 1 shows that the pulse is relative to it: the increase peaks near
    // 0.75, which is 1.5 times 0.5.
    heart->transform().setLocalScale(glm::vec3(0.5f));
    heart->SetActive(true);
    auto* h = heart->AddComponent<GoalHeartAnimationController>();
    h->PlayHeartDecrease();
    backend.RunSeconds(0.75f);
    EXPECT_NEAR(heart->transform().localScale().x, 0.0f, 0.02f);
    backend.RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.5f);
    h->PlayHeartIncrease();
    backend.RunSeconds(0.2f);
    EXPECT_NEAR(heart->transform().localScale().x, 0.75f, 0.03f);
    // The scale is near 0.75 at this moment. Taking that as the new rest would leave the heart too
    // large at the end, where exactly 0.5 is expected.
    h->PlayHeartDecrease();  // interrupts: starts again from rest
    backend.RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.5f);

    GameObject* ball = Rested("Ball");
    ball->SetActive(true);
    auto* b = ball->AddComponent<GoalBallAnimationController>();
    b->PlayBall();
    backend.RunSeconds(0.3f);
    EXPECT_NEAR(ball->transform().localScale().x, 2.0f, 0.05f);
    backend.RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 1.0f);
}

TEST_F(MotionAnimationsTest, WaitingDotsGrowAndShrinkInTurnForever) {
    GameObject* dots = Rested("Dots");
    std::vector<GameObject*> d;
    for (int i = 0; i < 3; ++i) d.push_back(GameObject::Create("Dot" + std::to_string(i), dots));
    dots->AddComponent<WaitingDotsAnimationController>();
    dots->SetActive(true);
    // Reduces each dot to over or under half size, so the test checks the order of the dots and
    // not the exact curve.
    auto scales = [&] {
        std::vector<bool> grown;
        for (GameObject* o : d) grown.push_back(o->transform().localScale().x > 0.5f);
        return grown;
    };
    // Checks fall at 0.32, 0.92, 1.52 and 2.12 s. The last comes 1.8 s after the first and expects
    // the same pattern, which closes the cycle.
    backend.RunSeconds(0.32f);  // the first has grown, the second only begins
    EXPECT_EQ(scales(), (std::vector<bool>{true, false, false}));
    backend.RunSeconds(0.6f);
    EXPECT_EQ(scales(), (std::vector<bool>{true, true, true}));
    backend.RunSeconds(0.6f);
    EXPECT_EQ(scales(), (std::vector<bool>{false, false, true}));
    backend.RunSeconds(0.6f);  // round again
    EXPECT_EQ(scales(), (std::vector<bool>{true, false, false}));
}

TEST_F(MotionAnimationsTest, MainMenuWaitsOnlyOnItsFirstEntranceAndTheCartHoldsTheFrameRate) {
    GameObject* menu = Rested("Menu");
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(GameObject::Create("Item" + std::to_string(i), menu));
    auto* anim = menu->AddComponent<MainMenuAnimationController>();
    menu->SetActive(true);
    // Already zero although this entrance is still waiting, so the next activation finds no delay
    // left to add.
    EXPECT_EQ(anim->startDelay, 0.0f);
    backend.RunSeconds(0.25f);
    EXPECT_EQ(items[0]->transform().localScale().x, 0.0f);  // still waiting the extra 0.3 s
    backend.RunSeconds(1.5f);
    for (GameObject* i : items) EXPECT_FLOAT_EQ(i->transform().localScale().x, 1.0f);
    menu->SetActive(false);
    menu->SetActive(true);
    // With the 0.3 s wait the item would be only 0.05 s into its growth. Without it, the item is
    // already past full size, in the overshoot before it settles at 1.
    backend.RunSeconds(0.35f);
    EXPECT_GT(items[0]->transform().localScale().x, 1.0f);  // no extra wait now

    GameObject* rig = GameObject::Create("Rig");
    auto* cart = rig->AddComponent<CameraCart>();
    cart->path = {{0, 0, 0}, {10, 0, 0}};
    // Not units per second: the ten units of path are covered within the 1.2 s run below.
    cart->speed = 1.0f;
    auto* controller = rig->AddComponent<CameraCartController>();
    controller->_cart = cart;
    controller->_inAction = true;
    // Differs from the 60 expected during the ride, so both the raise and the return to the
    // earlier rate can be seen.
    Time::setTargetFrameRate(30);
    backend.RunSeconds(0.5f);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    backend.RunSeconds(0.7f);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    EXPECT_FALSE(controller->_inAction);
    EXPECT_EQ(rig->transform().position(), glm::vec3(10, 0, 0));
}

}  // namespace
}  // namespace KorvuTest
