// Saving and loading a full save record (20 vehicles, 10 modes, 7 daily cards). The argument says whether
// a save waits for the disk (fsync of the file and its folder): 0 measures our own work, 1 what a player waits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"

namespace {

// Times writing and reading the save file through Vela_SaveLoad, using one filled record. Each
// benchmark builds a BenchApp, which opens a headless App on its own random temp folder, fills the
// shared SaveData and saves once, so a file already exists when the timed loop begins. The
// destructor then takes away the App and the folder.
struct BenchApp {
    std::filesystem::path dir;
    std::unique_ptr<sy::App> app;
    explicit BenchApp(bool sync) {
        dir = std::filesystem::temp_directory_path() / ("stuntyard-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        sy::AppOptions o;
        o.headless = true;
        o.data_dir = dir.string();
        o.log_to_stderr = false;
        app = std::make_unique<sy::App>(o);
        sy::Vela_SaveLoad::set_sync_writes(sync);
        sy::SaveData& r = sy::SaveData::Instance();
        r.playerName = "Bench Driver";
        r.Coins = 123456;
        for (int i = 0; i < 20; ++i) r.players.push_back({"Vehicle " + std::to_string(i), i > 3});
        r.gameModes.emplace();
        for (int i = 0; i < 10; ++i) r.gameModes->push_back({"Mode " + std::to_string(i), i > 2, i % 3});
        r.dailyRewardsData.emplace();
        for (int i = 0; i < 7; ++i) r.dailyRewardsData->rewards.push_back({"Day " + std::to_string(i + 1), i < 2});
        sy::Vela_SaveLoad::SaveProgress();
    }
    ~BenchApp() {
        // Reset by hand because members are destroyed only after this body, when the data folder
        // would already be gone.
        app.reset();
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SaveProgress(benchmark::State& state) {
    BenchApp b(state.range(0) != 0);
    for (auto _ : state) sy::Vela_SaveLoad::SaveProgress();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(sy::Vela_SaveLoad::GetSavePath()));
}
BENCHMARK(BM_SaveProgress)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
    // Waiting for the disk matters to writes, so it is off here: the loop only loads.
    BenchApp b(false);
    for (auto _ : state) sy::Vela_SaveLoad::LoadProgress();
    b.app->log().clear();
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
