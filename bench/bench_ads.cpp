// What the ads cost a frame: the manager's idle frame with everything loaded and a banner up, and a frame
// with a full-screen ad counting down.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "app/register_all.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"

namespace {

std::unique_ptr<sy::App> make_app(const std::string& dir) {
    sy::AppOptions o;
    o.headless = true;
    o.data_dir = dir;
    o.device_memory_mb = 4096;
    o.log_to_stderr = false;
    auto app = std::make_unique<sy::App>(o);
    sy::register_all_types(app->types());
    app->scenes().load_json_now(nlohmann::json::parse(R"({"objects": [{"prefab": "AdsManager"}]})"), "Bench");
    app->step_seconds(12.0);
    // Close the app-open ad of the start-up, if one came.
    if (auto* overlay = app->system<sy::AdNetworks>().overlay()) overlay->Close();
    app->step_seconds(1.0);
    return app;
}

void BM_IdleFrameWithBanner(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "stuntyard-bench-ads";
    std::filesystem::create_directories(dir);
    auto app = make_app(dir.string());
    sy::Vela_AdsManager::ShowBanner();
    app->step_seconds(2.0);
    for (auto _ : state) app->step_frame();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleFrameWithBanner);

void BM_FrameWithFullScreenAd(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "stuntyard-bench-ads2";
    std::filesystem::create_directories(dir);
    auto app = make_app(dir.string());
    auto& nets = app->system<sy::AdNetworks>();
    for (auto _ : state) {
        if (!nets.presenting()) {
            state.PauseTiming();
            sy::AdPresentation p;
            p.network = "Admob";
            p.format = "Interstitial";
            p.duration = 1e9;
            nets.present(std::move(p));
            state.ResumeTiming();
        }
        app->step_frame();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithFullScreenAd);

}  // namespace
