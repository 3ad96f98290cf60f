/*
 * Loads the "Car2dGame" scene by name, testing the tag on the entering collider's own object, not
 * on its body.
 */
#include "drawline/check_dropping.hpp"

#include "platform/physics2d/collider2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

void check_Dropping::on_trigger_enter_2d(Collider2D& other) {
    if (other.game_object().compare_tag("Land")) app().scenes().load("Car2dGame");
}

}  // namespace sy
