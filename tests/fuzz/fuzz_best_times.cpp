// The best times file of the data folder (BestTimes.json): any bytes. A file that is refused is one warning
// that names it, the save is never written, and the first new best after it leaves a file that reads back.
#include <filesystem>

#include "core/best_times.hpp"
#include "core/vela_save_load.hpp"
#include "platform/device/prefs.hpp"
#include "platform/log/log.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    fuzz::clear_data_folder();
    const std::string path = fuzz::in_data_folder("BestTimes.json");
    fuzz::write_bytes(path, data, size);
    app.log().clear();
    BestTimes::Forget();

    const std::optional<float> before = BestTimes::Best(GameMode::TIME_TRIAL, 1);
    const int warnings = app.log().count_level(LogLevel::Warning) + app.log().count_level(LogLevel::Error);
    if (warnings > 1) fuzz::fuzz_fail("more than one warning for one file");
    if (warnings == 1 && app.log().lines().back().text.find(path) == std::string::npos)
        fuzz::fuzz_fail("the warning does not name the file: " + app.log().lines().back().text);
    if (before && !(*before >= BestTimes::kShortest && *before <= BestTimes::kLongest)) fuzz::fuzz_fail("a best time out of range was read");

    const float run = before ? *before / 2.0f : 30.0f;
    if (run >= BestTimes::kShortest && !BestTimes::Record(GameMode::TIME_TRIAL, 1, run).newBest)
        fuzz::fuzz_fail("a faster run is no new best");
    std::string text, error;
    std::map<std::string, float> times;
    if (std::filesystem::exists(path) && read_file(path, text) && !BestTimes::ReadText(text, "BestTimes.json", times, error))
        fuzz::fuzz_fail("the file the game wrote does not read back: " + error);
    if (std::filesystem::exists(Vela_SaveLoad::GetSavePath())) fuzz::fuzz_fail("the save was written");
    return 0;
}
