/*
 * Drives the level grid: a start routine behind the loading view picks the panel of the current
 * mode, reads the save, gathers that panel's buttons and opens and marks them by progress;
 * PlayLevel and BackBtn then load another scene. LevelButtons is the shared list, so CacheButtons
 * must fill it before LevelsInit sets the locks, and ShowBestTimes comes last because it reads
 * which buttons are open. Both ways out set leaving_, which blocks further taps until StayIfFailed
 * clears it after a failed load.
 */
#include "menus/vela_level_selection.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>

#include "ads/analytics_logger.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "core/helper.hpp"
#include "core/level_load_failed.hpp"
#include "core/save_data.hpp"
#include "core/strict_fields.hpp"
#include "core/vela_save_load.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/run_random.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace sy {

namespace {

// A button's level number from its object name; false when the name is not a decimal number.
bool level_number(const GameObject& g, int& out) {
    const std::string& n = g.name;
    const auto r = std::from_chars(n.data(), n.data() + n.size(), out);
    // The whole name must be used up: "7" and "07" both give 7, while "7a" and "Level 7" are
    // refused.
    return r.ec == std::errc() && r.ptr == n.data() + n.size() && !n.empty();
}

// Walks depth first, parent before children. An inactive object ends its branch, so buttons below
// it are not collected even if they are active themselves.
void collect_buttons(GameObject& g, std::vector<Button*>& out) {
    if (!g.active_self()) return;
    if (Button* b = g.get_component<Button>()) out.push_back(b);
    for (const auto& c : g.children()) collect_buttons(*c, out);
}

// A missing child or Text is passed over, so a button design may leave out labels.
void set_child_text(GameObject& root, const char* name, const std::string& value) {
    if (GameObject* c = Helper::FindChildByName(&root, name))
        if (Text* t = c->get_component<Text>()) t->set_text(value);
}

void set_child_active(GameObject& root, const char* name, bool on) {
    if (GameObject* c = Helper::FindChildByName(&root, name)) c->set_active(on);
}

// The folder of a mode's track files; empty for a mode without timed tracks.
std::string track_folder(GameMode mode) {
    // Time trial shares the mega ramp folder and so the same par values. The empty result doubles
    // as the test in ShowBestTimes for modes that have no times to show.
    switch (mode) {
        case GameMode::MegaRamp:
        case GameMode::TIME_TRIAL: return "levels/megaramp";
        case GameMode::GT_STUNTS: return "levels/gt_stunts";
        case GameMode::Challege: return "levels/challege";
        case GameMode::Hard: return "levels/hard";
        default: return {};
    }
}

// The par stored with a level, 0 when it has none. The track builder checks the field when the level is
// played; here a file that cannot be read only goes without a medal.
float level_par(App& app, GameMode mode, int level) {
    const std::string folder = track_folder(mode);
    if (folder.empty()) return 0.0f;
    char name[32];
    // Pads to two digits: level 7 gives /level_07.json, level 12 gives /level_12.json and level
    // 100 simply grows to three.
    std::snprintf(name, sizeof name, "/level_%02d.json", level);
    std::string text, error;
    float par = 0.0f;
    const std::string path = app.content_path(folder + name);
    if (!read_text_file(path, file_label(path, true), text, error)) return 0.0f;
    // par stays 0 unless the document is an object with a numeric par. The error text is not
    // passed on, as a missing medal is the sole effect here.
    read_strictly(error, [&] {
        const nlohmann::json doc = parse_json_text(text, file_label(path, true));
        if (doc.is_object() && doc.contains("par") && doc["par"].is_number()) par = doc["par"].get<float>();
    });
    // Zero, negative and non-finite values count as no par, so callers have a single value to deal
    // with.
    return std::isfinite(par) && par > 0.0f ? par : 0.0f;
}

}  // namespace

// Each of the five level sets is described by a panel, a scroller and a count of playable levels.
// PlayableLevels and LevelsPanel can be set here too, but StartSequence overwrites them when the
// mode has a set of its own.
void Vela_LevelSelection::describe(Describe<Vela_LevelSelection>& d) {
    d.field("MegaRmapModeLevelsPanel", &Vela_LevelSelection::MegaRmapModeLevelsPanel)
        .field("MegaRmapModeLevelsScroller", &Vela_LevelSelection::MegaRmapModeLevelsScroller)
        .field("MegaRmapModePlayableLevels", &Vela_LevelSelection::MegaRmapModePlayableLevels)
        .field("gtStuntModeLevelsPanel", &Vela_LevelSelection::gtStuntModeLevelsPanel)
        .field("gtStuntModeLevelsScroller", &Vela_LevelSelection::gtStuntModeLevelsScroller)
        .field("gtStuntsModePlayableLevels", &Vela_LevelSelection::gtStuntsModePlayableLevels)
        .field("challegeClimbModeLevelsPanel", &Vela_LevelSelection::challegeClimbModeLevelsPanel)
        .field("challegeClimbModeLevelsScroller", &Vela_LevelSelection::challegeClimbModeLevelsScroller)
        .field("challegeModePlayableLevels", &Vela_LevelSelection::challegeModePlayableLevels)
        .field("hardModeLevelsPanel", &Vela_LevelSelection::hardModeLevelsPanel)
        .field("hardModeLevelsScroller", &Vela_LevelSelection::hardModeLevelsScroller)
        .field("hardModePlayableLevels", &Vela_LevelSelection::hardModePlayableLevels)
        .field("parkingModeLevelsPanel", &Vela_LevelSelection::parkingModeLevelsPanel)
        .field("parkingModeLevelsScroller", &Vela_LevelSelection::parkingModeLevelsScroller)
        .field("parkingModePlayableLevels", &Vela_LevelSelection::parkingModePlayableLevels)
        .field("PreviousScene", &Vela_LevelSelection::PreviousScene)
        .field("NextScene", &Vela_LevelSelection::NextScene)
        .field("Locked", &Vela_LevelSelection::Locked)
        .field("PlayableLevels", &Vela_LevelSelection::PlayableLevels)
        .field("LevelsPanel", &Vela_LevelSelection::LevelsPanel)
        .field("LoadingScreen", &Vela_LevelSelection::LoadingScreen)
        .field("FillBar", &Vela_LevelSelection::FillBar)
        .field("pecentageText", &Vela_LevelSelection::pecentageText)
        .field("tipTextOnLoading", &Vela_LevelSelection::tipTextOnLoading)
        .field("tips", &Vela_LevelSelection::tips)
        .field("availableCoins", &Vela_LevelSelection::availableCoins)
        .field("levelPlayed", &Vela_LevelSelection::levelPlayed)
        .field("nextLevel", &Vela_LevelSelection::nextLevel)
        .field("ButtonClick", &Vela_LevelSelection::ButtonClick)
        .field("bgMusic", &Vela_LevelSelection::bgMusic)
        .field("messageText", &Vela_LevelSelection::messageText)
        .field("timeTrialTitleText", &Vela_LevelSelection::timeTrialTitleText)
        .field("timeTrialTitle", &Vela_LevelSelection::timeTrialTitle)
        .field("environmentPanel", &Vela_LevelSelection::environmentPanel)
        .op("PlayLevel", &Vela_LevelSelection::PlayLevel)
        .op("BackBtn", &Vela_LevelSelection::BackBtn)
        .op("ShowLoadingTip", &Vela_LevelSelection::ShowLoadingTip);
}

void Vela_LevelSelection::start() { start_routine(StartSequence()); }

// Prepares the grid while the loading view covers it. The waits add up to about one second, so the
// view is not lifted before the buttons have their final state.
Routine Vela_LevelSelection::StartSequence() {
    if (Image* bar = FillBar.get()) bar->set_fill_amount(1.0f);
    // The time scale belongs to the whole app, so a value left by the scene before would carry
    // over into this one.
    app().time().time_scale = 1.0f;
    if (GameObject* l = LoadingScreen.get()) l->set_active(true);
    co_await wait_seconds(0.1);

    Vela_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection);
    AudioListener::set_pause(false);
    Prefs& prefs = app().prefs();
    // The key is tested first so that a player who never stored a volume keeps the current one
    // instead of whatever reading an absent key would give.
    if (prefs.has_key("MASTER_VOLUME")) AudioListener::set_volume(prefs.get_float("MASTER_VOLUME"));
    if (prefs.has_key("BG_VOLUME"))
        if (AudioSource* m = bgMusic.get()) m->volume = prefs.get_float("BG_VOLUME");
    co_await wait_seconds(0.2);

    // One row per level set. session_count points to a GameManager function that returns a
    // reference, so the count can be assigned through it.
    struct Set {
        Handle<GameObject>* panel;
        Handle<GameObject>* scroller;
        int count;
        int& (*session_count)();
    };
    const Set sets[] = {{&MegaRmapModeLevelsPanel, &MegaRmapModeLevelsScroller, MegaRmapModePlayableLevels, &GameManager::totalMegaRamppLevelsCount},
                        {&gtStuntModeLevelsPanel, &gtStuntModeLevelsScroller, gtStuntsModePlayableLevels, &GameManager::totalGtStuntLevelsCount},
                        {&challegeClimbModeLevelsPanel, &challegeClimbModeLevelsScroller, challegeModePlayableLevels, &GameManager::totalChallegeLevelsCount},
                        {&hardModeLevelsPanel, &hardModeLevelsScroller, hardModePlayableLevels, &GameManager::totalHardLevelsCount},
                        {&parkingModeLevelsPanel, &parkingModeLevelsScroller, parkingModePlayableLevels, &GameManager::totalParkingLevelsCount}};
    // An index into the table above, so the numbers in the switch must follow the order of its
    // rows. It stays -1 for a mode without a set, and then the panels, LevelsPanel and
    // PlayableLevels keep their configured state.
    int chosen = -1;
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::MegaRamp:
        case GameMode::TIME_TRIAL: chosen = 0; break;
        case GameMode::GT_STUNTS: chosen = 1; break;
        case GameMode::Challege: chosen = 2; break;
        case GameMode::Hard: chosen = 3; break;
        case GameMode::Parking: chosen = 4; break;
        default: break;
    }
    if (chosen >= 0) {
        const Set& s = sets[chosen];
        PlayableLevels = s.count;
        s.session_count() = s.count;
        // The buttons are later looked up below the scroller, while the panel is what gets shown
        // or hidden.
        LevelsPanel = *s.scroller;
        for (int i = 0; i < 5; ++i)
            if (GameObject* p = sets[i].panel->get()) p->set_active(i == chosen);
    }
    const GameMode mode = GameManager::Instance().currentGameMode;
    if (mode == GameMode::TIME_TRIAL)
        if (Text* t = timeTrialTitleText.get()) t->set_text(timeTrialTitle);
    // The flag is shared through GameManager: a save that was already read, for instance by the
    // reward calendar, is not loaded again over the record in memory.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    co_await wait_seconds(0.1);

    DataBaseInstance = &SaveData::Instance();
    co_await wait_seconds(0.2);

    if (Text* t = availableCoins.get()) t->set_text(std::to_string(DataBaseInstance->Coins));
    CacheButtons();
    LevelsInit();
    ShowBestTimes();
    // Switched on once the save is read: its locks follow the mode's progress.
    if (GameObject* env = environmentPanel.get())
        env->set_active(mode == GameMode::MegaRamp || mode == GameMode::GT_STUNTS || mode == GameMode::Challege ||
                        mode == GameMode::Hard || mode == GameMode::TIME_TRIAL);
    co_await wait_seconds(0.2);
    co_await wait_seconds(0.2);

    if (GameObject* l = LoadingScreen.get()) l->set_active(false);
    if (Image* bar = FillBar.get()) bar->set_fill_amount(0.0f);
    AnalyticsLogger::Event("level_selection_started", "level_selection_started", "started");
}

// Rebuilds the list from the chosen scroller. From here on a button's place in the list stands for
// its level, so the names should run from 1 without gaps: with 1, 2 and 4, the third button is
// labelled and timed as level 3.
void Vela_LevelSelection::CacheButtons() {
    LevelButtons.clear();
    GameObject* panel = LevelsPanel.get();
    if (!panel) return;
    std::vector<Button*> found;
    // Starts at the children, so neither the scroller's own active state nor a Button on the
    // scroller itself plays a part.
    for (const auto& c : panel->children()) collect_buttons(*c, found);
    struct Numbered {
        int level;
        Button* button;
    };
    std::vector<Numbered> numbered;
    for (Button* b : found) {
        int n = 0;
        if (!level_number(b->game_object(), n)) {
            app().log().error("Level button \"" + b->game_object().name + "\" is not named by its level number");
            continue;
        }
        numbered.push_back({n, b});
    }
    // Sorts by number, which puts 10 after 9; sorting the names as text would put it before 2.
    // Buttons with equal numbers keep their order in the scene.
    std::stable_sort(numbered.begin(), numbered.end(), [](const Numbered& a, const Numbered& b) { return a.level < b.level; });
    for (const auto& n : numbered) LevelButtons.emplace_back(n.button);
}

void Vela_LevelSelection::LevelsInit() {
    const int count = static_cast<int>(LevelButtons.size());
    // Without locks the playable buttons are opened whatever the progress, and the method ends
    // before any focus or played marks are set. Buttons past PlayableLevels stay as the scene has
    // them.
    if (!Locked) {
        for (int i = 0; i < count && i < PlayableLevels; ++i)
            if (Button* b = LevelButtons[static_cast<size_t>(i)].get()) {
                b->set_interactable(true);
                set_child_active(b->game_object(), "Lock", false);
                set_child_text(b->game_object(), "BestTime", "");
            }
        return;
    }
    // Locks the whole list first, so the result does not depend on how the buttons were left in
    // the scene, and a mode without progress ends with a closed grid.
    for (int i = 0; i < count; ++i)
        if (Button* b = LevelButtons[static_cast<size_t>(i)].get()) {
            b->set_interactable(false);
            set_child_active(b->game_object(), "Lock", true);
            set_child_text(b->game_object(), "BestTime", "");
            set_child_text(b->game_object(), "LevelNo", std::to_string(i + 1));
        }
    const SaveData& r = SaveData::Instance();
    // Counts the levels reached, the current one included: a progress of 3 opens levels 1 to 3.
    int progress = 0;
    switch (GameManager::Instance().currentGameMode) {
        // A time trial runs on the career tracks the player has reached.
        case GameMode::MegaRamp:
        case GameMode::TIME_TRIAL: progress = r.megarampModeLevel; break;
        case GameMode::GT_STUNTS: progress = r.GtStuntsModeLevel; break;
        case GameMode::Challege: progress = r.ChallengeModeLevel; break;
        case GameMode::Hard: progress = r.HardModeLevel; break;
        case GameMode::Parking: progress = r.parkingModeLevel; break;
        default: return;  // free ride opens no level here
    }
    int opened = 0;
    // The smallest of the three limits wins: with 20 buttons, a progress of 12 and 10 playable
    // levels, 10 buttons open.
    for (int i = 0; i < count && i < progress && i < PlayableLevels; ++i)
        if (Button* b = LevelButtons[static_cast<size_t>(i)].get()) {
            b->set_interactable(true);
            set_child_active(b->game_object(), "Lock", false);
            set_child_text(b->game_object(), "LevelNo", std::to_string(i + 1));
            ++opened;
        }
    // Leaves before opened - 1 could become -1 and index outside the list.
    if (progress < 1 || opened == 0) return;
    // Keys and pads start on the furthest level open, the one a player most likely plays next.
    if (Button* b = LevelButtons[static_cast<size_t>(opened - 1)].get()) {
        b->mainAction = true;
        app().system<UiFocus>().set_focus(b);
    }
    // Levels before the current one get the played picture. With a progress of 3 these are buttons
    // 1 and 2, and button 3 keeps its own picture.
    for (int i = 0; i <= progress - 2 && i < count; ++i)
        if (Button* b = LevelButtons[static_cast<size_t>(i)].get())
            if (Image* img = b->game_object().get_component<Image>()) img->set_sprite(levelPlayed);
    // With a progress of 3 this is index 3, the button of level 4, which is still locked. At the
    // last playable level there is no such button and the step is skipped.
    if (progress < PlayableLevels && progress < count)
        if (Button* b = LevelButtons[static_cast<size_t>(progress)].get())
            if (Image* img = b->game_object().get_component<Image>()) img->set_sprite(nextLevel);
}

// Needs the interactable flags that LevelsInit has set, because a locked level shows neither a
// time nor a medal.
void Vela_LevelSelection::ShowBestTimes() {
    const GameMode mode = GameManager::Instance().currentGameMode;
    if (track_folder(mode).empty()) return;
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Button* b = LevelButtons[i].get();
        if (!b) continue;
        GameObject* medal = Helper::FindChildByName(&b->game_object(), "Medal");
        // Hidden before anything is looked up, so the early exits below leave no medal showing.
        if (medal) medal->set_active(false);
        const int level = static_cast<int>(i) + 1;
        const std::optional<float> best = b->interactable ? BestTimes::Best(mode, level) : std::nullopt;
        if (!best) continue;
        set_child_text(b->game_object(), "BestTime", BestTimes::ClockText(*best));
        // The track file is opened at this point, after the exit for levels without a best time,
        // so unplayed levels cost no file reading.
        const BestTimes::Medal m = BestTimes::MedalFor(*best, level_par(app(), mode, level));
        if (!medal || m == BestTimes::Medal::None) continue;
        medal->set_active(true);
        // One medal picture serves for the different medals and is told apart by its tint.
        if (Image* img = medal->get_component<Image>()) img->color = BestTimes::MedalColor(m);
    }
}

// Takes the level as given; the locks are kept by the interactable state of the buttons, not by a
// test here.
void Vela_LevelSelection::PlayLevel(int level) {
    if (leaving_) return;
    const GameMode mode = GameManager::Instance().currentGameMode;
    const std::string scene = mode == GameMode::Parking ? "ParkingMode" : "GamePlay";
    const bool has_scene = mode == GameMode::FREE || mode == GameMode::MegaRamp || mode == GameMode::GT_STUNTS ||
                           mode == GameMode::Challege || mode == GameMode::Hard || mode == GameMode::Parking ||
                           mode == GameMode::TIME_TRIAL;
    // Tested before the click, the level number and leaving_ are touched, so after the message the
    // grid can be used as before.
    if (has_scene && !app().scenes().exists(scene)) {
        app().log().warning("Scene \"" + scene + "\" is not in this build yet");
        if (Text* t = messageText.get()) Helper::ShowMessage(*t, "Coming soon!", Color(1.0f, 0.87f, 0.25f, 1.0f), 1.5f);
        return;
    }
    if (AudioSource* click = ButtonClick.get()) click->play();
    GameManager::Instance().CurrentLevel = level;
    if (GameObject* l = LoadingScreen.get()) l->set_active(true);
    // Set before the routine starts, because the load takes many frames and a second tap in that
    // time would start another one.
    leaving_ = true;
    start_routine(LevelStart());
    AnalyticsLogger::Event("level_selection_ended", "level_selection_ended", "ended");
}

Routine Vela_LevelSelection::LevelStart() {
    Vela_AdsManager::HideBanner();
    ShowLoadingTip();
    // Leaves the loading view and its tip half a second before the load begins.
    co_await wait_seconds(0.5);
    const GameMode mode = GameManager::Instance().currentGameMode;
    std::string scene;
    if (mode == GameMode::Parking) scene = "ParkingMode";
    else if (mode == GameMode::FREE || mode == GameMode::MegaRamp || mode == GameMode::GT_STUNTS || mode == GameMode::Challege ||
             mode == GameMode::Hard || mode == GameMode::TIME_TRIAL)
        scene = "GamePlay";
    if (scene.empty()) co_return;
    async = app().scenes().load_async(scene);
    // Ends on success, on failure, or at once when there is no load to follow; StayIfFailed then
    // tells the cases apart.
    while (async && !async->is_done && !async->failed) {
        if (Image* bar = FillBar.get()) bar->set_fill_amount(async->progress);
        co_await next_frame();
    }
    StayIfFailed();
}

// Shares leaving_ with PlayLevel, so whichever button is pressed first wins and the other is
// ignored.
void Vela_LevelSelection::BackBtn() {
    if (leaving_) return;
    leaving_ = true;
    if (GameObject* l = LoadingScreen.get()) l->set_active(true);
    start_routine(BackSequence());
}

Routine Vela_LevelSelection::BackSequence() {
    Vela_AdsManager::HideBanner();
    co_await wait_seconds(0.5);
    // The scene is not checked beforehand as in PlayLevel; a load that fails is caught by
    // StayIfFailed below.
    async = app().scenes().load_async(scene_name(PreviousScene));
    while (async && !async->is_done && !async->failed) {
        if (Image* bar = FillBar.get()) bar->set_fill_amount(async->progress);
        co_await next_frame();
    }
    StayIfFailed();
}

// Undoes what both exits did: it hides the loading view, accepts taps again and brings back the
// banner. After a load without failure it returns at once and leaving_ stays set while the scene
// changes.
void Vela_LevelSelection::StayIfFailed() {
    // A scene file that cannot be built leaves the player on the level grid, told so, not on the loading view.
    if (!LevelLoadFailed::ShowIfFailed(app(), async.get())) return;
    if (GameObject* l = LoadingScreen.get()) l->set_active(false);
    leaving_ = false;
    Vela_AdsManager::ShowBanner();
}

void Vela_LevelSelection::ShowLoadingTip() {
    // One tip per visit to this scene: when a load fails and the player tries again, the first tip
    // remains. The flag is set at the very end, so a missing text does not use up the turn.
    if (isLoadingTipShown || tips.empty()) return;
    Text* t = tipTextOnLoading.get();
    if (!t) return;
    // Both bounds are inclusive, hence the minus 1; the test for an empty list above keeps that
    // from wrapping round to a huge number.
    std::uniform_int_distribution<size_t> pick(0, tips.size() - 1);
    const std::string& tip = tips[pick(run_random(app()))];
    AudioSource* sound = t->game_object().get_component<AudioSource>();
    if (sound) sound->play();
    // The callback keeps a handle instead of the raw pointer, because the scene with the sound may
    // be gone before the three seconds are over.
    Handle<AudioSource> s(sound);
    t->richText = true;
    tween_text(*t, "Tip: " + tip, 3.0f).on_complete([s] {
        if (AudioSource* a = s.get()) a->stop();
    });
    isLoadingTipShown = true;
}

}  // namespace sy
