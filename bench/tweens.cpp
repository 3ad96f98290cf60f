// Cost of the tween engine: 500 tweens running at once.
//
//   cmake --build build --target benches
//   build/bench/tweens --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/register_all.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/type_registry.hpp"
#include "platform/tween/tweens.hpp"

namespace {

struct BenchApp {
    std::filesystem::path data;
    std::unique_ptr<sy::App> app;
    BenchApp() {
        std::random_device rd;
        data = std::filesystem::temp_directory_path() / ("stuntyard-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(data);
        sy::AppOptions o;
        o.headless = true;
        o.data_dir = data.string();
        o.log_to_stderr = false;
        app = std::make_unique<sy::App>(o);
        sy::register_all_types(app->types());
    }
    ~BenchApp() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;
};

// A mix like a busy screen: moves, scales, rotations, fades and counters, all long enough to outlast the run.
void start_500(sy::App& app) {
    auto& tweens = app.system<sy::Tweens>();
    for (int i = 0; i < 500; ++i) {
        sy::GameObject* o = app.create_object("T" + std::to_string(i));
        const float f = static_cast<float>(i);
        switch (i % 5) {
        case 0: tweens.move(*o, {f, 10.0f, -f}, 1e6f); break;
        case 1: tweens.scale(*o, 2.0f, 1e6f).set_ease(sy::Ease::OutElastic); break;
        case 2: tweens.local_rotate(*o, {0.0f, 180.0f, 0.0f}, 1e6f).set_ease(sy::Ease::Linear); break;
        case 3: {
            sy::ValueTweenDef<sy::Color> d;
            d.target = o->handle();
            d.get = [] { return sy::Color::white(); };
            d.set = [](const sy::Color&) {};
            d.end = sy::Color::clear();
            d.duration = 1e6f;
            tweens.create(d);
            break;
        }
        default: tweens.value(0.0f, 1.0f, 1e6f, [](float) {}, o->handle()).set_loops(-1, sy::LoopType::Yoyo); break;
        }
    }
}

// The whole frame of a scene whose only work is the 500 tweens.
void BM_Frame500Tweens(benchmark::State& state) {
    BenchApp b;
    start_500(*b.app);
    b.app->step_frames(3);
    for (auto _ : state) b.app->step_frame();
    state.counters["tweens"] = b.app->system<sy::Tweens>().running_count();
}
BENCHMARK(BM_Frame500Tweens)->Unit(benchmark::kMicrosecond);

// The tween phase alone.
void BM_Advance500Tweens(benchmark::State& state) {
    BenchApp b;
    start_500(*b.app);
    b.app->step_frames(3);
    auto& tweens = b.app->system<sy::Tweens>();
    for (auto _ : state) tweens.after_update();
    state.counters["tweens"] = tweens.running_count();
}
BENCHMARK(BM_Advance500Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
