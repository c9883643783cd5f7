/*
 * Checks that JSON input scripts become steps with absolute frames, that faulty scripts give one
 * exact message, and that the player feeds steps to Input on the right frames. Parsing works out
 * all timing, so the player only compares frame numbers. Each frame has to be submitted before
 * Input::Update for its keys to count in that frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/InputScriptPlayer.h"

namespace Korvu::Engine {
namespace {

TEST(InputScriptTest, ParsesTimingPositionsAndTargets) {
    // "frame" is absolute and "after" counts from the step before, so the steps fall on frames 3,
    // 3+2=5, 5+0=5, 9, 9+1=10 and 10+1=11. Several steps may share a frame.
    auto r = ParseInputScript(R"({"steps": [
        {"frame": 3, "action": "touchDown", "finger": 2, "norm": [0.5, 0.25]},
        {"after": 2, "action": "touchUp", "finger": 2},
        {"after": 0, "action": "keyDown", "key": "LeftShift"},
        {"frame": 9, "action": "pressButton", "path": "Canvas/Panel/OkButton", "via": "touch"},
        {"after": 1, "action": "mouseDown", "button": 1, "pos": [10, 20]},
        {"after": 1, "action": "quit"}
    ]})",
                              "play.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& s = r.script->steps;
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].frame, 3);
    EXPECT_EQ(s[1].frame, 5);
    EXPECT_EQ(s[2].frame, 5);
    EXPECT_EQ(s[3].frame, 9);
    EXPECT_EQ(s[5].frame, 11);
    EXPECT_EQ(r.script->lastFrame(), 11);
    EXPECT_EQ(s[0].finger, 2);
    // A "norm" position scales with the screen size passed in: 0.5 * 800 is 400 and 0.25 * 600 is
    // 150.
    EXPECT_EQ(s[0].PixelPosition(800, 600), glm::vec2(400, 150));
    // Lifting a finger needs no position, whereas putting one down does.
    EXPECT_FALSE(s[1].position.has_value());
    EXPECT_EQ(s[2].key, Key::LeftShift);
    EXPECT_EQ(s[3].target, "Canvas/Panel/OkButton");
    EXPECT_EQ(s[3].via, ScriptPointer::Touch);
    EXPECT_EQ(s[4].button, 1);
    // A "pos" position is already in pixels and comes back as written.
    EXPECT_EQ(s[4].PixelPosition(800, 600), glm::vec2(10, 20));

    // The bare array form is the same script.
    auto bare = ParseInputScript(R"([{"frame": 1, "action": "quit"}])", "bare");
    ASSERT_TRUE(bare.ok()) << bare.error;
    EXPECT_EQ(bare.script->steps.front().action, ScriptAction::Quit);
}

TEST(InputScriptTest, ErrorsNameTheSourceStepAndProblem) {
    struct Case {
        const char* json;
        std::string expected;  // the whole message
    };
    // Steps are counted from 0, and the action is quoted after the number except where the step is
    // not an object and so has none. The value 1e39 is a valid JSON number but lies beyond a
    // float's largest, about 3.4e38. In the last case both numbers are within bounds by
    // themselves, and only their sum, 199999999, passes the limit of 100000000.
    const std::vector<Case> cases = {
        {R"({"steps": [)", "s.json: not valid JSON"},
        {R"({"moves": []})", "s.json: missing \"steps\""},
        {R"({"steps": [{"frame": 1, "action": "quit"}, {"frame": 2, "action": "jump"}]})",
         "s.json: step 1 (\"jump\"): unknown action \"jump\""},
        {R"([{"action": "quit"}])", "s.json: step 0 (\"quit\"): give exactly one of \"frame\" and \"after\""},
        {R"([{"frame": 1, "after": 1, "action": "quit"}])",
         "s.json: step 0 (\"quit\"): give exactly one of \"frame\" and \"after\""},
        {R"([{"frame": 5, "action": "quit"}, {"frame": 4, "action": "quit"}])",
         "s.json: step 1 (\"quit\"): frame 4 is before the previous step's frame 5"},
        {R"([{"frame": 0, "action": "quit"}])", "s.json: step 0 (\"quit\"): \"frame\" must be within 1..100000000, got 0"},
        {R"([{"frame": 1, "action": "touchDown"}])",
         "s.json: step 0 (\"touchDown\"): missing \"pos\" (pixels) or \"norm\" (0..1 of the screen)"},
        {R"([{"frame": 1, "action": "touchMove", "norm": [1.5, 0]}])",
         "s.json: step 0 (\"touchMove\"): \"norm\" must lie within 0..1, got [1.5, 0]"},
        {R"([{"frame": 1, "action": "mouseMove", "pos": [1]}])",
         "s.json: step 0 (\"mouseMove\"): \"pos\" must be an array of two numbers"},
        {R"([{"frame": 1, "action": "keyDown", "key": "Shift"}])", "s.json: step 0 (\"keyDown\"): unknown key \"Shift\""},
        {R"([{"frame": 1, "action": "mouseDown", "button": 7}])",
         "s.json: step 0 (\"mouseDown\"): \"button\" must be within 0..2, got 7"},
        {R"([{"frame": 1, "action": "pressButton"}])", "s.json: step 0 (\"pressButton\"): missing \"path\""},
        {R"([{"frame": 1, "action": "click", "object": "Ball", "via": "pen"}])",
         "s.json: step 0 (\"click\"): \"via\" must be \"mouse\" or \"touch\", got \"pen\""},
        {R"([{"frame": 1, "action": "quit", "pos": [1, 2]}])", "s.json: step 0 (\"quit\"): unexpected field \"pos\""},
        {R"([{"frame": 1, "action": "scroll"}])", "s.json: step 0 (\"scroll\"): missing number \"delta\""},
        {R"([42])", "s.json: step 0: a step must be an object"},
        {R"([{"frame": 1, "action": "mouseMove", "pos": [1e39, 0]}])",
         "s.json: step 0 (\"mouseMove\"): \"pos\" must be two numbers a float holds"},
        {R"([{"frame": 1, "action": "scroll", "delta": -1e39}])",
         "s.json: step 0 (\"scroll\"): \"delta\" must be a number a float holds"},
        {R"([{"frame": 99999999, "action": "quit"}, {"after": 100000000, "action": "quit"}])",
         "s.json: step 1 (\"quit\"): \"after\" takes the script past frame 100000000"},
    };
    for (const auto& c : cases) {
        auto r = ParseInputScript(c.json, "s.json");
        EXPECT_FALSE(r.ok()) << c.json;
        // The whole text is compared, so a change of wording in the parser has to be made here as
        // well.
        EXPECT_EQ(r.error, c.expected) << c.json;
    }
}

TEST(InputScriptTest, MissingFileIsAnError) {
    auto r = LoadInputScript("/nonexistent/dir/script.json");
    EXPECT_FALSE(r.ok());
    // The path itself serves as the source name in front of the message.
    EXPECT_EQ(r.error, "/nonexistent/dir/script.json: cannot open the input script");
}

TEST(InputScriptTest, PlayerSubmitsStepsOnTheirFramesOnly) {
    // Input is shared by the whole program, so it is reset here and at the end to keep held keys
    // from passing between tests.
    Input::Reset();
    auto r = ParseInputScript(R"([
        {"frame": 2, "action": "keyDown", "key": "Z"},
        {"frame": 4, "action": "keyUp", "key": "Z"},
        {"frame": 4, "action": "screenshot", "file": "a.png"}
    ])",
                              "p");
    ASSERT_TRUE(r.ok()) << r.error;
    // The steps move into the player, so r.script must not be read after this.
    InputScriptPlayer player(std::move(*r.script));
    std::vector<bool> held;
    for (int frame = 1; frame <= 5; ++frame) {
        // The key state is read only after Submit and Update have both run for the frame, so a
        // step shows on its own frame and not one later.
        player.SubmitFrame(frame);
        Input::Update();
        held.push_back(Input::IsKeyHeld(Key::Z));
    }
    // The entries stand for frames 1 to 5: Z goes down on 2, stays held through 3 with no step
    // there, and is up from 4 on.
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
    ASSERT_EQ(player.screenshots().size(), 1u);
    EXPECT_EQ(player.screenshots()[0].file, "a.png");
    // The screenshot shares frame 4 with the key release, which shows that one call submits every
    // step due on its frame. The player only lists the request here, with its file name and frame.
    EXPECT_EQ(player.screenshots()[0].frame, 4);
    // The last step is on frame 4, so nothing is left to submit after frame 5.
    EXPECT_TRUE(player.finished());
    Input::Reset();
}

}  // namespace
}  // namespace Korvu::Engine
