#include "menus/vela_offer_wall.hpp"

#include "ads/vela_ads_manager.hpp"
#include "core/game_manager.hpp"

namespace sy {

void Vela_OfferWall::describe(Describe<Vela_OfferWall>& d) {
    d.field("EnabeOfferWall", &Vela_OfferWall::EnabeOfferWall)
        .field("OfferWall", &Vela_OfferWall::OfferWall)
        .op("RewardedVideoCompleted", &Vela_OfferWall::RewardedVideoCompleted);
}

void Vela_OfferWall::start() {
    if (GameObject* o = OfferWall.get()) o->set_active(false);
}

void Vela_OfferWall::RewardedVideoCompleted() {
    GameManager::Instance().SessionAd = true;
    // The banner already up goes too, not only the ones asked for later.
    Vela_AdsManager::HideBanner();
    if (GameObject* o = OfferWall.get()) o->set_active(false);
}

}  // namespace sy
