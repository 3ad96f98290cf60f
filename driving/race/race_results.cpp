/*
 * Runs the results table from Show to its callback. Show starts the Showing routine, which refills
 * the rows from the RankManager every quarter second and then calls Continue. The button may call
 * Continue sooner; either way the table is hidden before the callback runs.
 */
#include "driving/race/race_results.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// Searches depth first below `root`, never matching `root` itself, and returns the first object
// with that name.
GameObject* below(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& c : root->children()) {
        if (c->name == name) return c.get();
        if (GameObject* g = below(c.get(), name)) return g;
    }
    return nullptr;
}

void set_text(GameObject* row, const char* child, const std::string& value, const Color* colour = nullptr) {
    GameObject* g = below(row, child);
    Text* t = g ? g->get_component<Text>() : nullptr;
    if (!t) return;
    t->set_text(value);
    if (colour) t->color = *colour;
}
}  // namespace

std::string RaceResults::TimeText(double seconds) {
    // The negated test also catches NaN, besides the -1 that Fill passes for a racer still
    // driving.
    if (!(seconds >= 0.0)) return "--";
    // Rounding once to whole hundredths lets the parts carry together: 65.32 gives 6532 and "01 :
    // 05.32", while 59.999 gives 6000 and "01 : 00.00".
    const long hundredths = std::lround(seconds * 100.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld : %02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return buf;
}

void RaceResults::Show(std::function<void()> done) {
    done_ = std::move(done);
    showing_ = true;
    game_object().set_active(true);
    // A routine left from an earlier Show would otherwise close this showing too soon.
    stop_all_routines();
    start_routine(Showing());
}

Routine RaceResults::Showing() {
    // The table fills in as the others come home; it goes by itself after a while.
    for (float t = 0.0f; t < showSeconds; t += 0.25f) {
        Fill();
        co_await wait_seconds(0.25f);
    }
    Continue();
}

void RaceResults::Fill() {
    RankManager* ranks = RankManager::Instance();
    std::vector<VehicleStats*> racers = ranks ? ranks->GetRacerVehicles() : std::vector<VehicleStats*>{};
    if (ranks) ranks->UpdateRanks();  // the places as they stand now, not a tenth of a second ago
    std::stable_sort(racers.begin(), racers.end(), [](const VehicleStats* a, const VehicleStats* b) { return a->rank < b->rank; });
    GameObject* player = app().find_with_tag("Player");
    for (const VehicleStats* s : racers) {
        GameObject* row = below(&game_object(), "ResultRow_" + std::to_string(s->rank));
        if (!row) continue;  // more racers than rows: the places past the table are left out
        const bool mine = player && &s->game_object() == player;
        if (auto* back = row->get_component<Image>()) back->color = mine ? playerRowColour : rowColour;
        set_text(row, "PositionText", std::to_string(s->rank));
        const Color dark{0.08f, 0.15f, 0.25f, 1.0f};
        set_text(row, "NameText", s->racerName, mine ? &dark : &s->colour);
        set_text(row, "TimeText", TimeText(s->IsRaceCompleted() ? s->RaceTime() : -1.0));
        if (GameObject* swatch = below(row, "Swatch"))
            if (auto* img = swatch->get_component<Image>()) img->color = s->colour;
    }
}

void RaceResults::Continue() {
    // The timer and the button both end here; the flag lets only the first through, so the
    // callback runs once per Show.
    if (!showing_) return;
    showing_ = false;
    stop_all_routines();
    game_object().set_active(false);
    // Moved out first, so a callback that calls Show again does not replace the function while it
    // runs.
    if (auto done = std::move(done_)) done();
}

}  // namespace sy
