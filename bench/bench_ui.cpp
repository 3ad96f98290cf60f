// A menu-like UI frame in a real window: 200 image quads (flat, rounded, radial fills) and 20 text
// labels, no 3D. Run under Xvfb (llvmpipe) at 1280x720:
//
//   cmake --build build --target benches
//   xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_ui --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Each iteration is one App frame plus glFinish, so the GL work is counted; the swap is left out. The
// counters give the median and 95th percentile of the frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

nlohmann::json menu_scene() {
    using nlohmann::json;
    json children = json::array();
    const int tiles = std::getenv("BENCH_TILES") ? std::atoi(std::getenv("BENCH_TILES")) : 200;
    for (int i = 0; i < tiles; ++i) {
        const int col = i % 20, row = i / 20;
        json image = {{"type", "Image"}, {"color", json::array({0.1 + 0.04 * col, 0.3, 0.2 + 0.07 * row, 1.0})}};
        if (i % 3 == 1) image["cornerRadius"] = 16;
        if (i % 10 == 9) {
            image["imageType"] = "Filled";
            image["fillMethod"] = "Radial360";
            image["fillAmount"] = 0.6;
        }
        children.push_back({{"name", "Tile" + std::to_string(i)},
                            {"components",
                             json::array({{{"type", "RectTransform"},
                                           {"anchorMin", {0, 0}},
                                           {"anchorMax", {0, 0}},
                                           {"pivot", {0, 0}},
                                           {"anchoredPosition", {20 + col * 94, 20 + row * 104}},
                                           {"sizeDelta", {86, 96}}},
                                          image})}});
    }
    const int labels = std::getenv("BENCH_LABELS") ? std::atoi(std::getenv("BENCH_LABELS")) : 20;
    for (int i = 0; i < labels; ++i) {
        children.push_back(
            {{"name", "Label" + std::to_string(i)},
             {"components",
              json::array({{{"type", "RectTransform"},
                            {"anchorMin", {0, 0}},
                            {"anchorMax", {0, 0}},
                            {"pivot", {0, 0}},
                            {"anchoredPosition", {20 + (i % 4) * 470, 20 + (i / 4) * 208}},
                            {"sizeDelta", {440, 60}}},
                           {{"type", "Text"},
                            {"text", i % 2 ? "LEVEL <color=#ffd000>" + std::to_string(i) + "</color>" : "Coins 12345"},
                            {"fontSize", 44},
                            {"raycastTarget", false}}})}});
    }
    return {{"objects", json::array({{{"name", "Canvas"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", children}}})}};
}

void BM_MenuFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY; run under xvfb-run");
        return;
    }
    sy::AppOptions options;
    options.headless = false;
    options.log_to_stderr = false;
    options.data_dir = "/tmp/sy_bench_ui";
    auto presentation = sy::make_sdl_presentation();
    auto app = std::make_unique<sy::App>(options);
    sy::register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<sy::Renderer>().on_demand_frames = false;  // the cost of drawing each frame is what is measured
    if (!app->scenes().load_json_now(menu_scene(), "BenchMenu")) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) {
        app->step(1.0 / 60.0);
        glFinish();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app->step(1.0 / 60.0);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Swapped outside the timing, as the game does each frame, so the window shows what is drawn.
        state.PauseTiming();
        presentation->present(*app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    auto& ui = app->system<sy::UiSystem>();
    state.counters["draw_calls"] = ui.last_draw_calls();
    state.counters["quads"] = ui.last_quad_count();
    app.reset();  // before the presentation: GL objects go while the context lives
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
