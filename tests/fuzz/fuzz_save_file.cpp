// The save file as the game reads it at start: any bytes in SavedGame.json. Whatever the file holds, the
// game ends the load with a usable record, and the file it leaves behind loads again without a warning
// and into the same record.
#include "core/save_data.hpp"
#include "core/save_json.hpp"
#include "core/vela_save_load.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    fuzz::clear_data_folder();
    App& app = fuzz::fresh_app(app_slot);
    fuzz::write_bytes(fuzz::in_data_folder("SavedGame.json"), data, size);
    Vela_SaveLoad::LoadProgress();
    if (!app.log().contains("Game Load Successful") && !app.log().contains("New Game Creation Successful") &&
        !app.log().contains("started a new game"))
        fuzz::fuzz_fail("the load ended without its closing line");
    const std::string loaded = to_save_json(SaveData::Instance());

    // The game's own file must be one it can read back as it is.
    App& again = fuzz::fresh_app(app_slot);
    Vela_SaveLoad::LoadProgress();
    for (const auto& l : again.log().lines())
        if (l.level != LogLevel::Log) fuzz::fuzz_fail("the file the game left warns at the next start: " + l.text);
    if (to_save_json(SaveData::Instance()) != loaded) fuzz::fuzz_fail("the next start reads a different record");
    return 0;
}
