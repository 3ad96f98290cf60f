/*
 * Fills the opponent panel and hands the race over to the countdown. ShowRacers waits for the
 * cars, stores their handles and writes portraits and names; Present stores the callback that Next
 * later passes on. Next hides the panel, and the countdown's end gives the player control.
 */
#include "driving/race/opponent_selection.hpp"

#include "core/save_data.hpp"
#include "driving/level/race_start_count_down.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

void OpponentSelection::describe(Describe<OpponentSelection>& d) {
    d.field("raceStartCountDown", &OpponentSelection::raceStartCountDown)
        .field("playerAvaters", &OpponentSelection::playerAvaters)
        .field("playerAvatarUi", &OpponentSelection::playerAvatarUi)
        .field("opponentAvatarUi", &OpponentSelection::opponentAvatarUi)
        .field("playerNameUi", &OpponentSelection::playerNameUi)
        .field("opponentNameUi", &OpponentSelection::opponentNameUi)
        .field("nextBtn", &OpponentSelection::nextBtn)
        .op("Next", &OpponentSelection::Next)
        .op("Back", &OpponentSelection::Back);
}

void OpponentSelection::start() { start_routine(ShowRacers()); }

Routine OpponentSelection::ShowRacers() {
    // Next copies `player` into the countdown's callback, so the button stays locked until that
    // handle is set. Pressed earlier, it would start a countdown that lets no car drive.
    if (Button* b = nextBtn.get()) b->set_interactable(false);
    co_await wait_seconds(0.1f);
    // The cars may come a little later than the panel (a level that spawns them once it is built).
    co_await wait_until([this] { return VehicleSettings::of(app()).active_player.get() && app().find_object_of_type<AIDriver>(); });
    player = VehicleSettings::of(app()).active_player;
    AIDriver* ai = app().find_object_of_type<AIDriver>();
    // The wait only ensures that an AIDriver exists; if its object has no VehicleController, the
    // opponent stays empty and its name and picture are blank.
    opponent = Handle<VehicleController>(ai ? ai->game_object().get_component<VehicleController>() : nullptr);
    const SaveData& save = SaveData::Instance();
    VehicleStats* me = player ? player->game_object().get_component<VehicleStats>() : nullptr;
    VehicleStats* them = opponent ? opponent->game_object().get_component<VehicleStats>() : nullptr;
    // An avatar index past the pictures (an old save, a shorter list) shows none rather than reading past it.
    const int index = save.playerAvatarIndex;
    const std::string avatar = index >= 0 && index < static_cast<int>(playerAvaters.size()) ? playerAvaters[static_cast<size_t>(index)] : "";
    if (me) me->avatar = avatar;
    if (Image* i = playerAvatarUi.get()) i->sprite = avatar;
    // A save name "Ace" with the racer name "Jack" reads "Ace (Jack)".
    if (Text* t = playerNameUi.get()) t->set_text(save.playerName + " (" + (me ? me->racerName : std::string()) + ")");
    if (Image* i = opponentAvatarUi.get()) i->sprite = them ? them->avatar : "";
    if (Text* t = opponentNameUi.get()) t->set_text(them ? them->racerName : "");
    if (Button* b = nextBtn.get()) b->set_interactable(true);
}

void OpponentSelection::Present(std::function<void()> onCountDownComplete) {
    on_count_down_complete_ = std::move(onCountDownComplete);
    game_object().set_active(true);
}

void OpponentSelection::Next() {
    game_object().set_active(false);
    RaceStartCountDown* countdown = raceStartCountDown.get();
    if (!countdown) {
        app().log().warning("OpponentSelection: no race countdown to start");
        return;
    }
    // The callback runs after the panel is hidden, so it captures copies rather than `this`. The
    // car goes in as a handle, checked again at the end in case it has gone by then.
    Handle<VehicleController> car = player;
    std::function<void()> done = on_count_down_complete_;
    countdown->StartCountDown([car, done] {
        // Control comes first, so `done` already finds the car drivable.
        if (VehicleController* v = car.get()) v->SetCanControl(true);
        if (done) done();
    });
}

void OpponentSelection::Back() {
    if (GameObject* gc = app().find_with_tag("GameController")) gc->send_message("MainMenu");
}

}  // namespace sy
