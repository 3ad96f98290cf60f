// A replay file given to --replay, or a track's best run read for its ghost: any bytes. A file that is
// refused is one message that names it and never touches the save; one that reads writes back the same.
#include <filesystem>

#include "core/game_manager.hpp"
#include "core/vela_save_load.hpp"
#include "driving/replay/replay_file.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    fuzz::clear_data_folder();
    const std::string path = fuzz::in_data_folder("run.replay");
    fuzz::write_bytes(path, data, size);

    std::string scene, error;
    const bool ok = start_replay_file(app, path, true, scene, error);
    if (!ok && error.rfind(path + ": ", 0) != 0) fuzz::fuzz_fail("the message does not start with the file: " + error);
    if (!ok && error.find('\n') != std::string::npos) fuzz::fuzz_fail("more than one line: " + error);
    if (ok && scene != "GamePlay" && scene != "ParkingMode") fuzz::fuzz_fail("no driving scene: " + scene);
    if (std::filesystem::exists(Vela_SaveLoad::GetSavePath())) fuzz::fuzz_fail("the save was written");
    if (ok) {
        Replay first, again;
        if (!Replay::read(path, first, error)) fuzz::fuzz_fail("read once, refused the second time: " + error);
        if (!Replay::decode(first.encode(), "again", again, error)) fuzz::fuzz_fail("what it wrote does not read back: " + error);
        if (again.steps != first.steps || again.finishStep != first.finishStep || again.resets != first.resets ||
            again.poses.size() != first.poses.size() || again.level != first.level)
            fuzz::fuzz_fail("what it wrote reads back as another run");
    }
    return 0;
}
