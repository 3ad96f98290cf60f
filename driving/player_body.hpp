#pragma once
// Track triggers react only to the player's car: a touching collider counts when the topmost object of its
// hierarchy carries the player tag.
#include <string_view>

#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

inline bool is_player_body(const Collider3D& other, std::string_view tag) {
    GameObject* root = other.game_object().root();
    return root && root->compare_tag(tag);
}

}  // namespace sy
