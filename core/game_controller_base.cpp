/*
 * Keeps the rewarded vehicle's index and granted flag in one App-wide record; the accessors return
 * references, so callers write through them.
 */
#include "core/game_controller_base.hpp"

#include "platform/scene/app.hpp"

namespace sy {

namespace {
struct RewardedVehicle {
    int index = 0;
    bool granted = false;
};
}  // namespace

int& GameControllerBase::rewaredPlayer() { return App::current().state<RewardedVehicle>().index; }
bool& GameControllerBase::isRewardedPlayer() { return App::current().state<RewardedVehicle>().granted; }

}  // namespace sy
