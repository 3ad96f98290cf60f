#pragma once
// Track objects react to the player's car only: a body counts when the topmost object of its hierarchy
// carries the player's tag.
#include <string_view>

#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

inline GameObject& body_root(Collider3D& other) { return *other.game_object().root(); }

inline bool is_player_body(Collider3D& other, std::string_view tag = "Player") { return body_root(other).compare_tag(tag); }

}  // namespace sy
