// Scene and template files: any bytes as the text of a scene file (or of a template, which is one object
// and is read through the same object builder). A bad file is one clear error naming the file; a good one
// becomes the running scene, and the game takes a few frames of it.
#include <nlohmann/json.hpp>

#include "platform/scene/scene_loader.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;  // the file reader's own syntax error; nothing of ours runs
    // A template file is one object with a name; it loads as a scene of that one object.
    if (doc.is_object() && doc.contains("name") && !doc.contains("objects")) doc = nlohmann::json{{"objects", nlohmann::json::array({doc})}};
    app.log().clear();
    if (!app.scenes().load_json_now(doc, "Fuzz")) {
        if (app.scenes().last_error().find("Fuzz") != 0) fuzz::fuzz_fail("a load error that does not name the file: " + app.scenes().last_error());
        return 0;
    }
    app.step_frames(3);
    // Start the next input from an empty scene, so nothing of this one is left running.
    app.scenes().load_json_now(nlohmann::json{{"objects", nlohmann::json::array()}}, "Empty");
    app.step_frames(1);
    return 0;
}
