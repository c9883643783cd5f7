// Engine::Run's pacing and frame time on a machine that draws slowly: the game's target rate, a
// rate forced from outside, and fixed frame time for scripted runs.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Time.h"

namespace Korvu::Engine::Testing {
namespace {

// A clock that a frame moves on by `drawSeconds` and a wait moves to its deadline.
class SlowClockBackend : public Backend {
public:
    explicit SlowClockBackend(double drawSeconds) : m_draw(drawSeconds) {}
    void PumpEvents() override {}
    void RenderFrame() override {}
    void Present() override { m_now += m_draw; }
    double RealTimeSeconds() const override { return m_now; }
    bool QuitRequested() const override { return false; }
    void WaitUntil(double realTime) override {
        waits.push_back(realTime - m_now);
        if (realTime > m_now) m_now = realTime;
    }
    std::vector<double> waits;  // how far ahead of the clock each wait aimed

private:
    double m_draw;
    double m_now = 0.0;
};

class FramePacingTest : public EngineTest {};

TEST_F(FramePacingTest, OverrideHoldsOverTheGamesRateAndFixedTimeIgnoresTheClock) {
    struct Case {
        const char* name;
        int gameRate, override_;
        float fixed;
        bool waits;
        float dt;  // game time of the last frame
    };
    // Each frame takes 5 ms to draw.
    const Case cases[] = {
        {"the game's 60 fps", 60, -1, 0.0f, true, 1.0f / 60.0f},
        {"no limit from outside", 60, 0, 0.0f, false, 0.005f},
        {"30 fps from outside", 60, 30, 0.0f, true, 1.0f / 30.0f},
        {"fixed 1/60 s, no limit", 60, 0, 1.0f / 60.0f, false, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        Time::setTargetFrameRate(c.gameRate);
        Engine::OverrideFrameRate(c.override_);
        Engine::SetFixedFrameTime(c.fixed);
        SlowClockBackend clock(0.005);
        EXPECT_EQ(Engine::Run(clock, 5), 5);
        EXPECT_EQ(!clock.waits.empty(), c.waits);
        EXPECT_NEAR(Time::deltaTime(), c.dt, 1e-5f);
    }
}

// The log shows what the loop was paced to: the rate a run starts with and every change, once.
TEST_F(FramePacingTest, TheRunsRateAndEveryChangeOfItAreLogged) {
    SlowClockBackend clock(0.005);
    Engine::Run(clock, 1);
    const std::vector<int> requests = {30, 30, 60, 0, -1, 60};
    for (int fps : requests) Time::setTargetFrameRate(fps);
    std::vector<std::string> lines;
    for (const LogLine& l : Debug::CapturedLines())
        if (l.text.rfind("Target frame rate:", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Target frame rate: 60", "Target frame rate: 30",
                                               "Target frame rate: 60", "Target frame rate: 0",
                                               "Target frame rate: 60"}));
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

}  // namespace
}  // namespace Korvu::Engine::Testing
