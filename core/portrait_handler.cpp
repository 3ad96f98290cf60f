/*
 * Turns the device to the orientation GameManager::isPortrait asks for and moves on to the
 * matching scene. start() reads the flag once, so it has to be set before this component starts.
 * It then launches two independent routines, SceneChange for the timed load and AdReload for the
 * ads.
 */
#include "core/portrait_handler.hpp"

#include "ads/my_ads_manager.hpp"
#include "platform/scene/app.hpp"
#include "core/game_manager.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

namespace {
void set_active(const Handle<GameObject>& h, bool on) {
    if (h) h->set_active(on);
}
}  // namespace

void PortraitHandler::start() {
    Device& device = app().device();
    GameManager& gm = GameManager::Instance();
    std::string target;
    if (gm.isPortrait) {
        device.set_orientation(Orientation::Portrait);
        // Both portrait directions stay allowed, so the device can be flipped without leaving
        // portrait.
        device.autorotate_to_portrait = true;
        device.autorotate_to_portrait_upside_down = true;
        device.autorotate_to_landscape_left = false;
        device.autorotate_to_landscape_right = false;
        set_active(portraitLoading, true);
        set_active(landscapeLoading, false);
        set_active(landToPort, true);
        set_active(PortToLand, false);
        target = "ParkingJam";
    } else {
        device.set_orientation(Orientation::LandscapeLeft);
        device.autorotate_to_landscape_left = true;
        device.autorotate_to_landscape_right = true;
        device.autorotate_to_portrait = false;
        device.autorotate_to_portrait_upside_down = false;
        set_active(landscapeLoading, true);
        set_active(portraitLoading, false);
        gm.isPortrait = false;
        set_active(landToPort, false);
        set_active(PortToLand, true);
        target = "MainMenu";
    }
    start_routine(SceneChange(target));
    start_routine(AdReload());
}

// `target` is taken by value because the routine outlives start(), whose local string is gone once
// start() returns.
Routine PortraitHandler::SceneChange(std::string target) {
    // Integer halves: a loadingTime of 5 gives 2, so the artwork is hidden after 2 s and the load
    // comes after 4 s.
    const int half = loadingTime / 2;
    co_await wait_realtime(half);
    set_active(landToPort, false);
    set_active(PortToLand, false);
    co_await wait_realtime(half);
    app().scenes().load(target);
}

Routine PortraitHandler::AdReload() {
    co_await wait_realtime(0.5);
    if (!app().device().online()) co_return;
    // The banner and interstitials are rebuilt for the new orientation.
    if (MyAdsManager* ads = MyAdsManager::Instance()) ads->start_UnloadingAds();
}

}  // namespace sy
