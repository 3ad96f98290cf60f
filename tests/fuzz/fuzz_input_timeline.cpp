// The scripted input timeline (--input FILE): any bytes. A malformed timeline is one error with the
// event's index; a good one plays into the input without trouble.
#include "platform/input/timeline.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    const std::string path = fuzz::in_data_folder("timeline.json");
    fuzz::write_bytes(path, data, size);
    std::vector<InputEvent> events;
    std::string error;
    if (!load_timeline_file(path, events, error)) {
        if (error.empty()) fuzz::fuzz_fail("a timeline refused without a reason");
        return 0;
    }
    App& app = *app_slot;
    TimelinePlayer player(app, std::move(events));
    for (int i = 0; i < 4 && !player.finished(); ++i) {
        player.feed();
        app.step_frame();
    }
    return 0;
}
