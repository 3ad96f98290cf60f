#pragma once
// The one entry point through which screens and play controllers ask for ads. It checks internet
// reachability and the remote switches and forwards to the mediation manager; it holds no state.
#include "ads/ad_enums.hpp"

namespace sy {

class Vela_AdsManager {
public:
    static void ShowInterstitial(PlaceholderName SceneId);
    static void ShowRewardedVideo();
    static void ShowBanner();
    static void HideBanner();
    static void RemoveAdvertisements();
    static void showAdaptiveBanner();
    static void hideAdaptiveBanner();
};

}  // namespace sy
