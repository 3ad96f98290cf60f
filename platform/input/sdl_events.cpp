/*
 * Translates SDL events into PendingInput entries and queues them on the app's Input, which
 * applies them when the next frame starts. On the way, finger ids become small numbers, positions
 * become screen pixels from the bottom-left, and key codes become names. Game-controller events go
 * to the Gamepads system instead. The result tells the caller whether the event was dealt with
 * here; focus changes are queued and still reported as not taken.
 */
#include "platform/input/sdl_events.hpp"

#include <SDL.h>

#include <map>
#include <set>

#include "platform/device/device.hpp"
#include "platform/input/gamepads.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// SDL's finger ids are arbitrary 64-bit values; the game sees small ids from 0, as long as a finger touches.
struct SdlFingers {
    std::map<SDL_FingerID, int> ids;

    // Gives a finger already known its present id, otherwise the lowest one free: with 0 and 2 in
    // use the new finger gets 1. Ids come free when feed_sdl_event() erases the finger on its
    // release.
    int take(SDL_FingerID f) {
        if (auto it = ids.find(f); it != ids.end()) return it->second;
        std::set<int> used;
        for (const auto& [k, v] : ids) used.insert(v);
        int id = 0;
        while (used.count(id)) ++id;
        ids[f] = id;
        return id;
    }
    // Returns -1 for an unknown finger and, unlike take(), adds nothing.
    int find(SDL_FingerID f) const {
        auto it = ids.find(f);
        return it == ids.end() ? -1 : it->second;
    }
};

glm::vec2 screen_size(App& app) {
    return {static_cast<float>(app.device().screen_width()), static_cast<float>(app.device().screen_height())};
}

// Window coordinates (top-left, +y down) to screen pixels from the bottom-left.
glm::vec2 from_window(App& app, Uint32 window_id, int x, int y) {
    // The window's size can differ from the screen's pixel size, as on high-density displays, so
    // both axes are scaled before y is flipped. In an 800x600 window over a 1600x1200 screen, the
    // point (100, 50) becomes (200, 1100).
    const glm::vec2 screen = screen_size(app);
    // Starting from the screen size gives a scale of 1 when the window is not found or reports an
    // empty size, which also keeps a zero window size out of the division.
    glm::vec2 window = screen;
    if (SDL_Window* w = SDL_GetWindowFromID(window_id)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) window = {static_cast<float>(ww), static_cast<float>(wh)};
    }
    const float sx = screen.x / window.x, sy = screen.y / window.y;
    return {static_cast<float>(x) * sx, screen.y - static_cast<float>(y) * sy};
}

// SDL numbers the middle button 2 and the right one 3, while the game has right as 1 and middle as
// 2, so the values cannot just be shifted by one.
int mouse_button_index(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return b;  // side buttons: 4, 5
    }
}

}  // namespace

// Names must come out the same for press and release, as Input stores held keys by these strings.
// Runs of consecutive key codes are computed, the table covers single keys, and SDL's own name
// serves for the rest.
std::string sdl_key_name(int keycode) {
    const auto k = static_cast<SDL_Keycode>(keycode);
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(k - SDLK_F1 + 1);
    // Keypad 0 comes after 9 in SDL's codes, not before 1, so it is in the table below instead.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return "Keypad" + std::to_string(k - SDLK_KP_1 + 1);
    static const std::map<SDL_Keycode, const char*> names{
        {SDLK_LEFT, "Left"},          {SDLK_RIGHT, "Right"},         {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},          {SDLK_SPACE, "Space"},         {SDLK_ESCAPE, "Escape"},
        {SDLK_RETURN, "Return"},      {SDLK_BACKSPACE, "Backspace"}, {SDLK_TAB, "Tab"},
        {SDLK_DELETE, "Delete"},      {SDLK_INSERT, "Insert"},       {SDLK_HOME, "Home"},
        {SDLK_END, "End"},            {SDLK_PAGEUP, "PageUp"},       {SDLK_PAGEDOWN, "PageDown"},
        {SDLK_LSHIFT, "LeftShift"},   {SDLK_RSHIFT, "RightShift"},   {SDLK_LCTRL, "LeftControl"},
        {SDLK_RCTRL, "RightControl"}, {SDLK_LALT, "LeftAlt"},        {SDLK_RALT, "RightAlt"},
        {SDLK_KP_0, "Keypad0"},       {SDLK_KP_ENTER, "KeypadEnter"}, {SDLK_KP_PLUS, "KeypadPlus"},
        {SDLK_KP_MINUS, "KeypadMinus"}, {SDLK_MINUS, "Minus"},       {SDLK_EQUALS, "Equals"},
        {SDLK_COMMA, "Comma"},        {SDLK_PERIOD, "Period"},       {SDLK_SLASH, "Slash"},
        {SDLK_BACKSLASH, "Backslash"}, {SDLK_SEMICOLON, "Semicolon"}, {SDLK_QUOTE, "Quote"},
        {SDLK_LEFTBRACKET, "LeftBracket"}, {SDLK_RIGHTBRACKET, "RightBracket"}, {SDLK_BACKQUOTE, "BackQuote"},
    };
    if (auto it = names.find(k); it != names.end()) return it->second;
    // SDL returns an empty string for a key it has no name for, and feed_sdl_event() then leaves
    // that key out. Spaces are removed to match the table's style: "Keypad *" becomes "Keypad*".
    std::string name = SDL_GetKeyName(k);
    std::string out;
    for (char c : name)
        if (c != ' ') out += c;
    return out;
}

bool feed_sdl_event(App& app, const SDL_Event& event) {
    Input& in = app.input();
    PendingInput e;
    using K = PendingInput::Kind;
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse, seen as mouse
        auto& fingers = app.state<SdlFingers>();
        int id = event.type == SDL_FINGERDOWN ? fingers.take(event.tfinger.fingerId) : fingers.find(event.tfinger.fingerId);
        if (id < 0) {
            if (event.type == SDL_FINGERUP) return true;  // a finger we never saw go down
            // A move from an unknown finger still gets an id; Input::touch() then treats that move
            // as the touch's beginning.
            id = fingers.take(event.tfinger.fingerId);
        }
        const glm::vec2 screen = screen_size(app);
        e.kind = K::Touch;
        e.id = id;
        e.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began : event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window with y down. On a 1000x800 screen,
        // (0.25, 0.25) becomes (250, 600).
        e.position = {event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y};
        // Freed only after the id is stored in the event, so the release still carries the number
        // the touch began with.
        if (event.type == SDL_FINGERUP) fingers.ids.erase(event.tfinger.fingerId);
        in.enqueue(std::move(e));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // made from a touch, seen as touch
        e.kind = K::MouseButton;
        e.id = mouse_button_index(event.button.button);
        e.down = event.type == SDL_MOUSEBUTTONDOWN;
        e.position = from_window(app, event.button.windowID, event.button.x, event.button.y);
        in.enqueue(std::move(e));
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        e.kind = K::MouseMove;
        e.position = from_window(app, event.motion.windowID, event.motion.x, event.motion.y);
        in.enqueue(std::move(e));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string name = sdl_key_name(event.key.keysym.sym);
        if (name.empty()) return false;
        const bool down = event.type == SDL_KEYDOWN;
        // SDL's text events do not carry these keys, so they are queued as text here. This comes
        // before the repeat check, so holding backspace goes on deleting.
        if (down && (event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_RETURN ||
                     event.key.keysym.sym == SDLK_KP_ENTER)) {
            PendingInput t;
            t.kind = K::Text;
            t.text = event.key.keysym.sym == SDLK_BACKSPACE ? "\b" : "\n";
            in.enqueue(std::move(t));
        }
        // Auto-repeat is dropped for the key state but reported as taken.
        if (event.key.repeat) return true;
        e.kind = K::Key;
        e.text = name;
        e.down = down;
        in.enqueue(std::move(e));
        return true;
    }
    case SDL_TEXTINPUT:
        e.kind = K::Text;
        e.text = event.text.text;
        in.enqueue(std::move(e));
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window has focus never reach us: let go of everything.
            e.kind = K::ReleaseAll;
            // Passed as a copy because the same event is filled in again for the focus change. The
            // release is queued first, so held input is let go before the focus change is noted.
            in.enqueue(e);
            e.kind = K::Focus;
            e.down = false;
            in.enqueue(std::move(e));
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            e.kind = K::Focus;
            e.down = true;
            in.enqueue(std::move(e));
        }
        return false;  // the window module still wants its window events
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        // A phone sends the game away and back without window focus events.
        e.kind = K::Focus;
        // Only the focus change is queued here, with no ReleaseAll as in the window case.
        e.down = event.type == SDL_APP_DIDENTERFOREGROUND;
        in.enqueue(std::move(e));
        return true;
    default:
        // The range relies on SDL numbering its controller events in one run, from axis motion
        // through device changes to sensor updates. They count as taken even when the app has no
        // Gamepads system or it does not use the event.
        if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE) {
            if (Gamepads* pads = app.find_system<Gamepads>()) pads->handle(event);
            return true;
        }
        return false;
    }
}

}  // namespace sy
