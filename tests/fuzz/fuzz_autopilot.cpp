// The autopilot switch of the data folder (autopilot.json, read when a driving level wakes): any bytes.
// A bad file is one warning and the level plays on by hand.
#include <nlohmann/json.hpp>

#include "platform/scene/scene_manager.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    fuzz::write_bytes(fuzz::in_data_folder("autopilot.json"), data, size);
    app.log().clear();
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Autopilot", "components": [{"type": "Autopilot"}]}]})");
    if (!app.scenes().load_json_now(scene, "AutopilotFuzz")) fuzz::fuzz_fail("the autopilot scene does not load");
    app.step_frames(2);
    if (app.log().count_level(LogLevel::Error) > 0) fuzz::fuzz_fail("an error line: " + app.log().lines().back().text);
    return 0;
}
