#include <gtest/gtest.h>

#include "controller/OrthoCamController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/Settings.h"

namespace {

using namespace Korvu;

class OrthoCamControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Engine::ResetForTests();
        Engine::Debug::SetConsoleEnabled(false);
        Managers::Settings::ResetToDefaults();
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
        Managers::Settings::ResetToDefaults();
        Engine::Screen::SetSize(1280, 720);
    }
    Engine::HeadlessBackend backend;
};

// The visible width, 2 x size x aspect, is the same on every screen: 2.5 x the table's factor.
TEST_F(OrthoCamControllerTest, OrthographicSizeFollowsTheAspectRatioAndTheTable) {
    struct Case {
        int tableSize, width, height;
        float size;
    };
    const Case cases[] = {
        {0, 1280, 720, 1.25f * 720.0f / 1280.0f * 0.82f},
        {0, 2400, 1080, 1.25f * 1080.0f / 2400.0f * 0.82f},
        {0, 1024, 768, 1.25f * 768.0f / 1024.0f * 0.82f},
        {1, 1280, 720, 1.25f * 720.0f / 1280.0f * 0.98f},
        {1, 720, 1280, 1.25f * 1280.0f / 720.0f * 0.98f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tableSize << " " << c.width << "x" << c.height);
        Managers::Settings::ResetToDefaults();
        if (c.tableSize != 0) Managers::Settings::setTableSize(c.tableSize);
        Engine::Screen::SetSize(c.width, c.height);
        Engine::GameObject* top = Engine::GameObject::Create("Top Camera");
        auto* camera = top->AddComponent<Engine::Camera>();
        camera->setOrthographic(true);
        auto* sizing = top->AddComponent<UIControllers::OrthoCamController>();
        EXPECT_FLOAT_EQ(sizing->coef, c.tableSize != 0 ? 0.98f : 0.82f);
        backend.RunFrames(1);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        // A resized window is picked up on the next frame.
        Engine::Screen::SetSize(c.width * 2, c.height);
        backend.RunFrames(1);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size / 2.0f);
        Engine::GameObject::Destroy(top);
        backend.RunFrames(1);
    }
}

}  // namespace
