// Frame cost of the 3D renderer in a real window (run under xvfb-run with Mesa llvmpipe at 1280x720).
// Frames are timed with glFinish, so the figure is what the GPU (here: the CPU rasteriser) really spent.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.hpp"
#include "platform/device/device.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {
namespace {

struct Window {
    std::unique_ptr<Presentation> presentation;  // outlives the App
    std::unique_ptr<App> app;
    bool ok = false;
    std::string error;
};

std::unique_ptr<Window> open_window(const std::string& data_dir) {
    auto w = std::make_unique<Window>();
    AppOptions o;
    o.headless = false;
    o.data_dir = data_dir;
    o.log_to_stderr = false;
    w->presentation = make_sdl_presentation();
    w->app = std::make_unique<App>(o);
    register_all_types(w->app->types());
    w->ok = w->presentation->open(*w->app, w->error);
    // The cost of drawing each frame is what is measured, changed or not.
    if (w->ok) w->app->system<Renderer>().on_demand_frames = false;
    return w;
}

void close_window(std::unique_ptr<Window>& w) {
    w->app.reset();
    w->presentation.reset();
    w.reset();
}

// A HUD over the 3D view: `quads` images (flat and rounded) in a canvas.
nlohmann::json hud(int quads) {
    using nlohmann::json;
    json children = json::array();
    for (int i = 0; i < quads; ++i) {
        const int col = i % 25, row = i / 25;
        json image = {{"type", "Image"}, {"color", json::array({0.1 + 0.03 * col, 0.3, 0.2 + 0.08 * row, 0.85})}};
        if (i % 3 == 1) image["cornerRadius"] = 10;
        children.push_back({{"name", "Chip" + std::to_string(i)},
                            {"components",
                             json::array({{{"type", "RectTransform"},
                                           {"anchorMin", {0, 0}},
                                           {"anchorMax", {0, 0}},
                                           {"pivot", {0, 0}},
                                           {"anchoredPosition", {20 + col * 75, 20 + row * 60}},
                                           {"sizeDelta", {64, 48}}},
                                          image})}});
    }
    return {{"name", "HUD"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", children}};
}

// A scene of `triangles` lit, fogged triangles in `objects` meshes (a ground plane plus spheres), with
// sky, one particle system when asked, and `ui_quads` UI images over it.
void build_scene(App& app, int triangles, int objects, bool particles, int ui_quads = 0) {
    nlohmann::json doc = {{"settings",
                           {{"fog", {{"enabled", true}, {"color", "#c9d7e6"}, {"start", 20}, {"end", 120}}},
                            {"sky", {{"top", "#2f6bcc"}, {"horizon", "#c9d7e6"}}}}},
                          {"objects", nlohmann::json::array()}};
    if (ui_quads > 0) doc["objects"].push_back(hud(ui_quads));
    app.scenes().load_json_now(doc, "Bench");
    GameObject* cam = app.create_object("Camera");
    cam->tag = "MainCamera";
    cam->set_position({0, 12, -30});
    cam->set_euler_angles({20, 0, 0});
    cam->add_component<Camera>()->farClipPlane = 300;
    GameObject* sun = app.create_object("Sun");
    sun->set_euler_angles({50, -30, 0});
    sun->add_component<Light>();

    auto material = std::make_shared<Material>();
    material->color = Color(0.8f, 0.6f, 0.4f, 1);
    if (triangles <= 0) return;  // sky only
    GameObject* ground = app.create_object("Ground");
    auto* gf = ground->add_component<MeshFilter>();
    gf->mesh = std::make_shared<Mesh>(mesh_builder::plane(200, 200, 20));  // 800 triangles
    auto* gr = ground->add_component<MeshRenderer>();
    gr->material = material;
    gr->isStatic = true;

    const int per_object = std::max(2, (triangles - 800) / std::max(1, objects));
    // A sphere of s segments and r rings has 2 s (r - 1) triangles; pick r = s / 2.
    int seg = 4;
    while (2 * (seg + 2) * ((seg + 2) / 2 - 1) <= per_object) seg += 2;
    auto sphere = std::make_shared<Mesh>(mesh_builder::sphere(1.0f, seg, seg / 2));
    const int cols = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(objects))));
    for (int i = 0; i < objects; ++i) {
        GameObject* go = app.create_object("Ball");
        go->set_position({(static_cast<float>(i % cols) - static_cast<float>(cols) / 2.0f) * 2.5f, 1.0f,
                          static_cast<float>(i / cols) * 2.5f});
        go->add_component<MeshFilter>()->mesh = sphere;
        auto* r = go->add_component<MeshRenderer>();
        r->material = material;
        r->color = Color(0.3f + 0.7f * static_cast<float>(i % 3) / 2.0f, 0.5f, 0.9f, 1.0f);
    }
    if (particles) {
        GameObject* fx = app.create_object("Sparks");
        fx->set_position({0, 2, 5});
        fx->set_euler_angles({-90, 0, 0});
        auto* ps = fx->add_component<ParticleSystem>();
        ps->rateOverTime = 300;
        ps->startLifetime = {1.0f, 1.5f};
        ps->startSize = {0.3f, 0.6f};
        ps->gravityModifier = 0.5f;
    }
}

// Times frames of the scene `build` makes: App::step plus glFinish each, the swap left out.
void frame_loop(benchmark::State& state, const std::function<void(App&)>& build) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    char tmpl[] = "/tmp/stuntyard-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    auto w = open_window(dir);
    if (!w->ok) {
        state.SkipWithError(w->error.c_str());
        close_window(w);
        return;
    }
    App& app = *w->app;
    build(app);
    for (int i = 0; i < 30; ++i) {  // warm up: uploads, particle fill
        app.step(1.0 / 60.0);
        w->presentation->present(app, "");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app.step(1.0 / 60.0);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        w->presentation->present(app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    const auto& stats = app.system<Renderer>().last_frame();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.draw_calls;
    if (app.system<UiSystem>().last_quad_count() > 0) {
        state.counters["ui_quads"] = app.system<UiSystem>().last_quad_count();
        state.counters["ui_draw_calls"] = app.system<UiSystem>().last_draw_calls();
    }
    close_window(w);
    std::filesystem::remove_all(dir);
}

void frame_loop(benchmark::State& state, int triangles, int objects, bool particles, int ui_quads = 0) {
    frame_loop(state, [=](App& app) { build_scene(app, triangles, objects, particles, ui_quads); });
}

// The target frame: about 30,000 lit, fogged triangles, sky, a particle system and 200 UI quads.
void BM_Frame30kTriangles(benchmark::State& state) { frame_loop(state, 30000, 30, true, 200); }
BENCHMARK(BM_Frame30kTriangles)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// The same budget where the triangles fill the screen: a 30,000-triangle ground that covers the lower
// half of the view, under sky, a particle system and 200 UI quads.
void BM_Frame30kTrianglesFillingTheScreen(benchmark::State& state) {
    frame_loop(state, [](App& app) {
        build_scene(app, 0, 0, false, 200);
        auto material = std::make_shared<Material>();
        material->color = Color(0.4f, 0.7f, 0.3f, 1);
        GameObject* ground = app.create_object("Terrain");
        ground->add_component<MeshFilter>()->mesh = std::make_shared<Mesh>(mesh_builder::plane(300, 300, 122));
        auto* gr = ground->add_component<MeshRenderer>();
        gr->material = material;
        gr->isStatic = true;
        GameObject* fx = app.create_object("Sparks");
        fx->set_position({0, 2, 5});
        fx->set_euler_angles({-90, 0, 0});
        fx->add_component<ParticleSystem>()->rateOverTime = 300;
    });
}
BENCHMARK(BM_Frame30kTrianglesFillingTheScreen)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// The floor: a frame of nothing but sky.
void BM_FrameSkyOnly(benchmark::State& state) { frame_loop(state, 0, 0, false); }
BENCHMARK(BM_FrameSkyOnly)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// Budgets: triangles at a few draws, and draws of small meshes.
void BM_FrameTriangles(benchmark::State& state) { frame_loop(state, static_cast<int>(state.range(0)), 30, false); }
BENCHMARK(BM_FrameTriangles)->Arg(10000)->Arg(50000)->Arg(80000)->Arg(120000)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_FrameDrawCalls(benchmark::State& state) { frame_loop(state, 20000, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_FrameDrawCalls)->Arg(100)->Arg(400)->Arg(1000)->Arg(2500)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// Process start to the first presented frame of the sample scene (the window, GL context, scene load and
// first frame, shader compiles included): the game logs "First frame shown" right after its first swap,
// and the time from starting the process to reading that line from its pipe is the figure.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    // The game binary of this build: build/app/stuntyard beside build/bench/.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string bin = (build / "app" / "stuntyard").string();
    const std::string dir = "/tmp/stuntyard-bench-start";
    std::filesystem::create_directories(dir);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = ::popen((bin + " --start-scene Sample3D --seconds 0.05 --data-dir " + dir + " 2>&1").c_str(), "r");
        if (!p) {
            state.SkipWithError("the game did not start");
            break;
        }
        char line[1024];
        bool shown = false;
        auto t1 = t0;
        while (std::fgets(line, sizeof line, p))
            if (!shown && std::strstr(line, "First frame shown")) {
                t1 = std::chrono::steady_clock::now();
                shown = true;
            }
        const int rc = ::pclose(p);
        if (rc != 0 || !shown) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
