/*
 * Rotates promoted games through an icon and a title, and opens the page of the displayed game on
 * a tap. start loads the save if needed, works out which game the scene already shows, wires the
 * button and then runs Display, which loops until ads are removed or the list is empty. Two
 * indexes are kept apart: adIndexToShow is the latest pick, shown_ the game actually on screen,
 * and taps and shown_url use shown_.
 */
#include "ads/cross_promotion_ad_handler.hpp"

#include <random>

#include "ads/analytics_logger.hpp"
#include "ads/vela_cross_promotion.hpp"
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
    // Progress is loaded once, by whichever code gets here first, and before Display reads
    // RemoveAds.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    // The icon the screen was made with is on display until the first pick shows.
    if (Image* icon = iconHolder.get())
        for (size_t i = 0; i < ads.size(); ++i)
            if (!icon->sprite.empty() && ads[i].icon == icon->sprite) shown_ = static_cast<int>(i);
    // A tap opens the page of the game whose icon is on display at that moment, once: not the next pick,
    // which waits a second before it shows.
    if (Button* b = urlOpenerBtn.get()) {
        // The button may outlive this handler, so the listener holds a handle and checks it on
        // each tap.
        Handle<CrossPromotionAdHandler> self(this);
        b->onClick.add_listener([self] {
            CrossPromotionAdHandler* h = self.get();
            // Covers a tap before a game is on display, when shown_ is -1, and an index past the
            // end of the list.
            if (!h || h->shown_ < 0 || h->shown_ >= static_cast<int>(h->ads.size())) return;
            const CrossPromotionAd& ad = h->ads[static_cast<size_t>(h->shown_)];
            h->OpenURL(ad.url, ad.title);
        });
    }
    start_routine(Display());
}

std::string CrossPromotionAdHandler::shown_url() const {
    return shown_ >= 0 && shown_ < static_cast<int>(ads.size()) ? ads[static_cast<size_t>(shown_)].url : std::string();
}

// Needs a non-empty ads list, which Display checks first: with no entries, free.size() - 1 would
// wrap around to a huge upper bound.
int CrossPromotionAdHandler::pick_game() {
    const Vela_CrossPromotion* banner = app().find_object_of_type<Vela_CrossPromotion>();
    // Games are compared by url, and an empty link excludes nothing.
    const std::string taken = banner ? banner->promoLink : std::string();
    std::vector<int> free;
    for (size_t i = 0; i < ads.size(); ++i)
        if (taken.empty() || ads[i].url != taken) free.push_back(static_cast<int>(i));
    // If the banner's game is the sole one in the list, nothing is left, so the whole list is
    // allowed again and that game is picked after all.
    if (free.empty())
        for (size_t i = 0; i < ads.size(); ++i) free.push_back(static_cast<int>(i));
    std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
    return free[pick(run_random(app()))];
}

Routine CrossPromotionAdHandler::Display() {
    for (;;) {
        // Checked once per round, so ads removed in the middle of a round take the icon away up to
        // 31 seconds later.
        if (hideOnRemoveAds && SaveData::Instance().RemoveAds) {
            game_object().set_active(false);
            co_return;
        }
        if (ads.empty()) co_return;
        adIndexToShow = pick_game();
        co_await wait_realtime(1.0);
        // The banner may have moved on to the same game during that second.
        if (const Vela_CrossPromotion* banner = app().find_object_of_type<Vela_CrossPromotion>())
            if (!banner->promoLink.empty() && ads[static_cast<size_t>(adIndexToShow)].url == banner->promoLink) adIndexToShow = pick_game();
        const CrossPromotionAd& ad = ads[static_cast<size_t>(adIndexToShow)];
        if (Image* icon = iconHolder.get()) icon->set_sprite(ad.icon);
        if (Text* t = titleText.get()) t->set_text(ad.title);
        // Set together with the icon and title, without a wait in between, so a tap cannot open a
        // game other than the one displayed.
        shown_ = adIndexToShow;
        co_await wait_realtime(30.0);
    }
}

void CrossPromotionAdHandler::OpenURL(const std::string& url, const std::string& gamename) {
    app().device().open_url(url);
    // The tap is logged after the page is opened, and Event drops it if analytics is not ready
    // yet.
    AnalyticsLogger::Event("cp_icon_click", "cp_icon_click", "game_name" + gamename);
}

}  // namespace sy
