#pragma once
// The windowed build's presentation: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0
// when the desktop profile is not available), vsync, the event pump, and screenshots of presented frames.
// Destroy the App before the presentation: the renderer frees its GL objects while the context lives.
#include <memory>

#include "platform/runner.hpp"

namespace sy {

std::unique_ptr<Presentation> make_sdl_presentation();

}  // namespace sy
