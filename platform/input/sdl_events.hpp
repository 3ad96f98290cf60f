#pragma once
// Turns SDL events into the App's input (touch, mouse as the first touch, keys, text). The window's event
// pump calls it for every event it does not handle itself.
union SDL_Event;

namespace sy {
class App;
// True when the event was input and has been taken.
bool feed_sdl_event(App& app, const SDL_Event& event);
}  // namespace sy
