/*
 * Turns the coin by elapsed time and, on the player's entry, counts one item and deactivates the
 * object. The active test keeps a second collider of the same car from counting it again.
 */
#include "driving/track/coin_collecter.hpp"

#include "core/royal_collecting_controller.hpp"
#include "driving/car/player_body.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void CoinCollecter::update() { game_object().rotate({0.0f, spinSpeed * app().time().delta_time, 0.0f}); }

void CoinCollecter::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, "Player") || !game_object().active_self()) return;
    if (RoyalCollectingController* c = RoyalCollectingController::_instance()) c->CollectItem(1);
    game_object().set_active(false);
}

}  // namespace sy
