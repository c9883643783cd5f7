#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/OrthoCamController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

using namespace Korvu;
using UIControllers::OrthoCamController;
using Engine::Rect;

// A 4 x 2 table seen on a 1000 x 500 screen: it fills the screen at 250 pixels per unit, its six
// pockets (radius 0.1) at the corners and the middles of the long sides.
TEST(OrthoCamFit, LargestScaleThatKeepsThePocketsClear) {
    const glm::vec2 screen(1000.0f, 500.0f);
    const std::vector<glm::vec2> outline{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
    std::vector<OrthoCamController::PlaneDisc> pockets;
    for (glm::vec2 c : outline) pockets.push_back({c, 0.1f});
    pockets.push_back({{0, 1}, 0.1f});
    pockets.push_back({{0, -1}, 0.1f});
    struct Case {
        const char* name;
        std::vector<Rect> covers;
        float clearance, scale;
    };
    const Case cases[] = {
        {"nothing over the table", {}, 0.0f, 250.0f},
        // The top-left pocket moves in until its square clears the button's right edge.
        {"a button at the top-left corner", {{0, 400, 100, 100}}, 0.0f, 400.0f / 2.1f},
        {"the same, kept 10 pixels away", {{0, 400, 100, 100}}, 10.0f, 390.0f / 2.1f},
        // A layer over the screen's middle is no place a pocket could avoid: it is ignored.
        {"a full-screen layer", {{0, 0, 1000, 500}}, 0.0f, 250.0f},
        {"a bar between the right pockets", {{900, 200, 100, 100}}, 0.0f, 250.0f},
        // The middle pocket passes a notice on its way out and ends beyond it.
        {"a notice the pocket passes", {{450, 330, 100, 40}}, 0.0f, 250.0f},
        // Two buttons: the scale between them is not enough, the largest clear one wins.
        {"buttons at both far corners", {{0, 400, 100, 100}, {900, 0, 100, 60}}, 0.0f, 400.0f / 2.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float k = OrthoCamController::FitScale(screen, outline, pockets, c.covers, c.clearance);
        EXPECT_NEAR(k, c.scale, 1e-3f);
        // At that scale every pocket's square is clear of every cover not over the middle.
        for (const auto& p : pockets)
            for (const Rect& r : c.covers) {
                if (r.Contains(screen * 0.5f)) continue;
                const glm::vec2 lo = screen * 0.5f + k * (p.centre - p.radius), hi = screen * 0.5f + k * (p.centre + p.radius);
                const bool apart = hi.x <= r.x - c.clearance + 1e-3f || lo.x >= r.x + r.width + c.clearance - 1e-3f ||
                                   hi.y <= r.y - c.clearance + 1e-3f || lo.y >= r.y + r.height + c.clearance - 1e-3f;
                EXPECT_TRUE(apart) << p.centre.x << "," << p.centre.y;
            }
    }
}

class OrthoCamControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Engine::ResetForTests();
        Engine::Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
        Engine::Screen::SetSize(1280, 720);
    }
    Engine::HeadlessBackend backend;
};

// The camera fits when it is switched on and again on the frame after the screen changes; a
// switch on asks the interface again for its covers.
TEST_F(OrthoCamControllerTest, RefitsWhenSwitchedOnAndWhenTheScreenChanges) {
    Engine::Screen::SetSize(1000, 500);
    Engine::GameObject* top = Engine::GameObject::Create("Top Camera");
    top->transform().setPosition({0.0f, 1.0f, 0.0f});
    top->transform().LookAt(glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
    auto* camera = top->AddComponent<Engine::Camera>();
    camera->setOrthographic(true);
    auto* framing = top->AddComponent<OrthoCamController>();
    top->SetActive(false);
    bool button = false;
    framing->SetInterface([&button] {
        // A button at the left edge, over the table's top-left corner, once the interface has it.
        return button ? std::vector<Rect>{{0.0f, 600.0f, 100.0f, 200.0f}} : std::vector<Rect>{};
    });
    // The table's length runs across the screen (world z), its width up it (world x); one pocket
    // at each outer corner.
    const std::vector<glm::vec3> corners{{-1, 0, -2}, {1, 0, -2}, {1, 0, 2}, {-1, 0, 2}};
    std::vector<OrthoCamController::Disc> pockets;
    for (const glm::vec3& c : corners) pockets.push_back({c, 0.05f});
    framing->SetTable(corners, pockets);
    // How far the nearest corner lies from the screen's left or right edge.
    const auto edgeGap = [&] {
        float gap = 1e9f;
        for (const glm::vec3& c : corners) {
            const float x = camera->WorldToScreenPoint(c).x;
            gap = std::min({gap, x, Engine::Screen::width() - x});
        }
        return gap;
    };

    top->SetActive(true);
    backend.RunFrames(1);
    EXPECT_NEAR(edgeGap(), 5.0f, 1.0f);  // the 1% edge room of 1000 pixels

    Engine::Screen::SetSize(1000, 1000);
    backend.RunFrames(1);
    EXPECT_NEAR(edgeGap(), 5.0f, 1.0f);

    button = true;
    backend.RunFrames(1);
    EXPECT_NEAR(edgeGap(), 5.0f, 1.0f);  // the same screen: no new fit
    top->SetActive(false);
    top->SetActive(true);
    EXPECT_GT(edgeGap(), 100.0f);
}

}  // namespace
