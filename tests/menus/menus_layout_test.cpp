// Where the menu screens put things, at 800x600 and 1280x720, laid out as the player sees them: the hub with
// its banner up, the garage on a locked car with the test-drive card, the level grid with its environment row.
// Nothing that the player reads or taps may lie on another such thing, on the car on the stand, or on the
// white edge line of the road in the hub's scenery; the sun stays clear of the top bar.
#include <functional>
#include <sstream>

#include "ads/my_ads_manager.hpp"
#include "menus/vela_player_selection.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

bool meet(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string str(const UiRect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

class MenusLayout : public MenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    AppOptions options() override {
        AppOptions o = MenuTest::options();
        o.window_width = GetParam().first;
        o.window_height = GetParam().second;
        return o;
    }
    void SetUp() override {
        MenuTest::SetUp();
        app().device().set_resolution(GetParam().first, GetParam().second, false);
    }
    // Brings the ad layer up with a banner that fills at once, as the splash does before the hub.
    void with_banner() {
        write_text(data_.file("ad_sandbox.json"), R"({"latency": 0.2, "init_latency": 0.2, "Admob": {"banner": {"fill": 1.0},
                   "app_open": {"fill": 0.0}, "interstitial": {"fill": 0.0}}, "VideoNet": {"interstitial": {"fill": 0.0}}})");
        restart_app();
        app().device().set_resolution(GetParam().first, GetParam().second, false);
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"}]})", "AdsHolder"));
        step_seconds(4.0);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
    }
    UiRect rect(const std::string& path) {
        app().system<UiSystem>().layout();
        GameObject* o = obj(path);
        EXPECT_NE(o, nullptr) << path;
        EXPECT_TRUE(o && o->active_in_hierarchy()) << path << " is not on screen";
        auto* rt = o ? o->get_component<RectTransform>() : nullptr;
        return rt ? rt->screen_rect() : UiRect{};
    }
    // Every pair of `paths` apart.
    void apart(const std::vector<std::string>& paths) {
        std::vector<UiRect> rs;
        for (const auto& p : paths) rs.push_back(rect(p));
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(meet(rs[i], rs[j])) << paths[i] << " " << str(rs[i]) << " meets " << paths[j] << " " << str(rs[j]);
    }
    // The screen rectangle of everything drawn under `path` (a car on the stand).
    UiRect drawn(const std::string& path) {
        Camera* cam = Camera::main(app());
        EXPECT_NE(cam, nullptr);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        std::function<void(GameObject&)> visit = [&](GameObject& g) {
            if (!g.active_self()) return;
            if (auto* f = g.get_component<MeshFilter>(); f && f->mesh && cam) {
                const Bounds b = f->mesh->bounds().transformed(g.world_matrix());
                for (int k = 0; k < 8; ++k) {
                    const glm::vec3 p{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
                    const glm::vec3 s = cam->world_to_screen_point(p);
                    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
                }
            }
            for (const auto& c : g.children()) visit(*c);
        };
        if (GameObject* o = obj(path)) visit(*o);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    float unit() { return static_cast<float>(GetParam().second) / 1080.0f; }  // screen pixels per canvas unit
};

TEST_P(MenusLayout, TheHubsButtonsCaptionsAndSunStayApart) {
    with_banner();
    ASSERT_TRUE(load_scene("MainMenu"));
    ASSERT_TRUE(step_until([this] { return log_has("Main menu ready"); }, 2.0));
    for (const char* panel : {"Canvas/DailyPanel", "Canvas/WelcomePanel", "Canvas/ProfileAskPanel"}) obj(panel)->set_active(false);
    step_seconds(2.0);
    ASSERT_TRUE(MyAdsManager::Instance()->admobBannerView && MyAdsManager::Instance()->admobBannerView->visible()) << "the hub shows its banner";
    apart({"Canvas/TopBar/Profile", "Canvas/TopBar/Coins", "Canvas/TopBar/Settings", "Canvas/Title/Label", "Canvas/Subtitle",
           "Canvas/Play", "Canvas/Daily", "Canvas/Daily/Caption", "Canvas/FreeCoins", "Canvas/FreeCoins/Caption", "Canvas/NoAds",
           "Canvas/NoAds/Caption", "Canvas/Help", "Canvas/Help/Caption", "Canvas/Rate", "Canvas/MoreFun", "Canvas/Privacy",
           "Canvas/Quit", "Canvas/Promo/Banner", "Canvas/Featured"});
    // The sun is not behind the top bar or the title.
    apart({"Backdrop/Sun", "Canvas/TopBar/Profile", "Canvas/TopBar/Coins", "Canvas/Title/Label"});
    // The road's white edge line in the scenery: 258.6 to 265.9 units above the bottom.
    const UiRect line{0.0f, 258.6f * unit(), static_cast<float>(GetParam().first), 7.3f * unit()};
    for (const char* caption : {"Canvas/Daily/Caption", "Canvas/FreeCoins/Caption", "Canvas/NoAds/Caption", "Canvas/Help/Caption"})
        EXPECT_FALSE(meet(rect(caption), line)) << caption << " " << str(rect(caption)) << " lies on the road's edge line";
}

TEST_P(MenusLayout, TheGaragesControlsStayOffEachOtherAndTheCar) {
    ASSERT_TRUE(load_scene("PlayerSelection"));
    ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    auto& garage = *obj("Selection")->get_component<Vela_PlayerSelection>();
    garage.Next();  // a car for sale: lock badge, price, buy
    obj("Canvas/TestDrive")->set_active(true);
    obj("Canvas/TestDrive/Watch")->set_active(true);
    step_seconds(6.0);  // the turntable's turn is over
    const std::vector<std::string> controls = {"Canvas/TopBar/Back", "Canvas/TopBar/Title", "Canvas/TopBar/Coins", "Canvas/Locked",
                                               "Canvas/Stats", "Canvas/PriceTag", "Canvas/Buy", "Canvas/FreeRide", "Canvas/TimeTrial",
                                               "Canvas/Prev", "Canvas/Next", "Canvas/TestDrive"};
    apart(controls);
    const UiRect car = drawn("Turntable/Vehicle 1");
    ASSERT_GT(car.width, 10.0f);
    for (const auto& c : controls) EXPECT_FALSE(meet(rect(c), car)) << c << " " << str(rect(c)) << " covers the car " << str(car);
}

TEST_P(MenusLayout, TheLevelGridLeavesRoomForTheEnvironmentRow) {
    GameManager::Instance().currentGameMode = GameMode::MegaRamp;
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(load_scene("LevelSelection"));
    ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    step_seconds(0.5);
    // The header sits on the card's top edge; each of the two keeps clear of the rest.
    for (const char* part : {"Canvas/MegaRmapModeLevels/Card/Header", "Canvas/MegaRmapModeLevels/Card/Face"})
        apart({part, "Canvas/TopBar/Back", "Canvas/TopBar/Coins", "Canvas/Environments/Sunny", "Canvas/Environments/Night",
               "Canvas/Environments/Mountains", "Canvas/Environments/City", "Canvas/Environments/Desert"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenusLayout, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& size) { return "W" + std::to_string(size.param.first) + "x" + std::to_string(size.param.second); });

}  // namespace
}  // namespace sy::test
