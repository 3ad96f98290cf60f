/*
 * Feeds hand-built SDL events to feed_sdl_event and checks what Input then reports as touches,
 * mouse buttons, keys and typed text. The fixture's static helpers fill in an event, feed hands it
 * over and step runs frames, so the tests step between feeding and asserting. Began and Ended
 * phases and key edges last one frame, which makes the number of steps part of what is tested.
 * Touches and held keys carry over between the steps of a test, so later assertions rest on what
 * was fed earlier.
 */
#include <SDL.h>

#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/sdl_events.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// The App's screen is 1280x720 (no window: mouse coordinates are taken as screen pixels).
class SdlEventsTest : public AppTest {
protected:
    Input& in() { return app().input(); }
    // Drops the result of feed_sdl_event; the focus test calls that function directly because it
    // checks the result.
    void feed(const SDL_Event& e) { feed_sdl_event(app(), e); }

    // SDL gives finger positions as fractions of the window from its top left corner, not as
    // pixels. The default device id stands for a real touch screen; SDL_MOUSE_TOUCHID would mark a
    // touch made from the mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Mouse positions are whole pixels from the top left, unlike those of fingers. The which value
    // tells a real mouse (0 here) from SDL_TOUCH_MOUSEID, the mouse SDL makes from a touch.
    static SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
};

TEST_F(SdlEventsTest, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    ASSERT_EQ(app().device().screen_width(), 1280);
    ASSERT_EQ(app().device().screen_height(), 720);
    feed(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    EXPECT_EQ(in().touch_count(), 0);  // applied when the next frame starts
    step();
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().get_touch(0).finger_id, 0);
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(in().get_touch(0).position.x, 320.0f);
    EXPECT_FLOAT_EQ(in().get_touch(0).position.y, 540.0f);  // a quarter down from the top is 3/4 up

    feed(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    step();
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Moved);
    // The finger goes from (320, 540) to (640, 360), so moving down the screen gives a negative y.
    EXPECT_FLOAT_EQ(in().get_touch(0).delta_position.x, 320.0f);
    EXPECT_FLOAT_EQ(in().get_touch(0).delta_position.y, -180.0f);
    // A frame with no new event for a held finger turns Moved into Stationary.
    step();
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Stationary);

    feed(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    step();
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Ended);
    // The ended touch is still listed for the frame that shows its release and leaves the list in
    // the next.
    step();
    EXPECT_EQ(in().touch_count(), 0);
}

TEST_F(SdlEventsTest, FingersGetTheLowestFreeIdAndAQuickTapShowsBothFrames) {
    feed(finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f));
    feed(finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f));
    step();
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().get_touch(1).finger_id, 1);
    feed(finger(SDL_FINGERUP, 500, 0.1f, 0.1f));
    // The first frame shows finger 500 as Ended, the second drops it, and only then is id 0 free
    // for the next finger.
    step(2);
    feed(finger(SDL_FINGERDOWN, 12345, 0.3f, 0.3f));
    step();
    // Touches are listed in order of arrival, not by id: finger 77 has moved up to index 0 and
    // keeps id 1, while the new finger sits at index 1 with id 0.
    ASSERT_EQ(in().touch_count(), 2);
    EXPECT_EQ(in().get_touch(1).finger_id, 0);  // the freed id is taken again

    // Down and up read before one frame: the press shows in that frame, the release in the next.
    feed(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    step();
    // The two fingers still held come first, so the tap is at index 2.
    ASSERT_EQ(in().touch_count(), 3);
    EXPECT_EQ(in().get_touch(2).phase, TouchPhase::Began);
    step();
    EXPECT_EQ(in().get_touch(2).phase, TouchPhase::Ended);
}

TEST_F(SdlEventsTest, MouseActsAsTheFirstTouchAndSyntheticEventsAreIgnored) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
    step();
    EXPECT_TRUE(in().get_mouse_button_down(0));
    EXPECT_TRUE(in().get_mouse_button(0));
    // The y axis is flipped for the mouse as well: 720 - 20 = 700.
    EXPECT_FLOAT_EQ(in().mouse_position().y, 700.0f);
    ASSERT_EQ(in().touch_count(), 1);
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Began);
    feed(mouse_motion(150, 20));
    step();
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in().get_touch(0).position.x, 150.0f);
    feed(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 20));
    step();
    EXPECT_TRUE(in().get_mouse_button_up(0));
    EXPECT_EQ(in().get_touch(0).phase, TouchPhase::Ended);
    // Lets the ended touch leave the list, so that the count of 0 below speaks for the right
    // button alone.
    step();

    // The right button is button 1 and no touch.
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    step();
    EXPECT_TRUE(in().get_mouse_button_down(1));
    EXPECT_EQ(in().touch_count(), 0);

    // SDL's mouse made from a touch, and touch made from the mouse, would count one finger twice.
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    feed(mouse_motion(30, 30, SDL_TOUCH_MOUSEID));
    feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    step();
    EXPECT_FALSE(in().get_mouse_button(0));
    EXPECT_EQ(in().touch_count(), 0);
    // The synthetic events are dropped when fed; none of them waits in the queue for a later
    // frame.
    EXPECT_EQ(in().pending_count(), 0u);
}

// Input is asked for keys by these names, as with "Left" and "D" in the next test, so a changed
// name would break the code that asks for the old one.
TEST_F(SdlEventsTest, KeysHaveStableNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    for (const Case c : {Case{SDLK_a, "A"}, Case{SDLK_z, "Z"}, Case{SDLK_0, "0"}, Case{SDLK_9, "9"}, Case{SDLK_LEFT, "Left"},
                         Case{SDLK_RIGHT, "Right"}, Case{SDLK_UP, "Up"}, Case{SDLK_DOWN, "Down"}, Case{SDLK_SPACE, "Space"},
                         Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_RETURN, "Return"}, Case{SDLK_LSHIFT, "LeftShift"},
                         Case{SDLK_RCTRL, "RightControl"}, Case{SDLK_F5, "F5"}, Case{SDLK_KP_7, "Keypad7"},
                         Case{SDLK_KP_0, "Keypad0"}, Case{SDLK_BACKSPACE, "Backspace"}, Case{SDLK_PAGEDOWN, "PageDown"}})
        EXPECT_EQ(sdl_key_name(c.key), c.name);
}

TEST_F(SdlEventsTest, KeyEdgesHeldStateAndTheSteeringAxis) {
    feed(key(SDL_KEYDOWN, SDLK_LEFT));
    step();
    EXPECT_TRUE(in().get_key_down("Left"));
    EXPECT_FLOAT_EQ(in().horizontal_axis(), -1.0f);
    feed(key(SDL_KEYDOWN, SDLK_LEFT, true));  // key repeat is no new press
    step();
    // The press edge was used up in the frame before; a repeat leaves the key held without raising
    // the edge again.
    EXPECT_FALSE(in().get_key_down("Left"));
    EXPECT_TRUE(in().get_key("Left"));
    feed(key(SDL_KEYDOWN, SDLK_d));
    step();
    // Left is still held and D steers right, so -1 and +1 cancel out.
    EXPECT_FLOAT_EQ(in().horizontal_axis(), 0.0f);
    feed(key(SDL_KEYUP, SDLK_LEFT));
    step();
    EXPECT_TRUE(in().get_key_up("Left"));
    // With Left released, D alone is held and the axis swings fully to the right.
    EXPECT_FLOAT_EQ(in().horizontal_axis(), 1.0f);

    // Losing focus lets go of everything held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(feed_sdl_event(app(), focus));  // the window module sees it too
    step();
    // D never got a key-up event, so its release here comes from the lost focus alone, and it
    // shows as a normal release edge.
    EXPECT_FALSE(in().get_key("D"));
    EXPECT_TRUE(in().get_key_up("D"));
}

TEST_F(SdlEventsTest, TypedTextIsKeptForTheFrame) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text is an h and an e with an acute accent, which takes two bytes in UTF-8. The event
    // holds a fixed array, hence the bounded copy.
    SDL_strlcpy(t.text.text, "h\xC3\xA9", sizeof(t.text.text));
    feed(t);
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held backspace keeps deleting
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    step();
    // Typed text and editing keys share one string in the order they were fed: each backspace, the
    // repeated one too, adds \b and Return adds \n.
    EXPECT_EQ(in().input_string(), "h\xC3\xA9\b\b\n");
    step();
    // The string is emptied when the next frame starts, so a reader that skips a frame loses what
    // was typed in it.
    EXPECT_EQ(in().input_string(), "");
}

}  // namespace
}  // namespace sy::test
