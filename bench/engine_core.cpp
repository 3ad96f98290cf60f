// Engine-core costs: one frame of a busy scene, timed sequences, scene loads and copies of templates.
//
//   cmake --build build --target benches
//   build/bench/engine_core --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/type_registry.hpp"

namespace {

// A behaviour that does a little work every frame and keeps one timed sequence waiting.
class BenchSpinner : public sy::Behaviour {
public:
    float speed = 90.0f;
    // Filled by name from scene data: scene_json gives each child its root's name here, so a load
    // also has references to resolve. Roots, template objects and spinners added in code leave it
    // unset.
    sy::Handle<sy::GameObject> buddy;
    static void describe(sy::Describe<BenchSpinner>& d) { d.field("speed", &BenchSpinner::speed).field("buddy", &BenchSpinner::buddy); }
    // The sequence goes straight into a 1000-second wait, so a frame carries one parked sequence
    // per spinner rather than one resume per spinner.
    void start() override { start_routine(wait_long()); }
    void update() override { angle_ += speed * app().time().delta_time; }

private:
    sy::Routine wait_long() { co_await sy::wait_seconds(1000.0); }
    float angle_ = 0.0f;
};

// Owns many sequences that wait one frame after another.
class BenchTicker : public sy::Behaviour {
public:
    static void describe(sy::Describe<BenchTicker>&) {}
    // Shared by the sequences on this component: with 1000 of them, one frame adds 1000.
    long long ticks = 0;
    // Has no exit of its own, so it lasts until the sequence is stopped or destroyed. Each resume
    // adds one to ticks and then waits for the following frame.
    sy::Routine tick() {
        for (;;) {
            co_await sy::next_frame();
            ++ticks;
        }
    }
};

// Owns a folder for as long as it lives. The random suffix keeps the two inside one BenchApp
// apart.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("stuntyard-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to go would delete the folder
    // under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string str() const { return path_.string(); }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Member order matters: app is declared last, so it is destroyed first, while both folders still
// exist.
struct BenchApp {
    TempDir data;
    TempDir content;
    std::unique_ptr<sy::App> app;
    BenchApp() {
        sy::AppOptions o;
        o.headless = true;
        o.data_dir = data.str();
        o.content_dir = content.str();
        o.log_to_stderr = false;
        app = std::make_unique<sy::App>(o);
        sy::register_all_types(app->types());
        app->types().add<BenchSpinner>("BenchSpinner");
        app->types().add<BenchTicker>("BenchTicker");
    }
};

// Position, angle and speed come from the index, so the objects differ: i = 4 gives position (4,
// 2, -4), a y rotation of 4 and speed 14.
nlohmann::json object_json(int i) {
    const float f = static_cast<float>(i);
    return {{"name", "Obj" + std::to_string(i)},
            {"tag", "Untagged"},
            {"position", {f, 0.5f * f, -f}},
            {"rotation", {0.0f, f, 0.0f}},
            {"scale", {1.0f, 1.0f, 1.0f}},
            {"components", {{{"type", "BenchSpinner"}, {"speed", 10.0f + f}}}}};
}

// `count` objects: roots of ten children each, every child referring to its root.
nlohmann::json scene_json(int count) {
    nlohmann::json objects = nlohmann::json::array();
    int made = 0;
    // Each pass adds a root and up to nine children, ten objects together, so 500 gives 50 roots.
    // The inner check on made cuts the last group short when count is not a multiple of ten: 25
    // gives groups of 10, 10 and 5.
    while (made < count) {
        nlohmann::json root = object_json(made);
        const std::string root_name = root["name"];
        ++made;
        root["children"] = nlohmann::json::array();
        for (int k = 0; k < 9 && made < count; ++k, ++made) {
            nlohmann::json child = object_json(made);
            child["components"][0]["buddy"] = root_name;
            root["children"].push_back(std::move(child));
        }
        objects.push_back(std::move(root));
    }
    return {{"objects", objects}};
}

// A 50-object template: one root, seven branches of seven leaves.
nlohmann::json prefab_json() {
    nlohmann::json root = object_json(0);
    root["name"] = "Crowd";
    root["children"] = nlohmann::json::array();
    // Numbers the objects below the root: seven branches with six leaves each take 1 to 49, which
    // with the root makes 50.
    int n = 1;
    for (int b = 0; b < 7; ++b) {
        nlohmann::json branch = object_json(n++);
        branch["children"] = nlohmann::json::array();
        for (int l = 0; l < 6; ++l) branch["children"].push_back(object_json(n++));
        root["children"].push_back(std::move(branch));
    }
    return root;
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    for (int i = 0; i < 1000; ++i) app.create_object("Obj" + std::to_string(i))->add_component<BenchSpinner>();
    // Untimed frames first, so the spinners have started and hold their waits before measuring.
    app.step_frames(3);
    for (auto _ : state) app.step_frame();
    state.counters["sequences"] = static_cast<double>(app.routines().size());
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_Resume10000Sequences(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    BenchTicker* last = nullptr;
    for (int i = 0; i < 10; ++i) {
        last = app.create_object("Ticker" + std::to_string(i))->add_component<BenchTicker>();
        for (int k = 0; k < 1000; ++k) last->start_routine(last->tick());
    }
    app.step_frames(3);
    const long long before = last->ticks;
    for (auto _ : state) app.step_frame();
    // Reads the last ticker alone and scales by the ten tickers. Over 200 frames its ticks rise by
    // 200,000; times 10, divided by 200, that is 10,000 per frame.
    state.counters["resumed_per_frame"] =
        static_cast<double>(last->ticks - before) * 10.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Resume10000Sequences)->Unit(benchmark::kMillisecond);

void BM_LoadScene500Objects(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    const nlohmann::json doc = scene_json(500);
    // Each load replaces the previous scene, so its teardown is part of the figure.
    for (auto _ : state) {
        if (!app.scenes().load_json_now(doc, "Bench")) state.SkipWithError(app.scenes().last_error().c_str());
    }
    int objects = 0;
    app.for_each_object([&objects](sy::GameObject&) { ++objects; });
    state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

// Tearing a scene down: every behaviour's sequences are stopped as its object goes.
void BM_Unload1000ObjectsWithSequences(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    const nlohmann::json doc = scene_json(1000);
    const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
    for (auto _ : state) {
        state.PauseTiming();
        app.scenes().load_json_now(doc, "Bench");
        app.step_frame();  // starts run: each spinner now waits in a sequence
        state.ResumeTiming();
        // The one timed step: an empty scene replaces the full one, so the figure is mostly the
        // teardown of 1000 objects and their waiting sequences.
        app.scenes().load_json_now(empty, "Empty");
    }
}
BENCHMARK(BM_Unload1000ObjectsWithSequences)->Unit(benchmark::kMillisecond);

// Clears the copies between iterations so they don't pile up. The loop walks roots() while calling
// destroy, so it depends on that list staying unchanged until the step_frame below.
void destroy_clones(sy::App& app) {
    for (const auto& r : app.roots())
        if (r->name.ends_with("(Clone)")) app.destroy(r.get());
    app.step_frame();
}

void BM_Instantiate50ObjectPrefab100Times(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    std::filesystem::create_directories(b.content.path() / "prefabs");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next line reads it.
    std::ofstream(b.content.path() / "prefabs" / "Crowd.json") << prefab_json().dump(2);
    app.instantiate_prefab("Crowd");  // parses the file once; later copies come from memory
    for (auto _ : state) {
        // One iteration makes 100 copies of 50 objects, 5000 in all.
        for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(app.instantiate_prefab("Crowd"));
        state.PauseTiming();
        destroy_clones(app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectPrefab100Times)->Unit(benchmark::kMillisecond);

void BM_Instantiate50ObjectSceneObject100Times(benchmark::State& state) {
    BenchApp b;
    sy::App& app = *b.app;
    nlohmann::json doc = {{"objects", {prefab_json()}}};
    if (!app.scenes().load_json_now(doc, "Bench")) state.SkipWithError(app.scenes().last_error().c_str());
    // The original's name lacks the (Clone) ending, so destroy_clones passes it over and this
    // pointer stays usable across iterations.
    sy::GameObject* original = app.find("Crowd");
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(app.instantiate(*original));
        state.PauseTiming();
        destroy_clones(app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectSceneObject100Times)->Unit(benchmark::kMillisecond);

}  // namespace
