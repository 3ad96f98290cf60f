// The track builder's costs. Figures (medians):
//  - EditorRebuild: one kept edit in the editor on the largest shipped level (by triangles): the builder's
//    run over the whole piece list, the scene objects of the shown track made again, and the colliders' trees
//    built on the next physics step; goal 50 ms. "build_ms" is the builder's part alone.
//  - ShareCode: the largest level's share code, made and read back (its length is a counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "driving/editor/player_tracks.hpp"
#include "driving/editor/track_code.hpp"
#include "driving/editor/track_draft.hpp"
#include "driving/editor/track_editor.hpp"
#include "core/strict_fields.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shipped level with the most triangles, as text.
std::string largest_level(App& app, std::string& name) {
    std::string best;
    int most = -1;
    for (const auto& mode : std::filesystem::directory_iterator(std::filesystem::path(app.options().content_dir) / "levels"))
        for (const auto& f : std::filesystem::directory_iterator(mode.path())) {
            if (f.path().extension() != ".json" || f.path().filename().string().rfind("level_", 0) != 0) continue;
            std::string text, error;
            TrackBuild b;
            if (!read_text_file(f.path().string(), "level", text, error) || !build_track_text(text, "level", b, error)) continue;
            if (b.triangle_count() > most) most = b.triangle_count(), best = text, name = mode.path().filename().string() + "/" + f.path().filename().string();
        }
    return best;
}

void BM_EditorRebuild(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "stuntyard-bench-editor";
    std::filesystem::remove_all(data);
    AppOptions o;
    o.headless = true;
    o.data_dir = data.string();
    o.log_to_stderr = false;
    App app(o);
    register_all_types(app.types());
    std::string name;
    TrackDraft draft;
    std::string error;
    if (!draft.Load(largest_level(app, name), name, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlayerTrack t;
    t.name = "Largest";
    t.level = draft.Text();
    PlayerTracks(app).Save(t);
    app.scenes().load_now("TrackEditor");
    app.step_frame();
    TrackEditor* editor = app.find_object_of_type<TrackEditor>();
    editor->EditTrack(0);
    app.step_frame();
    std::vector<double> ms, build_ms;
    bool more = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (more) editor->MoreCoins();
        else editor->FewerCoins();
        more = !more;
        app.system<Physics3D>().physics_step(0.02f);  // the new colliders' trees are built on their first step
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        TrackBuild b;
        const auto b0 = Clock::now();
        build_track_text(editor->draft().Text(), "t", b, error);
        build_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - b0).count());
        app.step_frame();  // the old track's objects go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(ms);
    state.counters["build_ms"] = median(build_ms);
    state.counters["pieces"] = editor->draft().Count();
    state.counters["triangles"] = editor->draft().build().triangle_count();
    state.SetLabel(name);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_EditorRebuild)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_ShareCode(benchmark::State& state) {
    AppOptions o;
    o.headless = true;
    o.log_to_stderr = false;
    o.data_dir = (std::filesystem::temp_directory_path() / "stuntyard-bench-editor-code").string();
    App app(o);
    std::string name, error, back;
    TrackDraft draft;
    draft.Load(largest_level(app, name), name, error);
    const std::string text = draft.Text();
    size_t length = 0;
    for (auto _ : state) {
        const std::string code = TrackCode::encode(text, error);
        if (!TrackCode::decode(code, back, error)) state.SkipWithError(error.c_str());
        length = code.size();
    }
    state.counters["code_chars"] = static_cast<double>(length);
    state.counters["json_bytes"] = static_cast<double>(text.size());
    state.SetLabel(name);
}
BENCHMARK(BM_ShareCode)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
