/*
 * Runs the garage: it shows one vehicle at a time with its ratings, lock and price, sells vehicles
 * for coins and carries the chosen car into the next scene. start() fills Players if needed and
 * launches a coroutine that loads the save, copies the stored locks into Players and draws the
 * first view behind the loading screen. After that, browsing and buying change the state and call
 * UpdateUI, which redraws from Players[current]. Locks exist both in Players and in SaveData,
 * matched by position. Play and OpenTrackBuilder pass refuse_locked and the loading_ gate before
 * LoadScene takes over.
 */
#include "menus/vela_player_selection.hpp"

#include <algorithm>
#include <cmath>

#include "ads/analytics_logger.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/game_controller_base.hpp"
#include "core/game_manager.hpp"
#include "core/helper.hpp"
#include "core/level_load_failed.hpp"
#include "core/save_data.hpp"
#include "core/vehicle_catalog.hpp"
#include "core/vehicle_model.hpp"
#include "core/vela_save_load.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace sy {

namespace {

// Takes null, so that the result of a handle's get() can be passed straight in.
void show_object(GameObject* g, bool on) {
    if (g) g->set_active(on);
}

// A button shown or hidden with the pulse animator it may carry.
void show_button(const Handle<Button>& b, bool on) {
    if (Button* btn = b.get()) {
        btn->game_object().set_active(on);
        if (auto* anim = btn->game_object().get_component<Animator>()) anim->set_enabled(on);
    }
}

// Searches depth first, the object itself before its children, and returns null when there is no
// text at all. The price tag's label is found this way, so the first text below the tag must be
// the one for the price.
Text* first_text_below(GameObject& g) {
    if (Text* t = g.get_component<Text>()) return t;
    for (const auto& c : g.children())
        if (Text* t = first_text_below(*c)) return t;
    return nullptr;
}

}  // namespace

// Speed is kept on a scale up to 500, Handling and Acceleration up to 360. UpdateUI divides by the
// same figures to fill the bars, so records entered by hand have to use these scales too.
void PlayerAttributes::describe(Describer<PlayerAttributes, PlayerAttributes>& d) {
    d.field("Name", &PlayerAttributes::Name)
        .field("Info", &PlayerAttributes::Info)
        .field("PlayerObject", &PlayerAttributes::PlayerObject)
        .field("Speed", &PlayerAttributes::Speed)
        .field("Handling", &PlayerAttributes::Handling)
        .field("Acceleration", &PlayerAttributes::Acceleration)
        .field("starsNbr", &PlayerAttributes::starsNbr)
        .field("Locked", &PlayerAttributes::Locked)
        .field("cashPrice", &PlayerAttributes::cashPrice)
        .field("LevelRequired", &PlayerAttributes::LevelRequired);
}

// The garage checks each widget for null before it touches it, so a layout without, say, a price
// tag still shows the rest.
void Selection_Elements::describe(Describer<Selection_Elements, Selection_Elements>& d) {
    d.field("LoadingScreen", &Selection_Elements::LoadingScreen)
        .field("FillBar", &Selection_Elements::FillBar)
        .field("lockedIndicator", &Selection_Elements::lockedIndicator)
        .field("availableCashText", &Selection_Elements::availableCashText)
        .field("priceTag", &Selection_Elements::priceTag)
        .field("nameText", &Selection_Elements::nameText)
        .field("Speed_Bar", &Selection_Elements::Speed_Bar)
        .field("Handling_Bar", &Selection_Elements::Handling_Bar)
        .field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
        .field("InfoText", &Selection_Elements::InfoText)
        .field("stars", &Selection_Elements::stars)
        .field("PlayLevelsBtn", &Selection_Elements::PlayLevelsBtn)
        .field("NextBtn", &Selection_Elements::NextBtn)
        .field("PrevBtn", &Selection_Elements::PrevBtn)
        .field("buyBtn", &Selection_Elements::buyBtn)
        .field("customizeBtn", &Selection_Elements::customizeBtn);
}

// Players can be filled through this binding or from the catalogue; start() turns to the catalogue
// only when the list is empty.
void Vela_PlayerSelection::describe(Describe<Vela_PlayerSelection>& d) {
    d.field("PreviousScene", &Vela_PlayerSelection::PreviousScene)
        .field("NextScene", &Vela_PlayerSelection::NextScene)
        .field("bgMusic", &Vela_PlayerSelection::bgMusic)
        .field("Selection_UI", &Vela_PlayerSelection::Selection_UI)
        .field("Players", &Vela_PlayerSelection::Players)
        .field("vehicleDropPosition", &Vela_PlayerSelection::vehicleDropPosition)
        .field("onSelectionChanged", &Vela_PlayerSelection::onSelectionChanged)
        .field("useVehicleCatalog", &Vela_PlayerSelection::useVehicleCatalog)
        .field("messageText", &Vela_PlayerSelection::messageText)
        .field("rateUsUrl", &Vela_PlayerSelection::rateUsUrl)
        .op("Previous", &Vela_PlayerSelection::Previous)
        .op("Next", &Vela_PlayerSelection::Next)
        .op("Play", &Vela_PlayerSelection::Play)
        .op("BuyCurrentPlayerWithCashPrice", &Vela_PlayerSelection::BuyCurrentPlayerWithCashPrice)
        .op("SelectCareerMode", &Vela_PlayerSelection::SelectCareerMode)
        .op("SelectGtStuntsMode", &Vela_PlayerSelection::SelectGtStuntsMode)
        .op("SelectchallengeMode", &Vela_PlayerSelection::SelectchallengeMode)
        .op("SelectHardMode", &Vela_PlayerSelection::SelectHardMode)
        .op("SelectParkingMode", &Vela_PlayerSelection::SelectParkingMode)
        .op("SelectTimeTrialMode", &Vela_PlayerSelection::SelectTimeTrialMode)
        .op("SelectFreeMode", &Vela_PlayerSelection::SelectFreeMode)
        .op("OpenTrackBuilder", &Vela_PlayerSelection::OpenTrackBuilder)
        .op("BackBtn", &Vela_PlayerSelection::BackBtn)
        .op("RateUs", &Vela_PlayerSelection::RateUs)
        .op("OpenUrl", &Vela_PlayerSelection::OpenUrl)
        .op("UpdateCoins", &Vela_PlayerSelection::UpdateCoins);
}

// Keeps the catalogue's order, and the position in Players is what CurrentPlayer and the saved
// locks go by. Reordering the catalogue would therefore attach existing locks to other cars.
void Vela_PlayerSelection::fill_from_catalog() {
    const VehicleCatalog& catalog = VehicleCatalog::shipped(app());
    GameObject* stand = vehicleDropPosition.get();
    for (int i = 0; i < catalog.player_vehicle_count(); ++i) {
        const VehicleSpec& v = catalog.at(i);
        const VehicleRatings r = v.ratings();
        PlayerAttributes p;
        p.Name = v.name;
        // UpdateUI shows this text only for a car locked by career level, so the "level 0" wording
        // a car without such a condition gets here is not displayed.
        p.Info = "Reach career level " + std::to_string(v.unlockLevel) + "\nto unlock " + v.name;
        // A speed rating of 0.8 is stored as 400, and UpdateUI's division by 500 gives the bar 0.8
        // again.
        p.Speed = static_cast<int>(std::lround(r.speed * 500.0f));
        p.Handling = static_cast<int>(std::lround(r.handling * 360.0f));
        p.Acceleration = static_cast<int>(std::lround(r.acceleration * 360.0f));
        // The average rating on a scale of five, with at least one star: 0.9, 0.8 and 0.7 average
        // 0.8 and give 4 stars, while three ratings of 0.05 round to 0 and are raised to 1.
        p.starsNbr = std::clamp(static_cast<int>(std::lround((r.speed + r.acceleration + r.handling) / 3.0f * 5.0f)), 1, 5);
        // Only a starting value: a car with neither price nor level is open from the outset. The
        // saved locks may replace it, and for level cars UpdateUI works it out again.
        p.Locked = v.price > 0 || v.unlockLevel > 0;
        p.cashPrice = v.price;
        p.LevelRequired = v.unlockLevel;
        // Without a stand no model is built; PlayerObject stays empty and UpdateUI passes over it.
        if (stand) {
            GameObject* holder = app().create_object("Vehicle " + std::to_string(i), stand);
            build_vehicle_model(app(), *holder, v);
            // Hidden until UpdateUI switches on the one for the current car.
            holder->set_active(false);
            p.PlayerObject = holder;
        }
        Players.push_back(std::move(p));
    }
}

void Vela_PlayerSelection::start() {
    // Has to be done before the coroutine runs, which compares the number of Players with the
    // saved list.
    if (useVehicleCatalog && Players.empty()) fill_from_catalog();
    // The car choice is reached from the driving modes; reached any other way (the track builder's way back
    // after it was opened from the command line, or a puzzle game's mode still set) it starts in career mode,
    // as a new game does, so that PLAY always leads somewhere.
    GameMode& mode = GameManager::Instance().currentGameMode;
    // The variable is a reference into the GameManager, so this changes the session's mode itself.
    // These three have no case in Play's switch, which would refuse them as invalid.
    if (mode == GameMode::DrawLine || mode == GameMode::ClearLot || mode == GameMode::ParkingJam) mode = GameMode::MegaRamp;
    start_routine(StartSequence());
}

Routine Vela_PlayerSelection::StartSequence() {
    app().time().time_scale = 1.0f;
    // The loading view, with its bar full, covers the garage until the locks are known and the
    // first car is drawn.
    if (GameObject* l = Selection_UI.LoadingScreen.get()) l->set_active(true);
    if (Image* bar = Selection_UI.FillBar.get()) bar->set_fill_amount(1.0f);
    co_await wait_seconds(0.1);
    Vela_AdsManager::ShowInterstitial(PlaceholderName::PlayerSelection);
    co_await wait_seconds(0.2);
    AudioListener::set_pause(false);
    Prefs& prefs = app().prefs();
    if (prefs.has_key("MASTER_VOLUME")) AudioListener::set_volume(prefs.get_float("MASTER_VOLUME"));
    if (prefs.has_key("BG_VOLUME"))
        if (GameObject* m = bgMusic.get())
            if (auto* src = m->get_component<AudioSource>()) src->volume = prefs.get_float("BG_VOLUME");
    // Skipped when the hub has already loaded the save, so that progress held in memory is not
    // read over.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    co_await wait_seconds(0.1);
    DataBaseInstance = &SaveData::Instance();
    co_await wait_seconds(0.2);
    // Locks are matched by position, not by name, and saved entries beyond the end of Players are
    // ignored.
    const auto& saved = DataBaseInstance->players;
    if (saved.size() >= Players.size()) {
        for (size_t i = 0; i < Players.size(); ++i) Players[i].Locked = saved[i].Locked;
    } else {
        LocalSavePlayersData();
        Vela_SaveLoad::SaveProgress();
    }
    // Drawn before listeners hear of the selection, because UpdateUI also brings the index into
    // range and refreshes the car's lock.
    UpdateUI();
    onSelectionChanged.invoke();
    co_await wait_realtime(0.1);
    if (Image* bar = Selection_UI.FillBar.get()) bar->set_fill_amount(0.0f);
    if (GameObject* l = Selection_UI.LoadingScreen.get()) l->set_active(false);
    AnalyticsLogger::Event("player_selection_started", "player_selection_started", "started");
}

// Rebuilds the whole list from Players, so that both have the same length and order. It changes
// only the SaveData in memory; a SaveProgress call has to follow to store it.
void Vela_PlayerSelection::LocalSavePlayersData() {
    std::vector<PlayerSaveableAttributes> list;
    list.reserve(Players.size());
    for (const auto& p : Players) list.push_back({p.Name, p.Locked});
    SaveData::Instance().players = std::move(list);
}

// Stops at the first car instead of wrapping round. The session's index is written before the
// listeners are called, so they can read the new choice from it.
void Vela_PlayerSelection::Previous() {
    if (current <= 0) return;
    current -= 1;
    GameManager::Instance().CurrentPlayer = current;
    UpdateUI();
    onSelectionChanged.invoke();
}

void Vela_PlayerSelection::Next() {
    // Written as current + 1 so that an empty list stops here too; with five cars, index 4 is the
    // last.
    if (current + 1 >= static_cast<int>(Players.size())) return;
    current += 1;
    GameManager::Instance().CurrentPlayer = current;
    UpdateUI();
    onSelectionChanged.invoke();
}

// More than a redraw: for cars tied to a career level it also updates Locked, which refuse_locked
// and the purchase read later. It therefore has to run after each change of current.
void Vela_PlayerSelection::UpdateUI() {
    if (Players.empty()) return;
    // Needs the empty check above, since clamp is undefined when the upper bound lies below the
    // lower one. With five cars, an index of 7 becomes 4.
    current = std::clamp(current, 0, static_cast<int>(Players.size()) - 1);
    PlayerAttributes& p = Players[static_cast<size_t>(current)];
    for (size_t i = 0; i < Players.size(); ++i) {
        GameObject* model = Players[i].PlayerObject.get();
        if (!model) continue;
        if (GameObject* stand = vehicleDropPosition.get())
            if (model->parent() != stand) {
                // Only models that hang elsewhere in the scene are moved; those built from the
                // catalogue are already children of the stand.
                model->set_position(stand->position());
                model->set_rotation(stand->rotation());
            }
        // The same pass switches the current model on and the others off, so two cars never share
        // the stand.
        model->set_active(static_cast<int>(i) == current);
    }
    if (Text* name = Selection_UI.nameText.get()) {
        name->set_text("");
        auto* typing = name->game_object().get_component<AudioSource>();
        if (typing) typing->play();
        // The callback runs half a second later, when the sound's object may be gone. A handle can
        // be asked again at that point, where a plain pointer would dangle; without a sound it is
        // simply empty.
        Handle<AudioSource> sound(typing);
        tween_text(*name, p.Name, 0.5f).on_complete([sound] {
            if (AudioSource* s = sound.get()) s->stop();
        });
    }
    if (Image* b = Selection_UI.Speed_Bar.get()) tween_fill(*b, static_cast<float>(p.Speed) / 500.0f, 0.5f);
    if (Image* b = Selection_UI.Handling_Bar.get()) tween_fill(*b, static_cast<float>(p.Handling) / 360.0f, 0.5f);
    if (Image* b = Selection_UI.Acceleration_Bar.get()) tween_fill(*b, static_cast<float>(p.Acceleration) / 360.0f, 0.5f);
    Text* info = Selection_UI.InfoText.get();
    if (info) {
        // Emptied on each redraw; only a car still locked by level puts text back, so an unlocked
        // car also clears the last one's hint or a toast.
        info->set_text("");
        // A toast may have faded the text out and switched it off.
        info->color.a = 1.0f;
        info->game_object().set_active(true);
    }
    Image* lock = Selection_UI.lockedIndicator.get();
    GameObject* price = Selection_UI.priceTag.get();
    // A level condition takes precedence over a price: a car with both is never put up for sale,
    // and BuyCurrentPlayerWithCashPrice refuses it as well.
    if (p.LevelRequired > 0) {
        // Worked out from career progress each time the car is shown, whatever the save says. With
        // LevelRequired at 5, level 4 keeps it locked and level 5 opens it.
        p.Locked = SaveData::Instance().megarampModeLevel < p.LevelRequired;
        if (lock) lock->game_object().set_active(p.Locked);
        show_button(Selection_UI.PlayLevelsBtn, !p.Locked);
        // Career progress alone unlocks it; coins would buy nothing that lasts.
        show_button(Selection_UI.buyBtn, false);
        show_object(price, false);
        if (p.Locked && info) info->set_text(p.Info);
    } else {
        // Here Locked is taken as it stands, from the save or a purchase just made. Play and buy
        // exclude each other: one of the two buttons shows.
        if (lock) lock->game_object().set_active(p.Locked);
        show_button(Selection_UI.PlayLevelsBtn, !p.Locked);
        show_button(Selection_UI.buyBtn, p.Locked);
        show_object(price, p.Locked);
        if (p.Locked && price)
            if (Text* t = first_text_below(*price)) t->set_text(std::to_string(p.cashPrice));
    }
    // Three stars switch on the widgets 0 to 2 and switch off the others.
    for (size_t i = 0; i < Selection_UI.stars.size(); ++i) show_object(Selection_UI.stars[i].get(), static_cast<int>(i) < p.starsNbr);
    // The arrows vanish exactly where Previous and Next would do nothing; with a single car both
    // are hidden.
    show_button(Selection_UI.PrevBtn, current > 0);
    show_button(Selection_UI.NextBtn, current + 1 < static_cast<int>(Players.size()));
    UpdateCoins();
}

// Relies on UpdateUI having brought current into range. Only cars sold for coins get past the
// checks, and the lock is lifted only after the balance has been found sufficient.
void Vela_PlayerSelection::BuyCurrentPlayerWithCashPrice() {
    if (Players.empty()) return;
    PlayerAttributes& p = Players[static_cast<size_t>(current)];
    // A second tap after the purchase, or a vehicle that only career progress opens, costs nothing.
    if (!p.Locked || p.LevelRequired > 0) return;
    SaveData& r = SaveData::Instance();
    // Having exactly the price is enough: 1000 coins buy a car for 1000, 999 do not.
    if (r.Coins < p.cashPrice) {
        app().log().log("Not enough coins for " + p.Name + ": " + std::to_string(r.Coins) + " of " + std::to_string(p.cashPrice));
        if (Text* info = Selection_UI.InfoText.get())
            Helper::ShowMessage(*info, "You don't have enough coins yet!", Color(1.0f, 0.92f, 0.016f, 1.0f), 2.0f);
        return;
    }
    app().log().log("Current player index: " + std::to_string(current));
    r.Coins -= p.cashPrice;
    Vela_SaveLoad::SaveProgress();
    // Has to come before LocalSavePlayersData, which copies the locks out of Players; in the other
    // order the car would be saved as still locked.
    p.Locked = false;
    LocalSavePlayersData();
    Vela_SaveLoad::SaveProgress();
    // Swaps the buy button and price for the play button and shows the reduced balance.
    UpdateUI();
    // The index is part of the event's name, so buying the car at index 2 reports
    // "new_player_purchased_2".
    const std::string event = "new_player_purchased_" + std::to_string(current);
    AnalyticsLogger::Event(event, event, std::to_string(current));
}

// True means that the caller must stop, and that the player has already been told why if there is
// a text for it. An empty list refuses nothing. The answer rests on the lock UpdateUI last set for
// the current car.
bool Vela_PlayerSelection::refuse_locked() {
    if (Players.empty()) return false;
    const PlayerAttributes& p = Players[static_cast<size_t>(current)];
    // A test drive won by a reward video drives the lent car, whatever stands here.
    if (!p.Locked || GameControllerBase::isRewardedPlayer()) return false;
    app().log().log("Vehicle " + p.Name + " is locked; its play and mode buttons do nothing");
    const std::string why = p.LevelRequired > 0 ? "Reach career level " + std::to_string(p.LevelRequired) + " to drive this car!"
                                                : "Buy this car first, or pick an unlocked one!";
    if (Text* t = messageText.get()) Helper::ShowMessage(*t, why, Color(1.0f, 0.87f, 0.25f, 1.0f), 2.0f);
    return true;
}

void Vela_PlayerSelection::Play() {
    if (refuse_locked()) return;
    const GameMode mode = GameManager::Instance().currentGameMode;
    // Scene stays empty for every mode but FREE, which goes straight to "GamePlay"; the others get
    // the configured NextScene after the switch.
    std::string scene, event, value;
    switch (mode) {
        case GameMode::FREE: scene = "GamePlay"; event = "free_gamemode_selected"; value = "free"; break;
        case GameMode::MegaRamp: event = "career_gamemode_selected"; value = "career"; break;
        case GameMode::GT_STUNTS: event = "gt_stunts_gamemode_selected"; value = "gt_stunts"; break;
        case GameMode::Challege: event = "challege_gamemode_selected"; value = "challege"; break;
        case GameMode::TIME_TRIAL: event = "time_trial_gamemode_selected"; value = "timetrial"; break;
        case GameMode::Hard: event = "hard_gamemode_selected"; value = "hard"; break;
        case GameMode::Parking: event = "parking_gamemode_selected"; value = "parking"; break;
        // Leaves before anything is loaded or the chosen car is written to the session.
        default: app().log().error("Invalid Game Mode Selected"); return;
    }
    if (scene.empty()) scene = scene_name(NextScene);
    if (!app().scenes().exists(scene)) {
        app().log().warning("Scene \"" + scene + "\" is not in this build yet");
        if (Text* t = messageText.get()) Helper::ShowMessage(*t, "Coming soon!", Color(1.0f, 0.87f, 0.25f, 1.0f), 1.5f);
    } else if (!loading_) {
        // Set before the coroutine starts, so that a second tap during its first pause cannot
        // begin another load.
        loading_ = true;
        start_routine(LoadScene(scene));
        AnalyticsLogger::Event(event, event, value);
    }
    // Still in time for the next scene, because LoadScene pauses before it asks for the load.
    GameManager::Instance().CurrentPlayer = current;
}

// Shared by Play and OpenTrackBuilder, which both raise loading_ first. The name is a copy, since
// the caller's string is gone by the time the coroutine resumes.
Routine Vela_PlayerSelection::LoadScene(std::string name) {
    AnalyticsLogger::Event("player_selection_ended", "player_selection_ended", "ended");
    if (GameObject* l = Selection_UI.LoadingScreen.get()) l->set_active(true);
    Vela_AdsManager::HideBanner();
    co_await wait_realtime(0.2);
    async = app().scenes().load_async(name);
    while (async && !async->is_done && !async->failed) {
        // From 0.9 on the bar is drawn full, although the loop goes on until the load is done or
        // has failed: 0.45 shows as 0.45, 0.9 as 1.
        if (Image* bar = Selection_UI.FillBar.get()) bar->set_fill_amount(async->progress >= 0.9f ? 1.0f : async->progress);
        co_await next_frame();
    }
    // A scene file that cannot be built leaves the player in the garage, told so, not on the loading view.
    if (LevelLoadFailed::ShowIfFailed(app(), async.get())) {
        if (GameObject* l = Selection_UI.LoadingScreen.get()) l->set_active(false);
        // Without this, PLAY and the track builder would stay dead after a failed load.
        loading_ = false;
        Vela_AdsManager::ShowBanner();
    }
}

// These setters only note the mode, even with a locked car on the stand; Play makes that check
// before it loads anything.
void Vela_PlayerSelection::SelectCareerMode() { GameManager::Instance().currentGameMode = GameMode::MegaRamp; }
void Vela_PlayerSelection::SelectGtStuntsMode() { GameManager::Instance().currentGameMode = GameMode::GT_STUNTS; }
void Vela_PlayerSelection::SelectchallengeMode() { GameManager::Instance().currentGameMode = GameMode::Challege; }
void Vela_PlayerSelection::SelectHardMode() { GameManager::Instance().currentGameMode = GameMode::Hard; }
void Vela_PlayerSelection::SelectParkingMode() { GameManager::Instance().currentGameMode = GameMode::Parking; }
void Vela_PlayerSelection::SelectTimeTrialMode() {
    // Checked here already, so that a locked car leaves the mode as it was.
    if (refuse_locked()) return;
    GameManager::Instance().currentGameMode = GameMode::TIME_TRIAL;
}

// The track builder drives the player's own tracks with the car on the stand, so a locked car is refused as
// PLAY refuses it.
void Vela_PlayerSelection::OpenTrackBuilder() {
    // The lock is asked first, so its message appears even while a load is running. The game mode
    // is left alone.
    if (refuse_locked() || loading_) return;
    GameManager::Instance().CurrentPlayer = current;
    loading_ = true;
    start_routine(LoadScene("TrackEditor"));
    AnalyticsLogger::Event("track_builder_selected", "track_builder_selected", "track_builder");
}

// Loads nothing itself: it prepares the session, and Play's FREE case then picks the scene. The
// vehicle and level settings are written too, so that values from an earlier mode do not carry
// over.
void Vela_PlayerSelection::SelectFreeMode() {
    if (refuse_locked()) return;
    GameManager& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::FREE;
    gm.randomizeVehicleInFreeMode = false;
    gm.CurrentLevel = 1;
}

// Loads directly, without the loading view or the loading_ gate that LoadScene works with.
void Vela_PlayerSelection::BackBtn() { app().scenes().load(scene_name(PreviousScene)); }
void Vela_PlayerSelection::RateUs() { app().device().open_url(rateUsUrl); }
void Vela_PlayerSelection::OpenUrl(const std::string& url) { app().device().open_url(url); }

// Reads the balance afresh on each call and is bound as an operation as well, so the label can be
// refreshed after coins change elsewhere.
void Vela_PlayerSelection::UpdateCoins() {
    if (Text* t = Selection_UI.availableCashText.get()) t->set_text(std::to_string(SaveData::Instance().Coins));
}

}  // namespace sy
