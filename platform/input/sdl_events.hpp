#pragma once
// Turns SDL events into the App's input (touch, mouse as the first touch, keys, text). The window's event
// pump calls it for every event it does not handle itself; what it takes is queued and applied when the
// next frame starts (Input::enqueue).
//
// Positions are pixels of the Device screen from the bottom-left corner, +y up: finger coordinates
// (0..1 of the window) are scaled by the screen size and mouse coordinates by screen size ÷ window size.
// SDL's mouse events made from touches and touch events made from the mouse are ignored, so one finger
// is never seen twice. Mouse buttons are 0 left, 1 right, 2 middle; the left button acts as finger 0.
// SDL fingers get the lowest free finger id from 0 while they touch.
//
// Key names (Input::key, get_key):
//   letters "A".."Z"; digits "0".."9"; "F1".."F12";
//   "Left", "Right", "Up", "Down", "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Insert",
//   "Home", "End", "PageUp", "PageDown";
//   "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt";
//   "Keypad0".."Keypad9", "KeypadEnter", "KeypadPlus", "KeypadMinus";
//   "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket",
//   "RightBracket", "BackQuote";
//   any other key: SDL's key name without spaces (e.g. "AudioPlay").
// Game-controller events go to the Gamepads module (gamepads.hpp), which names the pads' buttons and axes.
// Typed text goes to Input::input_string(); Backspace adds "\b" and Return "\n" (also on key repeat).
#include <string>

union SDL_Event;

namespace sy {
class App;
// True when the event was input and has been taken.
bool feed_sdl_event(App& app, const SDL_Event& event);
// The key name of an SDL key code, "" for none.
std::string sdl_key_name(int keycode);
}  // namespace sy
