// Draw Line physics cost: a released 501-point line (an edge chain and 501 circles) with the car driving
// on it. Figures: the physics step while the car drives (median), the worst step while the line lands,
// and a whole headless frame while the car drives (median).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "drawline/drawline_level_data.hpp"
#include "drawline/line.hpp"
#include "drawline/lines_drawer.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

using namespace sy;

struct Scenario {
    std::unique_ptr<App> app;
    Physics2D* phys = nullptr;
    LinesDrawer* drawer = nullptr;
    std::vector<std::pair<TouchPhase, glm::vec2>> pending;
    int points = 0;
};

std::string temp_dir() {
    auto p = std::filesystem::temp_directory_path() / "stuntyard-bench-drawline";
    std::filesystem::create_directories(p);
    return p.string();
}

// Level 1 with a 501-point line, drawn through the input and released. `dense`: one straight line along
// the ground with the points 0.035 apart (every circle ends up on the ground); otherwise the scene's own
// spacing, so the 501 points make a flat scribble of stacked passes across the gap.
std::unique_ptr<Scenario> released_line(bool dense) {
    auto s = std::make_unique<Scenario>();
    AppOptions o;
    o.headless = true;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    s->app = std::make_unique<App>(o);
    App& app = *s->app;
    register_all_types(app.types());
    Scenario* raw = s.get();
    app.frame_start_hooks().push_back([raw] {
        for (const auto& t : raw->pending) raw->app->input().touch(0, t.first, t.second);
        raw->pending.clear();
    });
    SaveData::Instance().DrawLineLevel = 1;
    GameManager::Instance().Initialized = true;
    if (!app.scenes().load_now("DrawLine")) return nullptr;
    app.step_seconds(0.4);
    s->drawer = app.find_object_of_type<LinesDrawer>();
    s->phys = &app.system<Physics2D>();
    if (dense) s->drawer->linePointsMinDistance = 0.035f;
    const Camera* cam = Camera::main(app);
    if (!cam) return nullptr;
    auto screen = [cam](glm::vec2 p) {
        const glm::vec3 sp = cam->world_to_screen_point({p.x, p.y, 0.0f});
        return glm::vec2(sp.x, sp.y);
    };
    std::vector<glm::vec2> path;
    if (dense) {
        const glm::vec2 a{-9.8f, -1.55f}, b{12.5f, -1.55f};
        for (int i = 0; i <= 2400; ++i) path.push_back(a + (b - a) * (static_cast<float>(i) / 2400.0f));
    } else {
        // Back and forth from x -8.5 to 10.4, each pass 0.25 higher, one position every 0.26.
        for (int pass = 0; pass < 8; ++pass) {
            const float y = -1.6f + 0.25f * static_cast<float>(pass);
            for (int i = 0; i <= 72; ++i) {
                const float u = static_cast<float>(i) / 72.0f;
                path.push_back({pass % 2 ? 10.4f - 18.9f * u : -8.5f + 18.9f * u, y});
            }
        }
    }
    const glm::vec2 b = path.back();
    s->pending.emplace_back(TouchPhase::Began, screen(path.front()));
    app.step_frame();
    for (size_t i = 1; i < path.size() && !s->drawer->oneTimeDrawFlag; ++i) {
        s->pending.emplace_back(TouchPhase::Moved, screen(path[i]));
        app.step_frame();
    }
    if (!s->drawer->oneTimeDrawFlag) {
        s->pending.emplace_back(TouchPhase::Ended, screen(b));
        app.step_frame();
    }
    Line* line = s->drawer->game_object().child(0)->get_component<Line>();
    s->points = line ? line->pointsCount : 0;
    return s;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LandingWorstStep(benchmark::State& state) {
    const bool dense = state.range(0) != 0;
    double worst_all = 0.0;
    int points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = released_line(dense);
        points = s->points;
        state.ResumeTiming();
        double worst = 0.0;
        const auto steps0 = s->phys->step_count();
        const bool first_only = std::getenv("SY_BENCH_FIRST") != nullptr;
        CALLGRIND_TOGGLE_COLLECT;
        for (int f = 0; f < 120; ++f) {
            const auto before = s->phys->step_count();
            s->app->step_frame();
            if (first_only && f == 0) CALLGRIND_TOGGLE_COLLECT;
            if (s->phys->step_count() != before) {
                worst = std::max(worst, s->phys->last_step_seconds());
                if (std::getenv("SY_BENCH_TRACE"))
                    std::fprintf(stderr, "frame %d step %.3f ms contacts %d proxies %d height %d quality %.1f\n", f,
                                 s->phys->last_step_seconds() * 1e3, s->phys->world().GetContactCount(),
                                 s->phys->world().GetProxyCount(), s->phys->world().GetTreeHeight(),
                                 static_cast<double>(s->phys->world().GetTreeQuality()));
            }
        }
        if (!first_only) CALLGRIND_TOGGLE_COLLECT;
        benchmark::DoNotOptimize(steps0);
        state.SetIterationTime(worst);
        worst_all = std::max(worst_all, worst);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["worst_step_ms"] = worst_all * 1e3;
    state.counters["line_points"] = points;
}

void BM_StepCarOnLine(benchmark::State& state) {
    auto s = released_line(state.range(0) != 0);
    s->app->step_seconds(0.6);  // the line has landed and the car is on it
    std::vector<double> steps;
    CALLGRIND_TOGGLE_COLLECT;  // under callgrind --collect-atstart=no: count only these frames
    for (auto _ : state) {
        const auto before = s->phys->step_count();
        s->app->step_frame();
        const double t = s->phys->step_count() != before ? s->phys->last_step_seconds() : 0.0;
        if (t > 0.0) steps.push_back(t);
        state.SetIterationTime(t);
    }
    CALLGRIND_TOGGLE_COLLECT;
    state.counters["median_step_ms"] = median(steps) * 1e3;
}

void BM_FrameWhileDriving(benchmark::State& state) {
    auto s = released_line(state.range(0) != 0);
    s->app->step_seconds(0.6);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s->app->step_frame();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["median_frame_ms"] = median(frames) * 1e3;
}

// Argument 0: the scribble at the scene's spacing; 1: the dense line lying along the ground (worst case).
BENCHMARK(BM_LandingWorstStep)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepCarOnLine)->Arg(0)->Arg(1)->UseManualTime()->Iterations(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhileDriving)->Arg(0)->Arg(1)->UseManualTime()->Iterations(90)->Unit(benchmark::kMicrosecond);

}  // namespace
