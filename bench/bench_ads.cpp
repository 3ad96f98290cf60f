// What the ads cost a frame.
//
//   cmake --build build --target bench_ads
//   xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_ads --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Headless: the manager's idle frame with everything loaded and a banner up, a frame with a full-screen ad
// counting down, and the networks' notification queue. In a window (under Xvfb, llvmpipe, 1280x720; skipped
// without a DISPLAY): the ads demo screen with its banner strip, and the same screen under a full-screen ad —
// one App frame plus glFinish each, the swap left out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "app/register_all.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

struct TempData {
    explicit TempData(const char* name) : path(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempData() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

sy::AppOptions options(const TempData& dir, bool headless) {
    sy::AppOptions o;
    o.headless = headless;
    o.data_dir = dir.path.string();
    o.device_memory_mb = 4096;
    o.log_to_stderr = false;
    return o;
}

// Lets the start-up sequence run and every first load answer, then closes the app-open ad if one came.
void settle(sy::App& app) {
    app.step_seconds(12.0);
    if (auto* overlay = app.system<sy::AdNetworks>().overlay()) overlay->Close();
    app.step_seconds(1.0);
}

std::unique_ptr<sy::App> make_headless(const TempData& dir) {
    auto app = std::make_unique<sy::App>(options(dir, true));
    sy::register_all_types(app->types());
    app->scenes().load_json_now(nlohmann::json::parse(R"({"objects": [{"prefab": "AdsManager"}]})"), "Bench");
    settle(*app);
    return app;
}

void present_forever(sy::AdNetworks& nets) {
    sy::AdPresentation p;
    p.network = "Admob";
    p.format = "Interstitial";
    p.duration = 1e9;
    nets.present(std::move(p));
}

void BM_IdleFrameWithBanner(benchmark::State& state) {
    TempData dir("stuntyard-bench-ads");
    auto app = make_headless(dir);
    sy::Vela_AdsManager::ShowBanner();
    app->step_seconds(2.0);
    for (auto _ : state) app->step_frame();
}
BENCHMARK(BM_IdleFrameWithBanner);

void BM_FrameWithFullScreenAd(benchmark::State& state) {
    TempData dir("stuntyard-bench-ads2");
    auto app = make_headless(dir);
    auto& nets = app->system<sy::AdNetworks>();
    for (auto _ : state) {
        if (!nets.presenting()) {
            state.PauseTiming();
            present_forever(nets);
            state.ResumeTiming();
        }
        app->step_frame();
    }
}
BENCHMARK(BM_FrameWithFullScreenAd);

// 64 notifications posted for the next frame and delivered in it.
void BM_NotificationQueue(benchmark::State& state) {
    TempData dir("stuntyard-bench-ads3");
    sy::App app(options(dir, true));
    sy::register_all_types(app.types());
    auto& nets = app.system<sy::AdNetworks>();
    int delivered = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) nets.post(0.0, [&delivered] { ++delivered; });
        app.step_frame();
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_NotificationQueue);

// The ads demo screen in a window: arg 0 with the standard banner up, arg 1 under a full-screen ad.
void BM_WindowedDemoFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY; run under xvfb-run");
        return;
    }
    TempData dir("stuntyard-bench-ads4");
    auto presentation = sy::make_sdl_presentation();
    auto app = std::make_unique<sy::App>(options(dir, false));
    sy::register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<sy::Renderer>().on_demand_frames = false;  // the cost of drawing each frame is what is measured
    if (!app->scenes().load_now("AdsDemo")) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 13 * 60; ++i) app->step(1.0 / 60.0);  // start-up, loads, banner (4 s after start)
    if (auto* overlay = app->system<sy::AdNetworks>().overlay()) overlay->Close();
    for (int i = 0; i < 60; ++i) app->step(1.0 / 60.0);
    if (state.range(0) == 1) present_forever(app->system<sy::AdNetworks>());
    for (int i = 0; i < 10; ++i) {
        app->step(1.0 / 60.0);
        glFinish();
    }
    for (auto _ : state) {
        app->step(1.0 / 60.0);
        glFinish();
    }
    auto& ui = app->system<sy::UiSystem>();
    state.counters["draw_calls"] = ui.last_draw_calls();
    state.counters["quads"] = ui.last_quad_count();
    app.reset();  // before the presentation: GL objects go while the context lives
}
BENCHMARK(BM_WindowedDemoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
