#pragma once
// What an X11 window really shows, read from the X server (not from GL's buffers).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sy::test {

// RGBA rows from the bottom, as glReadPixels gives them, alpha 255; empty when the window is not an X11
// window, when another window lies over it, or when the server cannot give its pixels.
std::vector<std::uint8_t> shown_window_pixels(SDL_Window* window);

}  // namespace sy::test
