#include "platform/input/sdl_events.hpp"

#include <SDL.h>

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

bool feed_sdl_event(App& app, const SDL_Event& event) {
    (void)app;
    (void)event;
    return false;
}

}  // namespace sy
