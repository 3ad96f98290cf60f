#include "ads/cross_promotion_ad_handler.hpp"

#include <random>

#include "ads/analytics_logger.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/run_random.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void CrossPromotionAd::describe(Describer<CrossPromotionAd, CrossPromotionAd>& d) {
    d.field("title", &CrossPromotionAd::title).field("icon", &CrossPromotionAd::icon).field("url", &CrossPromotionAd::url);
}

void CrossPromotionAdHandler::describe(Describe<CrossPromotionAdHandler>& d) {
    d.field("ads", &CrossPromotionAdHandler::ads)
        .field("adIndexToShow", &CrossPromotionAdHandler::adIndexToShow)
        .field("randomShow", &CrossPromotionAdHandler::randomShow)
        .field("hideOnRemoveAds", &CrossPromotionAdHandler::hideOnRemoveAds)
        .field("iconHolder", &CrossPromotionAdHandler::iconHolder)
        .field("titleText", &CrossPromotionAdHandler::titleText)
        .field("urlOpenerBtn", &CrossPromotionAdHandler::urlOpenerBtn);
}

void CrossPromotionAdHandler::start() {
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    // A tap opens the page of the game on display at that moment, once.
    if (Button* b = urlOpenerBtn.get()) {
        Handle<CrossPromotionAdHandler> self(this);
        b->onClick.add_listener([self] {
            CrossPromotionAdHandler* h = self.get();
            if (!h || h->adIndexToShow < 0 || h->adIndexToShow >= static_cast<int>(h->ads.size())) return;
            const CrossPromotionAd& ad = h->ads[static_cast<size_t>(h->adIndexToShow)];
            h->OpenURL(ad.url, ad.title);
        });
    }
    start_routine(Display());
}

Routine CrossPromotionAdHandler::Display() {
    for (;;) {
        if (hideOnRemoveAds && SaveData::Instance().RemoveAds) {
            game_object().set_active(false);
            co_return;
        }
        if (ads.empty()) co_return;
        std::uniform_int_distribution<int> pick(0, static_cast<int>(ads.size()) - 1);
        adIndexToShow = pick(run_random(app()));
        co_await wait_realtime(1.0);
        const CrossPromotionAd& ad = ads[static_cast<size_t>(adIndexToShow)];
        if (Image* icon = iconHolder.get()) icon->set_sprite(ad.icon);
        if (Text* t = titleText.get()) t->set_text(ad.title);
        co_await wait_realtime(30.0);
    }
}

void CrossPromotionAdHandler::OpenURL(const std::string& url, const std::string& gamename) {
    app().device().open_url(url);
    AnalyticsLogger::Event("cp_icon_click", "cp_icon_click", "game_name" + gamename);
}

}  // namespace sy
