/*
 * Answers the ad code's questions about the game by reading the current state on each call;
 * nothing is cached here, so two calls can give different answers. Session and save flags come
 * from the GameManager and SaveData singletons; reachability, scene loads and time come from the
 * current App. The remote switches go through remote(), which may be null, so each one pairs the
 * manager's value with an answer for when there is none.
 */
#include "ads/ad_context.hpp"

#include <algorithm>

#include "ads/ads_remote_config_manager.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy::ad_context {

bool online() { return App::current().device().online(); }

bool remove_ads_saved() { return SaveData::Instance().RemoveAds; }
bool save_exists() { return true; }

bool session_ad_free() { return GameManager::Instance().SessionAd || remove_ads_saved(); }
bool portrait() { return GameManager::Instance().isPortrait; }
bool parking_jam_mode() { return GameManager::Instance().currentGameMode == GameMode::ParkingJam; }

// One counter above 1 is enough: a level of 2 in one game gives true even if the others are still
// at 1.
bool first_level_finished() {
    const SaveData& s = SaveData::Instance();
    for (int level : {s.megarampModeLevel, s.GtStuntsModeLevel, s.ChallengeModeLevel, s.HardModeLevel, s.parkingModeLevel,
                      s.DrawLineLevel, s.ClearLotLevel, s.ParkingJamLevel})
        if (level > 1) return true;
    return s.ParkingJamModeCompleted;
}

int scene_loads() { return App::current().scenes().loads_completed(); }
double real_time() { return App::current().time().unscaled_time; }

namespace {
// Where the manager is expected but missing, the switches read as their stored defaults.
const AdsRemoteConfigManager* remote() { return AdsRemoteConfigManager::Instance(); }
}  // namespace

bool remote_exists() { return remote() != nullptr; }
bool banner_show() { return remote() ? remote()->BannerShow : true; }
bool hide_all_ads() { return remote() ? remote()->HideAllAds : false; }
bool rewarded_interstitial() { return remote() ? remote()->RewardedInterstitial : false; }
bool can_show_interstitial(PlaceholderName id) { return remote() ? remote()->CanShowInterstitialAd(id) : true; }
bool show_adaptive(PlaceholderName id) { return remote() ? remote()->isShowAdaptive(id) : true; }
bool show_app_open(PlaceholderName id) { return remote() ? remote()->isShowAppOpen(id) : true; }
bool admob_priority(PlaceholderName id) { return remote() ? remote()->SetAdPriority(id) : true; }
// Without a manager the gap is read from the preferences: an absent key gives 60, and a stored -5
// is raised to 0, which means no gap.
int interstitial_gap() {
    return remote() ? remote()->InterstitialGapSeconds : std::max(0, App::current().prefs().get_int("InterstitialGapSeconds", 60));
}

}  // namespace sy::ad_context
