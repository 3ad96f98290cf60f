/*
 * Enters the ad components in the type registry it is given, each under a string equal to its
 * class name. The strings stand apart from the C++ names, so renaming a class does not change the
 * name it is registered under.
 */
#include "ads/ads_remote_config_manager.hpp"
#include "ads/ads_demo_offer.hpp"
#include "ads/analytics_logger.hpp"
#include "ads/interstitial_rewarded_work.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/banner_control.hpp"
#include "ads/cross_promotion_ad_handler.hpp"
#include "ads/vela_cross_promotion.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_ads_types(TypeRegistry& types) {
    types.add<AnalyticsLogger>("AnalyticsLogger");
    types.add<AdsRemoteConfigManager>("AdsRemoteConfigManager");
    types.add<MyAdsManager>("MyAdsManager");
    types.add<InterstitialRewardedWork>("InterstitialRewardedWork");
    types.add<AdsDemoOffer>("AdsDemoOffer");
    types.add<CrossPromotionAdHandler>("CrossPromotionAdHandler");
    types.add<Vela_CrossPromotion>("Vela_CrossPromotion");
    types.add<BannerControl>("BannerControl");
}

}  // namespace sy
