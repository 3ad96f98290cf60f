#include "ads/ad_context.hpp"

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"

namespace sy::ad_context {

bool online() { return App::current().device().online(); }

bool remove_ads_saved() { return SaveData::Instance().RemoveAds; }
bool save_exists() { return true; }

bool session_ad_free() { return GameManager::Instance().SessionAd || remove_ads_saved(); }
bool portrait() { return GameManager::Instance().isPortrait; }
bool parking_jam_mode() { return GameManager::Instance().currentGameMode == GameMode::ParkingJam; }

bool remote_exists() { return false; }
bool banner_show() { return true; }
bool hide_all_ads() { return false; }
bool rewarded_interstitial() { return false; }
bool can_show_interstitial(PlaceholderName) { return true; }
bool show_adaptive(PlaceholderName) { return true; }
bool show_app_open(PlaceholderName) { return true; }
bool admob_priority(PlaceholderName) { return true; }

}  // namespace sy::ad_context
