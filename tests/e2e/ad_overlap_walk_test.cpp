// Every shipped scene with the banners up: no button, toggle, slider, field or text of the scene meets what
// the ads cover — the scene as it starts against the standard banner and its strip, each of its panels
// (every hidden part of a canvas that holds a control) against those and the 300x250 banner with its frame —
// and none is off screen, at window shapes from 4:3 to 21:9 and in portrait.
// New scenes in content/scenes/ are walked without being named here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/covered_areas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Scenes where no ad can be on screen, and why.
const std::map<std::string, std::string> kNoAds = {
    {"Consent", "the ad manager starts only after the dialog is answered (ConsentTest.NoAdAndNoAnalyticsUntilTheDialogIsAnswered)"},
};

std::vector<std::string> shipped_scenes(const App& app) {
    std::vector<std::string> names;
    const std::filesystem::path dir = std::filesystem::path(app.options().content_dir) / "scenes";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string path_of(const GameObject& g) {
    std::string p = g.name;
    for (const GameObject* q = g.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

void each_object(GameObject& g, const std::function<void(GameObject&)>& fn) {
    fn(g);
    for (const auto& k : g.children()) each_object(*k, fn);
}

bool has_control(GameObject& g) {
    bool found = false;
    each_object(g, [&found](GameObject& o) { found = found || o.get_component<Selectable>() != nullptr; });
    return found;
}

// The ad layer's own objects are what is checked against, not what is checked.
bool ad_layer(GameObject& root) {
    return root.name == "AdBanner" || root.name == "AdOverlay" || root.get_component<MyAdsManager>() != nullptr;
}

class AdOverlapWalk : public AppTest {
protected:
    AppOptions options() override {
        AppOptions o = AppTest::options();
        o.window_width = width_;
        o.window_height = height_;
        return o;
    }

    // Brings the ad manager up in a scene of its own with banners that fill at once, puts both banners up,
    // then opens the scene (the banners stay, as they do across loads in the game) and shows them again in
    // case the scene hid them.
    bool open(const std::string& scene, std::string& why) {
        device_memory_mb_ = 2048;  // no app-open ad over the screen
        write_text(data_.file("ad_sandbox.json"),
                   nlohmann::json({{"latency", 0.2}, {"init_latency", 0.2},
                                   {"Admob", {{"banner", {{"fill", 1.0}}}, {"adaptive", {{"fill", 1.0}}}, {"interstitial", {{"fill", 0.0}}}}}})
                       .dump());
        restart_app();
        app().device().set_resolution(width_, height_, false);
        if (!load_scene_json(R"({"objects": [{"prefab": "AdsManager"}]})", "AdsHolder")) {
            why = app().scenes().last_error();
            return false;
        }
        step_seconds(4.0);
        MyAdsManager* m = MyAdsManager::Instance();
        if (!m) {
            why = "no ad manager";
            return false;
        }
        if (app().device().is_portrait()) {
            // A portrait screen has its banner at the bottom, as the orientation switch rebuilds it.
            GameManager::Instance().isPortrait = true;
            m->start_UnloadingAds();
            step_seconds(3.0);
        }
        m->ShowAdmobBanner();
        m->showAdaptiveBanner();
        step_seconds(1.5);
        if (!load_scene(scene)) {
            why = app().scenes().last_error();
            return false;
        }
        step_seconds(1.0);
        m->ShowAdmobBanner();
        m->showAdaptiveBanner();
        step_seconds(0.5);
        if (app().scenes().active_name() != scene) {
            why = "moved on to " + app().scenes().active_name();
            return false;
        }
        if (!m->admobBannerView || !m->admobBannerView->visible() || !m->adaptiveBannerView || !m->adaptiveBannerView->visible()) {
            why = "the banners did not come up";
            return false;
        }
        return true;
    }

    // Controls and texts of `within` (or of the whole scene) that meet a covered area.
    void check(const std::string& where, GameObject* within, std::vector<std::string>& faults) {
        UiSystem& ui = app().system<UiSystem>();
        ui.layout();
        const auto areas = app().system<CoveredAreas>().areas();
        auto visit = [&](GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            auto* rt = o.get_component<RectTransform>();
            if (!rt || !rt->canvas() || rt->alpha() < 0.01f) return;
            const Selectable* control = o.get_component<Selectable>();
            const Text* text = o.get_component<Text>();
            const bool counts = (control && control->is_interactable()) || (text && text->is_active_and_enabled() && !text->text.empty());
            if (!counts) return;
            const UiRect r = rt->screen_rect();
            const glm::vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
            if (r.x < -1.0f || r.y < -1.0f || r.x + r.width > screen.x + 1.0f || r.y + r.height > screen.y + 1.0f) {
                std::ostringstream s;
                s << where << ": " << path_of(o) << " [" << r.x << "," << r.y << " " << r.width << "x" << r.height << "] is off screen";
                faults.push_back(s.str());
            }
            for (const auto& a : areas)
                if (rects_meet(r, a.rect)) {
                    std::ostringstream s;
                    s << where << ": " << path_of(o) << " [" << r.x << "," << r.y << " " << r.width << "x" << r.height << "] meets "
                      << a.name;
                    faults.push_back(s.str());
                }
        };
        if (within) {
            each_object(*within, visit);
            return;
        }
        for (const auto& root : app().roots())
            if (!ad_layer(*root)) each_object(*root, visit);
    }

    // The screen as it starts must keep clear of the standard banner and its strip; every panel (each hidden
    // part of a canvas that holds a control: a result card, an offer, a dialog) also of the 300x250 banner,
    // which comes up over result and failure screens.
    void walk(const std::string& scene, std::vector<std::string>& faults) {
        const std::string where = scene + " " + std::to_string(width_) + "x" + std::to_string(height_);
        MyAdsManager& m = *MyAdsManager::Instance();
        m.hideAdaptiveBanner();
        check(where, nullptr, faults);
        std::vector<GameObject*> panels;
        for (const auto& root : app().roots()) {
            if (ad_layer(*root)) continue;
            each_object(*root, [&panels](GameObject& o) {
                if (!o.active_self() && o.get_component_in_parent<Canvas>() && has_control(o)) panels.push_back(&o);
            });
        }
        m.showAdaptiveBanner();
        for (GameObject* p : panels) {
            std::vector<GameObject*> opened;
            for (GameObject* g = p; g; g = g->parent())
                if (!g->active_self()) opened.push_back(g);
            for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->set_active(true);
            check(where + " with " + path_of(*p), p, faults);
            for (GameObject* g : opened) g->set_active(false);
        }
    }

    int width_ = 1280, height_ = 720;
};

TEST_F(AdOverlapWalk, NoControlOrTextOfAShippedSceneMeetsAnAd) {
    std::vector<std::string> faults;
    int walked = 0;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080}, std::pair{600, 1000}}) {
        width_ = w;
        height_ = h;
        for (const std::string& scene : shipped_scenes(app())) {
            if (kNoAds.count(scene)) continue;
            SCOPED_TRACE(scene);
            std::string why;
            ASSERT_TRUE(open(scene, why)) << scene << ": " << why;
            walk(scene, faults);
            ++walked;
        }
    }
    EXPECT_GE(walked, 4 * 8);
    std::ostringstream all;
    for (const auto& f : faults) all << f << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:\n" << all.str();
}

}  // namespace
}  // namespace sy::test
