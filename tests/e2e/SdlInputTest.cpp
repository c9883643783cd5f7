/*
 * Feeds hand-made SDL events to SdlInputTranslator and checks the engine events it appends to a
 * vector; no window is needed. The translator remembers sizes, held buttons and keys, and finger
 * numbers between calls, so the order of events within a test matters. It adds to the vector
 * without clearing it, which is why some tests clear it between steps. Separate checks cover the
 * key table and the row flip used for screenshots.
 */
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/Screenshot.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Korvu::Engine::Sdl {
namespace {

using T = InputEvent::Type;

// Positions are window points counted from the top left, as SDL reports them. which tells a real
// mouse from one that SDL imitates from touches.
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse, a finger's position is a fraction of the window, 0 to 1 from the top left.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks a key-down that comes from holding the key.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInput, MouseIsFlippedToBottomLeftAndScaledToPixels) {
    SdlInputTranslator t;
    t.SetSizes(640, 360, 1280, 720);  // a high-density display: two pixels per point
    std::vector<InputEvent> out;
    t.Translate(Motion(0, 0), out);
    // Scaled by 2 this is (640, 360), and counted from the bottom row, y becomes 720 - 1 - 360 =
    // 359.
    t.Translate(Motion(320, 180), out);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), out);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), out);  // duplicate down ignored
    t.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 50), out);   // never went down
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), out);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), out);       // unused button
    // Seven events go in and four come out: two moves, the first left press and the right press.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, T::MouseMove);
    EXPECT_FLOAT_EQ(out[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].position.y, 719.0f);
    EXPECT_FLOAT_EQ(out[1].position.x, 640.0f);
    EXPECT_FLOAT_EQ(out[1].position.y, 359.0f);
    EXPECT_EQ(out[2].type, T::MouseDown);
    // The left button is number 0 and the right one number 1.
    EXPECT_EQ(out[2].id, 0);
    EXPECT_TRUE(out[2].hasPosition);
    EXPECT_FLOAT_EQ(out[2].position.x, 200.0f);
    EXPECT_FLOAT_EQ(out[2].position.y, 619.0f);
    EXPECT_EQ(out[3].type, T::MouseDown);
    EXPECT_EQ(out[3].id, 1);
}

TEST(SdlInput, MouseEventsSynthesisedFromTouchAreDropped) {
    SdlInputTranslator t;
    t.SetSizes(100, 100, 100, 100);
    std::vector<InputEvent> out;
    // SDL can send a touch a second time as mouse input under this id. Passing both on would make
    // one tap act twice.
    t.Translate(Motion(10, 10, SDL_TOUCH_MOUSEID), out);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), out);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    wheel.wheel.y = 1;
    t.Translate(wheel, out);
    EXPECT_TRUE(out.empty());
}

TEST(SdlInput, WheelNotchesAndFlippedDirection) {
    SdlInputTranslator t;
    std::vector<InputEvent> out;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    t.Translate(wheel, out);
    // The same event is sent again with y still 2, so only the direction can turn the result into
    // -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    t.Translate(wheel, out);
    wheel.wheel.y = 0;
    wheel.wheel.x = 3;  // horizontal only: nothing for the game
    t.Translate(wheel, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].scroll, 2.0f);
    EXPECT_FLOAT_EQ(out[1].scroll, -2.0f);
}

TEST(SdlInput, FingersGetSmallReusedNumbers) {
    SdlInputTranslator t;
    t.SetSizes(200, 100, 200, 100);
    std::vector<InputEvent> out;
    // SDL's finger ids can be any large number, while the game gets the lowest free one. The
    // position becomes x = 0.5 * 200 = 100 and y = 100 - 1 - 25 = 74.
    t.Translate(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f), out);
    t.Translate(Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f), out);
    t.Translate(Finger(SDL_FINGERMOTION, 987654321, 0.75f, 0.5f), out);
    t.Translate(Finger(SDL_FINGERUP, 987654321, 0.75f, 0.5f), out);
    t.Translate(Finger(SDL_FINGERMOTION, 987654321, 0.1f, 0.1f), out);  // lifted: ignored
    t.Translate(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), out);            // takes the free number 0
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].type, T::TouchDown);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_FLOAT_EQ(out[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(out[0].position.y, 74.0f);
    EXPECT_EQ(out[1].id, 1);
    // A fraction of 1.0 is the edge below the last row: 99 - 100 = -1. The translator does not
    // clamp it.
    EXPECT_FLOAT_EQ(out[1].position.y, -1.0f);
    EXPECT_EQ(out[2].type, T::TouchMove);
    EXPECT_EQ(out[2].id, 0);
    EXPECT_FLOAT_EQ(out[2].position.x, 150.0f);
    EXPECT_EQ(out[3].type, T::TouchUp);
    EXPECT_EQ(out[3].id, 0);
    EXPECT_EQ(out[4].type, T::TouchDown);
    EXPECT_EQ(out[4].id, 0);
}

TEST(SdlInput, MoreFingersThanTrackedAreIgnored) {
    SdlInputTranslator t;
    std::vector<InputEvent> out;
    // No finger is lifted, so the first kMaxFingers use up all the numbers and the last two get
    // none.
    for (int i = 0; i < SdlInputTranslator::kMaxFingers + 2; ++i)
        t.Translate(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f), out);
    EXPECT_EQ(static_cast<int>(out.size()), SdlInputTranslator::kMaxFingers);
    out.clear();
    // This id belongs to the first finger that was refused. Its release must stay silent too, or
    // the game would see a touch end that never began.
    t.Translate(Finger(SDL_FINGERUP, 100 + SdlInputTranslator::kMaxFingers, 0.5f, 0.5f), out);
    EXPECT_TRUE(out.empty());
}

TEST(SdlInput, KeysOfTheGame) {
    EXPECT_EQ(KeyFromSdl(SDLK_z), Key::Z);
    EXPECT_EQ(KeyFromSdl(SDLK_x), Key::X);
    EXPECT_EQ(KeyFromSdl(SDLK_b), Key::B);
    EXPECT_EQ(KeyFromSdl(SDLK_a), Key::A);
    EXPECT_EQ(KeyFromSdl(SDLK_LSHIFT), Key::LeftShift);
    EXPECT_EQ(KeyFromSdl(SDLK_0), Key::Alpha0);
    EXPECT_EQ(KeyFromSdl(SDLK_9), Key::Alpha9);
    EXPECT_EQ(KeyFromSdl(SDLK_F12), Key::F12);
    EXPECT_EQ(KeyFromSdl(SDLK_ESCAPE), Key::Escape);
    // The back key that Android sends acts as Escape.
    EXPECT_EQ(KeyFromSdl(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(KeyFromSdl(SDLK_LEFT), Key::LeftArrow);
    // None stands for a key the game does not use; pressing one gives no event, as the CapsLock
    // press below shows.
    EXPECT_EQ(KeyFromSdl(SDLK_CAPSLOCK), Key::None);

    SdlInputTranslator t;
    std::vector<InputEvent> out;
    t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), out);
    t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, 1), out);  // auto-repeat: not a new press
    t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), out);
    t.Translate(KeyEvent(SDL_KEYUP, SDLK_LSHIFT), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, T::KeyDown);
    EXPECT_EQ(out[0].key, Key::LeftShift);
    EXPECT_EQ(out[1].type, T::KeyUp);
}

TEST(SdlInput, LosingFocusReleasesEverythingHeld) {
    SdlInputTranslator t;
    std::vector<InputEvent> out;
    t.Translate(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), out);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), out);
    t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_z), out);
    // Drops the three presses so that only the releases are counted.
    out.clear();
    t.ReleaseAll(out);
    // The order is fixed as well: touches first, then mouse buttons, then keys. A touch is
    // cancelled rather than lifted, so it differs from a finished tap.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, T::TouchCancel);
    EXPECT_EQ(out[1].type, T::MouseUp);
    EXPECT_EQ(out[2].type, T::KeyUp);
    EXPECT_EQ(out[2].key, Key::Z);
    out.clear();
    t.ReleaseAll(out);  // nothing left
    EXPECT_TRUE(out.empty());
    // ReleaseAll must also clear the held state, or this press would be ignored as a duplicate.
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), out);  // can go down again
    EXPECT_EQ(out.size(), 1u);
}

TEST(Screenshot, FlipRowsPutsTheBottomRowFirst) {
    Image img;
    img.width = 2;
    img.height = 3;
    // Two pixels of four bytes make 8 bytes a row. The tens digit of each byte names its row and
    // the last digit its place, so 27 is the last byte of row 2.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i) img.rgba.push_back(static_cast<uint8_t>(row * 10 + i));
    FlipRows(img);
    // Row 2 now comes first with its bytes still running 0 to 7: rows change places, but nothing
    // is mirrored sideways.
    EXPECT_EQ(img.rgba[0], 20);
    EXPECT_EQ(img.rgba[7], 27);
    EXPECT_EQ(img.rgba[8], 10);  // the middle row stays
    EXPECT_EQ(img.rgba[16], 0);
    EXPECT_EQ(img.rgba[23], 7);
    Image empty;
    FlipRows(empty);  // no pixels: nothing to do
    EXPECT_TRUE(empty.rgba.empty());
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
