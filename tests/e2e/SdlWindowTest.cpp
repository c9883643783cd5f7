// The real backend in a (virtual) X display: SDL events through the engine's input to the
// widgets, window resizes, screenshots. Run under xvfb-run.
#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Korvu::Engine::Sdl {
namespace {

// Every frame advances by this fixed step, however long it really took.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the whole engine on a real window with a scene that holds one centred button. Tests put
// events into SDL's queue with Push, Mouse or Finger, and nothing reacts until Frames runs the
// engine. The effects are then read from Input, Screen, the audio backend or the click count.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Init, which brings up the sound as well as the window.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::ResetForTests();
        Input::Reset();
        SdlBackendConfig config;
        config.window.width = 640;
        config.window.height = 360;
        std::string error;
        ASSERT_TRUE(backend.Init(config, error)) << error;
        // The builder and the click handler capture this fixture object, which lives for one test
        // only. So each SetUp registers the scene anew with its own this.
        SceneRegistry::Add("WindowTestScene", [this](Scene&) {
            GameObject* canvasObj = GameObject::Create("Canvas");
            canvasObj->AddComponent<Canvas>()->setReferenceResolution({1920.0f, 1080.0f});
            GameObject* obj = GameObject::Create("Button", canvasObj);
            button = obj->AddComponent<Button>();
            button->setColor({0.8f, 0.5f, 0.2f, 1.0f});
            button->rectTransform().setSizeDelta({600.0f, 300.0f});  // centred, 200 x 100 pixels at 640 x 360
            button->onClick.Add([this] { ++clicks; });
        });
        ASSERT_TRUE(SceneManager::LoadScene("WindowTestScene"));
        // Lets the scene run before a test sends input; button is null until the builder has run.
        Frames(2);
    }
    // The engine shuts down while the backend still exists, and the resets then leave nothing for
    // the next test in the same process.
    void TearDown() override {
        Engine::Shutdown();
        backend.Shutdown();
        Engine::ResetForTests();
        Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }
    // SDL copies the event into its queue, so passing the address of the local parameter is fine.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the position has to go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // One fixed id makes a later up event belong to the same finger as the down event.
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }

    SdlBackend backend;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(SdlWindowTest, MouseAndTouchClicksReachTheButton) {
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);

    Mouse(SDL_MOUSEMOTION, 320, 180);
    Frames(1);
    // Press and release go into separate frames, so the held state can be seen in between.
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    Frames(1);
    EXPECT_TRUE(Input::IsMouseButtonHeld(0));
    Mouse(SDL_MOUSEBUTTONUP, 320, 180);
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // Outside the button (it spans x 220..420, y 130..230): no click.
    Mouse(SDL_MOUSEMOTION, 100, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, 100, 40);
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // A tap of a finger, in window fractions.
    Finger(SDL_FINGERDOWN, 0.5f, 0.45f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::touch(0).position.x, 320.0f, 1.0f);
    // In points from the top, 0.45 * 360 = 162; counted from the bottom row that is 360 - 1 - 162
    // = 197.
    EXPECT_NEAR(Input::touch(0).position.y, 197.0f, 1.0f);  // y up from the bottom edge
    Finger(SDL_FINGERUP, 0.5f, 0.45f);
    Frames(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SdlWindowTest, KeysAndLostFocus) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_z;
    // No key-up event follows, so only the lost focus can release the key.
    Push(key);
    Frames(1);
    EXPECT_TRUE(Input::WasKeyPressed(Key::Z));
    EXPECT_TRUE(Input::IsKeyHeld(Key::Z));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frames(1);
    EXPECT_FALSE(Input::IsKeyHeld(Key::Z));  // released, not stuck down
}

TEST_F(SdlWindowTest, GoingToTheBackgroundReleasesInputAndHoldsTheSound) {
    ASSERT_TRUE(backend.audio());
    SdlMixerAudio& audio = *backend.audio();
    PlayRequest request;
    request.clip = AudioClip::Silence("Audio/test", 10.0f);
    const VoiceId playing = audio.Play(request);
    // Two voices tell the two kinds of pause apart: one is held only by the suspension, the other
    // was already paused by the game. Coming back must resume just the first.
    const VoiceId pausedByGame = audio.Play(request);
    ASSERT_NE(playing, 0u);
    audio.SetPaused(pausedByGame, true);
    Finger(SDL_FINGERDOWN, 0.1f, 0.1f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);

    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    Push(away);
    Frames(2);
    // The finger never sent an up event; going to the background ended the touch.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(audio.suspended());
    EXPECT_TRUE(Mix_Paused(audio.ChannelOf(playing)));
    const float held = audio.Position(playing);
    SDL_Delay(5);
    EXPECT_EQ(audio.Position(playing), held);  // the clock stands still too

    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    Push(back);
    Frames(1);
    EXPECT_FALSE(audio.suspended());
    EXPECT_FALSE(Mix_Paused(audio.ChannelOf(playing)));
    EXPECT_TRUE(Mix_Paused(audio.ChannelOf(pausedByGame)));  // the game's own pause stays
    EXPECT_TRUE(audio.IsPlaying(playing));
}

TEST_F(SdlWindowTest, ResizeReachesTheScreenSize) {
    SDL_SetWindowSize(backend.window().handle(), 800, 450);
    // The window system answers a resize in its own time, so this polls for up to 120 rounds of 5
    // ms plus a frame each. If the new size never arrives, the checks below fail.
    for (int i = 0; i < 120 && Screen::width() != 800; ++i) {
        SDL_Delay(5);
        Frames(1);
    }
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
    // The button keeps its anchored place: the centre of the larger window.
    const Rect r = button->rectTransform().screenRect();
    EXPECT_NEAR(r.center().x, 400.0f, 1.0f);
    EXPECT_NEAR(r.center().y, 225.0f, 1.0f);
}

TEST_F(SdlWindowTest, ScreenshotsOfTheNextFrame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvu-window-test";
    // Files left from an earlier run would make the exists checks pass wrongly. The folder is not
    // created again here, so saving has to create it, and the nested one too.
    std::filesystem::remove_all(dir);
    const std::string now = (dir / "now.png").string();
    const std::string later = (dir / "nested" / "later.png").string();
    backend.RequestScreenshotNow(now);
    // Due on the third frame from now: still missing after Frames(1), there after the two more.
    backend.RequestScreenshot(Time::frameCount() + 3, later);
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(now));
    EXPECT_FALSE(std::filesystem::exists(later));
    Frames(2);
    EXPECT_TRUE(std::filesystem::exists(later));
    EXPECT_GT(std::filesystem::file_size(later), 1000u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
