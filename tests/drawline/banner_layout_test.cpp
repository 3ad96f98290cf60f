// Draw Line with the ad manager running: the HUD sits below the banner strip while it is up, and the failed
// card moves beside the 300x250 banner while that is up and back to the middle when it goes.
#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "platform/ui/covered_areas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class DrawLineBanners : public DrawLineTest {
protected:
    void SetUp() override {
        DrawLineTest::SetUp();
        device_memory_mb_ = 2048;
        write_text(data_.file("ad_sandbox.json"),
                   nlohmann::json({{"latency", 0.2}, {"init_latency", 0.2},
                                   {"Admob", {{"banner", {{"fill", 1.0}}}, {"adaptive", {{"fill", 1.0}}}, {"interstitial", {{"fill", 0.0}}}}},
                                   {"VideoNet", {{"interstitial", {{"fill", 0.0}}}}}})
                       .dump());
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"}]})", "AdsHolder"));
        step_seconds(4.0);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
    }
    UiRect rect(const std::string& path) {
        app().system<UiSystem>().layout();
        return obj(path)->get_component<RectTransform>()->screen_rect();
    }
    std::optional<CoveredAreas::Area> area(const std::string& name) {
        for (const auto& a : app().system<CoveredAreas>().areas())
            if (a.name == name) return a;
        return std::nullopt;
    }
};

TEST_F(DrawLineBanners, HudBelowTheStripAndTheFailedCardBesideTheRectangle) {
    ASSERT_TRUE(load_scene("DrawLine"));
    // The level asks for the standard banner as it starts.
    ASSERT_TRUE(step_until([this] { return area("banner strip").has_value() && area("banner 320x50").has_value(); }, 5.0));
    const auto strip = *area("banner strip");
    const UiRect pause = rect("Canvas/Hud/PauseButton");
    EXPECT_LE(pause.y + pause.height, strip.rect.y + 0.5f) << "the pause button is below the strip";
    EXPECT_GT(pause.y + pause.height, strip.rect.y - 60.0f) << "and right below it";

    obj("GamePlay")->get_component<Drawline_GamePlay>()->OnFailed();
    ASSERT_TRUE(step_until([this] { return area("adaptive frame").has_value(); }, 5.0)) << "the failed screen shows the 300x250 banner";
    const auto frame = *area("adaptive frame");
    const UiRect card = rect("Canvas/FailedPanel/Card");
    EXPECT_FALSE(rects_meet(card, frame.rect));
    EXPECT_GE(card.x, frame.rect.x + frame.rect.width - 0.5f) << "beside the rectangle";
    for (const char* b : {"Canvas/FailedPanel/Card/Retry", "Canvas/FailedPanel/Card/Menu"})
        EXPECT_FALSE(rects_meet(rect(b), frame.rect)) << b;
    // In landscape the free side is about half the screen.
    const UiRect free = app().system<CoveredAreas>().free_rect();
    EXPECT_NEAR(free.width / 1280.0f, 0.5f, 0.08f);

    MyAdsManager::Instance()->hideAdaptiveBanner();
    MyAdsManager::Instance()->HideAdmobBanner();
    const UiRect back = rect("Canvas/FailedPanel/Card");
    EXPECT_NEAR(back.center().x, 640.0f, 1.0f) << "back in the middle";
    EXPECT_NEAR(rect("Canvas/Hud/PauseButton").y + rect("Canvas/Hud/PauseButton").height, 720.0f - 40.0f * 2.0f / 3.0f, 1.0f)
        << "the HUD back at the top";
}

}  // namespace
}  // namespace sy::test
