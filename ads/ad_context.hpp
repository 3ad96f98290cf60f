#pragma once
// What the ad code reads from the rest of the game: reachability, the session and save flags, and the remote
// switches. A missing remote configuration manager reads as the switches' stored defaults, so no ad path
// depends on it existing.
#include "ads/ad_enums.hpp"

namespace sy::ad_context {

bool online();
// GameManager.SessionAd or the saved RemoveAds.
bool session_ad_free();
bool remove_ads_saved();
bool save_exists();
bool portrait();
bool parking_jam_mode();
// The player has finished at least one level of any game (some saved progress is past its first level).
bool first_level_finished();
// The scene loads of this run so far.
int scene_loads();
double real_time();

// Remote switches.
bool remote_exists();
bool banner_show();
bool hide_all_ads();
bool rewarded_interstitial();
bool can_show_interstitial(PlaceholderName id);
bool show_adaptive(PlaceholderName id);
bool show_app_open(PlaceholderName id);
bool admob_priority(PlaceholderName id);
// Seconds between interstitials; 0: no gap.
int interstitial_gap();

}  // namespace sy::ad_context
