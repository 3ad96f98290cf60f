/*
 * Hands over the whole game object, so its other components persist too.
 */
#include "core/dont_destroy_on_load.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void DontDestroyOnLoad::start() { app().dont_destroy_on_load(&game_object()); }

}  // namespace sy
