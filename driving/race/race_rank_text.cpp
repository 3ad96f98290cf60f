/*
 * Rewrites the Text on its own object on each update from the player's VehicleStats and the
 * RankManager's racer count. With no manager, no stats or no rank above 0, the line is blank.
 */
#include "driving/race/race_rank_text.hpp"

#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void RaceRankText::update() {
    auto* text = game_object().get_component<Text>();
    RankManager* ranks = RankManager::Instance();
    if (!text) return;
    GameObject* player = player_.get();
    if (!player || !player->active_in_hierarchy()) {
        player = app().find_with_tag("Player");
        player_ = Handle<GameObject>(player);
    }
    VehicleStats* me = player ? player->get_component<VehicleStats>() : nullptr;
    if (!ranks || !me || me->rank <= 0) {
        text->set_text("");
        return;
    }
    // Rank 2 of 4 on lap 1 of 3 gives "POS 2/4  LAP 1/3"; without laps the second part is left
    // out.
    std::string shown = "POS " + std::to_string(me->rank) + "/" + std::to_string(ranks->TotalRacers());
    if (me->RaceLaps() > 0) shown += "  LAP " + std::to_string(me->Lap()) + "/" + std::to_string(me->RaceLaps());
    text->set_text(shown);
}

}  // namespace sy
