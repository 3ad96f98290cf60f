// MyAdsManager: how often the full-screen ads the player did not ask for may come.
#include "ads/ad_context.hpp"
#include "ads/my_ads_manager.hpp"
#include "platform/scene/app.hpp"

namespace sy {

bool MyAdsManager::CanShowInterstitialNow(PlaceholderName placement) {
    const std::string name = placement_name(placement);
    // Nobody leaves before playing because of an ad: the first one comes after a first finished level.
    if (!ad_context::first_level_finished()) {
        app().log().log("Interstitial at " + name + " held back: no level finished yet");
        return false;
    }
    const int gap = ad_context::interstitial_gap();
    if (gap <= 0) return true;
    const double since = ad_context::real_time() - lastFullScreenAdTime;
    if (since < gap) {
        app().log().log("Interstitial at " + name + " held back: the last full-screen ad was " +
                        std::to_string(static_cast<int>(since)) + " s ago");
        return false;
    }
    // The garage and the level grid right after it are one way into a level: one ad at most.
    if (placement == PlaceholderName::LevelSelection && lastInterstitialPlacement == PlaceholderName::PlayerSelection &&
        ad_context::scene_loads() == lastInterstitialSceneLoad + 1) {
        app().log().log("Interstitial at " + name + " held back: one showed in the garage on the way here");
        return false;
    }
    return true;
}

void MyAdsManager::noteInterstitialShown() {
    noteFullScreenAdShown();
    lastInterstitialPlacement = requestedPlacement;
    lastInterstitialSceneLoad = ad_context::scene_loads();
}

void MyAdsManager::noteFullScreenAdShown() { lastFullScreenAdTime = ad_context::real_time(); }

}  // namespace sy
