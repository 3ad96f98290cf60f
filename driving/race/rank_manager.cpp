/*
 * Orders the racers and writes each one's rank into its VehicleStats. awake claims the App's
 * single slot, or destroys the object outside GameMode::Hard; start then runs StartRanking, which
 * gathers the racers and sets UpdateRanks repeating. Other code reaches the result through
 * Instance.
 */
#include "driving/race/rank_manager.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {
struct RankManagerInstance {
    Handle<RankManager> live;
};
}  // namespace

void RankManager::describe(Describe<RankManager>& d) {
    d.field("temp", &RankManager::temp).op("UpdateRanks", &RankManager::UpdateRanks).op("StopUpdatingRanks", &RankManager::StopUpdatingRanks);
}

RankManager* RankManager::Instance() {
    App* app = App::current_or_null();
    if (!app) return nullptr;
    RankManager* r = app->state<RankManagerInstance>().live.get();
    // A manager awaiting destruction counts as none, which also lets awake put a new one in its
    // slot.
    return r && !r->game_object().destroy_pending() ? r : nullptr;
}

void RankManager::awake() {
    if (GameManager::Instance().currentGameMode != GameMode::Hard) {
        app().destroy(&game_object());
        return;
    }
    auto& slot = app().state<RankManagerInstance>().live;
    if (!Instance()) slot = Handle<RankManager>(this);
}

void RankManager::on_destroy() {
    auto& slot = app().state<RankManagerInstance>().live;
    // Only the holder empties the slot, so the end of a surplus manager leaves the live one in
    // place.
    if (slot.get() == this) slot.reset();
}

void RankManager::start() {
    // An object that awake has marked for destruction must not begin ranking.
    if (game_object().destroy_pending()) return;
    start_routine(StartRanking());
}

Routine RankManager::StartRanking() {
    co_await wait_seconds(0.1f);
    racers.clear();
    distances_.clear();
    for (VehicleStats* s : app().find_objects_of_type<VehicleStats>()) {
        racers.emplace_back(s);
        distances_.emplace_back(Handle<VehicleStats>(s), s->GetDistanceFromLastPoint());
    }
    invoke_repeating("UpdateRanks", 1.0f, 0.1f);
}

void RankManager::UpdateRanks() {
    // Racers that appear after the start (a car spawned once the level's set-up has run) join the race
    // at the end of the scene order, instead of never being ranked.
    for (VehicleStats* s : app().find_objects_of_type<VehicleStats>())
        if (std::none_of(racers.begin(), racers.end(), [s](const Handle<VehicleStats>& h) { return h.get() == s; })) racers.emplace_back(s);
    distances_.clear();
    for (const auto& r : racers)
        if (VehicleStats* s = r.get()) distances_.emplace_back(r, s->GetDistanceFromLastPoint());  // a removed car drops out
    // Sorts a copy, because GetRacerVehicles relies on distances_ staying in the racers' order.
    std::vector<std::pair<Handle<VehicleStats>, float>> sorted = distances_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const VehicleStats* x = a.first.get();
        const VehicleStats* y = b.first.get();
        const bool xf = x && x->IsRaceCompleted(), yf = y && y->IsRaceCompleted();
        // Finished racers go ahead of all others, whatever the distances. If A finished at 60 s
        // and B at 58 s, while C has 40 left and D 90, the order is B, A, C, D. Ties keep the
        // racers' order.
        if (xf != yf) return xf;
        if (xf) return x->FinishedAt() < y->FinishedAt();
        return a.second < b.second;
    });
    temp.clear();
    for (size_t k = 0; k < sorted.size(); ++k) {
        temp.push_back(sorted[k].second);
        if (VehicleStats* s = sorted[k].first.get()) s->rank = static_cast<int>(k) + 1;
    }
}

void RankManager::StopUpdatingRanks() {
    if (is_invoking("UpdateRanks")) cancel_invoke("UpdateRanks");
}

std::vector<VehicleStats*> RankManager::GetRacerVehicles() const {
    std::vector<VehicleStats*> out;
    // A car may have gone since the last update, so the list can be shorter than TotalRacers says.
    for (const auto& [h, d] : distances_)
        if (VehicleStats* s = h.get()) out.push_back(s);
    return out;
}

}  // namespace sy
