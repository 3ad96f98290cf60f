#pragma once
// A fresh App with the mediation manager on its persistent object, the simulated networks and helpers to
// drive shown ads.
#include <string>

#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/save_data.hpp"
#include "platform/device/prefs.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class AdsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        every_placement();
    }
    // These tests are about the placements themselves: the player has finished a level, and no gap holds
    // an interstitial back (the pacing has its own tests).
    void every_placement() {
        SaveData::Instance().megarampModeLevel = 2;
        app().prefs().set_int("InterstitialGapSeconds", 0);
    }
    void restart_app() {
        AppTest::restart_app();
        every_placement();
    }
    // Writes the sandbox file and remakes the App so its networks read it.
    void sandbox(const nlohmann::json& j) {
        write_text(data_.file("ad_sandbox.json"), j.dump());
        restart_app();
    }
    void set_memory(int mb) {
        device_memory_mb_ = mb;
        restart_app();
    }
    // A scene with the manager (and its banner holder: black strip, adaptive frame) plus `extra` objects.
    bool load_manager(const nlohmann::json& fields = nlohmann::json::object(), const nlohmann::json& extra = nlohmann::json::array()) {
        nlohmann::json comp = {{"type", "MyAdsManager"}};
        for (auto it = fields.begin(); it != fields.end(); ++it) comp[it.key()] = it.value();
        nlohmann::json doc = {{"objects", nlohmann::json::array({
            {{"name", "AdsManager"},
             {"components", nlohmann::json::array({comp})},
             {"children", nlohmann::json::array({{{"name", "BannerUI"},
                                                  {"components", nlohmann::json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
                                                  {"children", nlohmann::json::array({{{"name", "BlackScreen"},
                                                                                       {"active", false},
                                                                                       {"components", nlohmann::json::array({{{"type", "RectTransform"}}})}},
                                                                                      {{"name", "AdaptiveFrame"},
                                                                                       {"active", false},
                                                                                       {"components", nlohmann::json::array({{{"type", "RectTransform"}}})}}})}}})}}})}};
        for (const auto& e : extra) doc["objects"].push_back(e);
        const bool ok = load_scene_json(doc.dump());
        if (!ok) ADD_FAILURE() << app().scenes().last_error();
        return ok;
    }
    MyAdsManager& mgr() { return *MyAdsManager::Instance(); }
    AdNetworks& nets() { return app().system<AdNetworks>(); }
    AdOverlay* overlay() { return nets().overlay(); }
    bool wait_overlay(double max_s = 20) {
        return step_until([this] { return overlay() != nullptr; }, max_s);
    }
    void close_overlay() { ASSERT_TRUE(click("AdOverlay/Panel/Close")); }
    // Plays the shown ad to its end (real time runs even at time scale 0), then closes it.
    void watch_and_close() {
        ASSERT_TRUE(wait_overlay());
        ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 60));
        close_overlay();
        step(2);
    }
    // A press and release at a screen point, one frame apart, given when a frame starts as the platform's
    // touches are.
    void tap(float x, float y) {
        auto& hooks = app().frame_start_hooks();
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            hooks.push_back([this, phase, x, y] { app().input().touch(0, phase, {x, y}); });
            step();
            hooks.pop_back();
        }
    }
    bool black_screen_on() { return obj("AdsManager/BannerUI/BlackScreen")->active_self(); }
    bool banner_visible() { return mgr().admobBannerView && mgr().admobBannerView->visible(); }
};

}  // namespace sy::test
