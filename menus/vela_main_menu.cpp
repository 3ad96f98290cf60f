/*
 * Runs the hub: start() launches a coroutine that resets time and sound, loads the save if nothing
 * has yet, and fills in profile and coins. It hands the windows that open by themselves to a
 * second coroutine, so that the rest of the set-up does not wait for the player. A mode button
 * goes through selectMode, which writes the mode into the GameManager and passes the scene to
 * load; a third coroutine then polls the loading and brings the hub back if it fails. loading_ is
 * the gate these steps share, and the balance on screen is a copy of the one in SaveData.
 */
#include "menus/vela_main_menu.hpp"

#include <algorithm>
#include <charconv>

#include "ads/analytics_logger.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/helper.hpp"
#include "core/level_load_failed.hpp"
#include "core/save_data.hpp"
#include "core/screen_fader.hpp"
#include "core/vela_save_load.hpp"
#include "menus/menu_panel.hpp"
#include "menus/profile_text.hpp"
#include "menus/settings_window.hpp"
#include "menus/vela_daily_rewards.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {

// A handle without an object is skipped, so a scene may leave a panel unassigned.
void set_active(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->set_active(on);
}

// The mode button's number is the row's index in kModes, so inserting or reordering rows remaps
// the buttons: 3 picks ParkingJam, whose first scene is "DummyPortrait". The event text serves as
// the first two arguments of the analytics call, the value as the third.
struct ModeChoice {
    GameMode mode;
    const char* scene;
    const char* event;
    const char* value;
};

// Mode panel button number → mode, scene and analytics event.
constexpr ModeChoice kModes[] = {
    {GameMode::MegaRamp, "PlayerSelection", "megaramp_mode_selected", "career"},
    {GameMode::ClearLot, "ClearLot", "clearlot_mode_selected", "free"},
    {GameMode::DrawLine, "DrawLine", "drawline_mode_selected", "free"},
    {GameMode::ParkingJam, "DummyPortrait", "parkingjam_mode_selected", "free"},
    {GameMode::GT_STUNTS, "PlayerSelection", "gt_stunts_mode_selected", "gt_stunts"},
    {GameMode::Challege, "PlayerSelection", "challege_mode_selected", "challege"},
    {GameMode::Hard, "PlayerSelection", "hard_mode_selected", "hard"},
    {GameMode::Parking, "PlayerSelection", "parking_mode_selected", "parking"},
};

}  // namespace

void Vela_MainMenu::describe(Describe<Vela_MainMenu>& d) {
    d.field("NextScene", &Vela_MainMenu::NextScene)
        .field("bgMusic", &Vela_MainMenu::bgMusic)
        .field("avaterImages", &Vela_MainMenu::avaterImages)
        .field("selectedAvatarFrame", &Vela_MainMenu::selectedAvatarFrame)
        .field("playerName", &Vela_MainMenu::playerName)
        .field("availableCoins", &Vela_MainMenu::availableCoins)
        .field("welcomeRewardPanel", &Vela_MainMenu::welcomeRewardPanel)
        .field("profileSetAskPanel", &Vela_MainMenu::profileSetAskPanel)
        .field("HelpScreen", &Vela_MainMenu::HelpScreen)
        .field("ExitDialogue", &Vela_MainMenu::ExitDialogue)
        .field("loadingScreen", &Vela_MainMenu::loadingScreen)
        .field("loadingFillBar", &Vela_MainMenu::loadingFillBar)
        .field("modeSelectionpanel", &Vela_MainMenu::modeSelectionpanel)
        .field("messageText", &Vela_MainMenu::messageText)
        .field("dailyRewards", &Vela_MainMenu::dailyRewards)
        .field("appOpenWait", &Vela_MainMenu::appOpenWait)
        .field("rateUsUrl", &Vela_MainMenu::rateUsUrl)
        .field("moreFunUrl", &Vela_MainMenu::moreFunUrl)
        .op("PlayBtn", &Vela_MainMenu::PlayBtn)
        .op("selectMode", &Vela_MainMenu::selectMode)
        .op("load", &Vela_MainMenu::load)
        .op("WelComeReward", &Vela_MainMenu::WelComeReward)
        .op("UpdateCoins", &Vela_MainMenu::UpdateCoins)
        .op("CollectReward", &Vela_MainMenu::CollectReward)
        .op("UpdateProfile", &Vela_MainMenu::UpdateProfile)
        .op("ShowRateUs", &Vela_MainMenu::ShowRateUs)
        .op("MoreFunBtn", &Vela_MainMenu::MoreFunBtn)
        .op("openPrivacyPolicy", &Vela_MainMenu::openPrivacyPolicy)
        .op("Exit", &Vela_MainMenu::Exit)
        .op("ResetSaveData", &Vela_MainMenu::ResetSaveData);
}

void Vela_MainMenu::start() { start_routine(StartSequence()); }

Routine Vela_MainMenu::StartSequence() {
    if (ScreenFader* fader = ScreenFader::Instance()) fader->FadeOut(1.0f, {}, true);
    // Time scale and audio pause are held outside this object, so what an earlier scene set would
    // still apply here.
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
    // The flag belongs to the session, and the car choice checks it too: whichever scene runs
    // first loads the save, and a later return to the hub keeps the progress held in memory.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    set_active(HelpScreen, false);
    set_active(ExitDialogue, false);
    DataBaseInstance = &SaveData::Instance();
    co_await wait_realtime(0.1);

    UpdateProfile();
    UpdateCoins();
    Prefs& prefs = app().prefs();
    // The key's presence decides, not its value. It is stored before any window opens, so the gift
    // is offered on one start only, claimed or not.
    const bool first_time = !prefs.has_key("FIRST_TIME");
    if (first_time) {
        prefs.set_int("FIRST_TIME", 1);
        prefs.save();
    }
    start_routine(OpenStartWindows(first_time));
    if (prefs.has_key("MASTER_VOLUME")) AudioListener::set_volume(prefs.get_float("MASTER_VOLUME"));
    if (prefs.has_key("BG_VOLUME"))
        if (AudioSource* music = bgMusic.get()) music->volume = prefs.get_float("BG_VOLUME");
    SettingsWindow::ApplyStoredPlayerControls(app());
    AnalyticsLogger::Event("main_menu_started", "main_menu_started", "started");
    app().log().log("Main menu ready with " + std::to_string(SaveData::Instance().Coins) + " coins");
    Vela_AdsManager::ShowBanner();
}

// A panel switched on below a parent that is off does not count, since activity is asked for the
// whole hierarchy.
bool Vela_MainMenu::window_open() const {
    for (const MenuPanel* p : app().find_objects_of_type<MenuPanel>())
        if (p->game_object().active_in_hierarchy()) return true;
    return false;
}

// A first run goes gift, calendar, profile prompt; later runs try the calendar alone. Only the ad
// phase has a time limit: after it, a window left open holds back the ones behind it for as long
// as it stays.
Routine Vela_MainMenu::OpenStartWindows(bool first_time) {
    // The start-up's app-open ad comes first. If the player opens a window meanwhile, or it takes too long,
    // it is held back; one already on screen is waited out.
    const double until = app().time().unscaled_time + appOpenWait;
    // The manager is fetched again each round because it may be gone after a frame's wait. With
    // appOpenWait at 8, a start at second 3 gives up at second 11, unless the ad is already
    // showing.
    for (MyAdsManager* m = MyAdsManager::Instance(); m && m->IsAppOpenAdPending(); m = MyAdsManager::Instance()) {
        if (!m->IsAppOpenAdShowing() && (window_open() || app().time().unscaled_time >= until)) {
            m->HoldBackAppOpenAd();
            break;
        }
        co_await next_frame();
    }
    auto none_open = [this] { return !window_open(); };
    if (first_time) {
        if (window_open()) co_await wait_until(none_open);
        // Cleared before the panel shows, so that this showing can pay once.
        welcome_paid_ = false;
        set_active(welcomeRewardPanel, true);
    }
    // The calendar opens itself when a reward is due, and leads on to the claim's result and the extra day.
    if (Vela_DailyRewards* calendar = dailyRewards.get()) {
        if (window_open()) co_await wait_until(none_open);
        calendar->InitDailyRewards();
    }
    if (first_time) {
        if (window_open()) co_await wait_until(none_open);
        set_active(profileSetAskPanel, true);
    }
}

// Only opens the mode panel; the scene changes later, through selectMode.
void Vela_MainMenu::PlayBtn() {
    AnalyticsLogger::Event("main_menu_ended", "main_menu_ended", "ended");
    set_active(modeSelectionpanel, true);
}

// The mode is written after all the checks, so a refused tap leaves the session as it was. With
// eight rows, 0 to 7 are valid; -1 and 8 are logged and dropped.
void Vela_MainMenu::selectMode(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kModes))) {
        app().log().error("Invalid Game Mode Selected");
        return;
    }
    // A tap while a mode's scene loads is ignored whole: its mode must not replace the one being loaded.
    if (loading_) return;
    const ModeChoice& c = kModes[mode];
    if (!scene_available(c.scene)) return;
    // Parking Jam goes through the orientation switch, which needs its play scene too.
    if (c.mode == GameMode::ParkingJam && !scene_available("ParkingJam")) return;
    // Has to come before the load, because the next scene reads it: the car choice looks at the
    // mode in its start().
    GameManager::Instance().currentGameMode = c.mode;
    if (c.mode == GameMode::ParkingJam) GameManager::Instance().isPortrait = true;
    load(c.scene);
    AnalyticsLogger::Event(c.event, c.event, c.value);
}

// Not a silent query: a missing scene also logs a warning and shows the toast, so callers simply
// return on false.
bool Vela_MainMenu::scene_available(const std::string& name) {
    if (app().scenes().exists(name)) return true;
    app().log().warning("Scene \"" + name + "\" is not in this build yet");
    if (Text* t = messageText.get()) Helper::ShowMessage(*t, "Coming soon!", Color(1.0f, 0.87f, 0.25f, 1.0f), 1.5f);
    return false;
}

void Vela_MainMenu::load(const std::string& name) {
    if (!scene_available(name)) return;
    // A second tap while the loading view is up must not start a second load.
    if (loading_) return;
    // Raised before the coroutine starts and lowered only when the load fails.
    loading_ = true;
    start_routine(loadScene(name));
}

// The name is taken by value because the coroutine outlives the caller's string; selectMode's is a
// temporary that dies when load returns.
Routine Vela_MainMenu::loadScene(std::string name) {
    set_active(loadingScreen, true);
    Vela_AdsManager::HideBanner();
    co_await wait_realtime(0.1);
    LoadAsync = app().scenes().load_async(name);
    while (LoadAsync && !LoadAsync->failed && LoadAsync->progress < 0.98f && !LoadAsync->is_done) {
        // Progress above 0.9 is drawn as full: 0.5 shows half a bar, 0.91 a whole one.
        if (Image* bar = loadingFillBar.get()) bar->set_fill_amount(LoadAsync->progress > 0.9f ? 1.0f : LoadAsync->progress);
        co_await next_frame();
    }
    // A mode whose scene file is broken leaves the player on the hub, told so, not on the loading view.
    if (LevelLoadFailed::ShowIfFailed(app(), LoadAsync.get())) {
        // Undoes what the load had set up, so that the player can pick another mode.
        set_active(loadingScreen, false);
        loading_ = false;
        Vela_AdsManager::ShowBanner();
    }
}

void Vela_MainMenu::WelComeReward() {
    // One claim per showing of the panel: a double tap on the claim button pays once.
    if (welcome_paid_) return;
    // Raised before paying; a balance of 250 then becomes 1250, is saved and redrawn.
    welcome_paid_ = true;
    SaveData::Instance().Coins += 1000;
    Vela_SaveLoad::SaveProgress();
    UpdateCoins();
}

void Vela_MainMenu::UpdateCoins() {
    if (Text* t = availableCoins.get()) t->set_text(std::to_string(SaveData::Instance().Coins));
}

// Pays nothing itself: the reward must already be in SaveData while the label still shows the old
// balance, because the label's text is where the count starts.
void Vela_MainMenu::CollectReward() {
    const int coins = SaveData::Instance().Coins;
    if (Text* t = availableCoins.get()) {
        // The count runs from the balance on screen up to the new one, not from nothing.
        int shown = coins;
        // A reference to the label's own text, so it has to be parsed before set_text replaces it.
        const std::string& was = t->text;
        // The whole text must be a number no higher than the balance. "500" with 1500 coins counts
        // from 500 to 1500; an empty text or "1,200" starts at the balance, so nothing climbs.
        const auto r = std::from_chars(was.data(), was.data() + was.size(), shown);
        if (r.ec != std::errc() || r.ptr != was.data() + was.size() || shown > coins) shown = coins;
        // The final figure is set first, so a label without a counter is right as well.
        t->set_text(std::to_string(coins));
        if (auto* counter = t->game_object().get_component<DelayedCounter>()) counter->StartCounting(shown, coins);
    }
}

void Vela_MainMenu::UpdateProfile() {
    const SaveData& r = SaveData::Instance();
    if (Image* frame = selectedAvatarFrame.get()) {
        // With three pictures, 0 to 2 are used as stored and 5 falls back to the first; with none,
        // the frame keeps its picture.
        if (r.playerAvatarIndex >= 0 && r.playerAvatarIndex < static_cast<int>(avaterImages.size()))
            frame->set_sprite(avaterImages[static_cast<size_t>(r.playerAvatarIndex)]);
        else if (!avaterImages.empty())
            frame->set_sprite(avaterImages.front());  // an index from an edited file or a smaller catalogue
    }
    if (Text* t = playerName.get()) t->set_text(display_name(r.playerName));
}

void Vela_MainMenu::ShowRateUs() { app().device().open_url(rateUsUrl); }
void Vela_MainMenu::MoreFunBtn() { app().device().open_url(moreFunUrl); }
void Vela_MainMenu::openPrivacyPolicy(const std::string& link) { app().device().open_url(link); }

void Vela_MainMenu::Exit() {
    AnalyticsLogger::Event("application_exit", "application_exit", "exited");
    app().device().quit();
}

// The stored progress is deleted first, so that the load further down cannot bring it back. The
// fresh SaveData is assigned into the existing instance, which keeps pointers to it valid.
void Vela_MainMenu::ResetSaveData() {
    Vela_SaveLoad::DeleteProgress();
    SaveData::Instance() = SaveData();
    DataBaseInstance = &SaveData::Instance();
    Vela_SaveLoad::LoadProgress();
    UpdateProfile();
    UpdateCoins();
}

}  // namespace sy
