#pragma once
// Behaviours of game modules the core does not include (the ad mediation manager) are reached by their
// type name and called through their named operations.
#include <string>

#include "platform/scene/app.hpp"

namespace sy {

// The first live behaviour of the named type in the scene (active or not), or nullptr.
inline Behaviour* find_behaviour_by_type_name(App& app, const std::string& type_name) {
    Behaviour* found = nullptr;
    app.for_each_object([&](GameObject& g) {
        if (found || g.destroy_pending()) return;
        for (const auto& c : g.components())
            if (!c->destroyed() && c->type_info() && c->type_info()->name == type_name) {
                found = c.get();
                return;
            }
    });
    return found;
}

}  // namespace sy
