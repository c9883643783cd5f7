// Input at the edge of what a float holds (a pointer thrown far off the screen, a wheel spun by
// 1e30 notches, a pinch across a huge distance) leaves the orbit, the zoom, the tilt, the offset
// and the cue's pull finite and inside their limits.
#include "ControllerFixture.h"

namespace KorvuTest {
namespace {

class ControllerExtremeInputTest : public ControllerFixture {
protected:
    static bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    void ExpectSane(const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(Finite(controller->cameraPositionInKorvuUnits()));
        EXPECT_TRUE(Finite(controller->targetPositionInKorvuUnits()));
        EXPECT_TRUE(std::isfinite(controller->radius()));
        EXPECT_TRUE(std::isfinite(controller->pan()));
        EXPECT_GE(controller->radius(), 699.0f);
        EXPECT_LE(controller->radius(), 1.5f * L + 1.0f);
        EXPECT_TRUE(std::isfinite(cue().distance()));
        EXPECT_GE(cue().distance(), GameCore::Cue::CueBase::MIN_DISTANCE);
        EXPECT_LE(cue().distance(), GameCore::Cue::CueBase::MAX_DISTANCE);
        EXPECT_TRUE(std::isfinite(cue().tilt()));
        EXPECT_TRUE(std::isfinite(cue().offset().x) && std::isfinite(cue().offset().y));
        EXPECT_TRUE(Finite(camera->transform().position()));
    }
};

TEST_F(ControllerExtremeInputTest, HugeAndEndlessInputKeepsEveryValueFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Jump {
        const char* what;
        glm::vec2 to;
    };
    const Jump jumps[] = {{"far right", {big, 300.0f}},     {"far left", {-big, -big}}, {"infinite", {inf, 0.0f}},
                          {"not a number", {NAN, NAN}},      {"back", {640.0f, 360.0f}}, {"far up", {0.0f, 1e30f}}};
    EnterAround();
    for (const Jump& j : jumps) {
        Press();
        MouseTo(j.to);
        MouseTo({640.0f, 360.0f});
        Release();
        for (float notches : {1e30f, -1e30f, inf, NAN}) Frame(Engine::InputEvent::Scroll(notches));
        Settle();
        ExpectSane(j.what);
    }

    EnterAiming(0);
    for (const Jump& j : jumps) {
        Press();
        MouseTo(j.to);
        Release();
        Settle();
        ExpectSane(j.what);
        // The cue pulled back by the same jump, then let go near the start.
        controller->CueDrag();
        Press();
        MouseTo(j.to);
        ExpectSane(j.what);
        Release();
        Settle();
        if (controller->currentState() != controller->AimingState()) EnterAiming(0);
        // Tilt and offset screens.
        controller->Tilt();
        Press();
        MouseTo(j.to);
        Release();
        controller->Offset();
        Press();
        MouseTo(j.to);
        Release();
        ExpectSane(j.what);
        EnterAiming(0);
    }
}

TEST_F(ControllerExtremeInputTest, APinchAcrossAHugeDistanceKeepsTheZoomFinite) {
    Engine::Application::SetMobilePlatform(true);
    EnterAround();
    const float big = std::numeric_limits<float>::max();
    Frame(Engine::InputEvent::TouchDown(0, {100.0f, 100.0f}));
    Frame(Engine::InputEvent::TouchDown(1, {200.0f, 100.0f}));
    for (glm::vec2 to : {glm::vec2(big, big), glm::vec2(-big, -big), glm::vec2(NAN, 0.0f), glm::vec2(300.0f, 100.0f)}) {
        Frame(Engine::InputEvent::TouchMove(1, to));
        Frame(Engine::InputEvent::TouchMove(0, -to));
        Settle();
        ExpectSane("pinch");
    }
    Frame(Engine::InputEvent::TouchUp(0, {0.0f, 0.0f}));
    Frame(Engine::InputEvent::TouchUp(1, {0.0f, 0.0f}));
}

}  // namespace
}  // namespace KorvuTest
