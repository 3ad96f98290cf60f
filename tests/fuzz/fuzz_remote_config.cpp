// The remote configuration the service hands the game (remote_config.json in the data folder): any bytes.
// A fetch completes or fails with a warning; the typed reads give the stored value when it fits the type
// and the default otherwise.
#include <climits>

#include <nlohmann/json.hpp>

#include "platform/device/device.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    // The folder is emptied and the new file written before fresh_app, so the App starts with this
    // input in place and with nothing saved under an earlier one.
    fuzz::clear_data_folder();
    fuzz::write_bytes(fuzz::in_data_folder("remote_config.json"), data, size);
    App& app = fuzz::fresh_app(app_slot);
    if (!app.device().online()) {
        static bool said = false;
        if (!said) std::fprintf(stderr, "fuzz_remote_config: no network interface, so no fetch completes; nothing to do\n");
        said = true;
        return 0;
    }
    auto& service = app.system<RemoteConfigService>();
    bool done = false;
    // The handler refers to a local of this call. That holds because the App is not stepped again
    // after the return, and the next input replaces it.
    service.subscribe_fetch_completed([&done](const ConfigResponse&) { done = true; });
    // Without a delay the fetch can finish inside the five frames stepped below.
    service.latency = 0.0;
    service.fetch_configs(nlohmann::json::object(), nlohmann::json::object());
    for (int i = 0; i < 5 && !done; ++i) app.step_frame();
    if (!done) fuzz::fuzz_fail("the fetch never completed");

    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        const int got = service.get_int(it.key(), 12345);
        // The default stays expected for text, fractions and numbers outside int: 3000000000 gives
        // 12345, while -5 gives -5.
        long long want = 12345;
        // Unsigned is asked first because is_number_integer is also true for it, and
        // 18446744073709551615 read as long long would turn into -1 and pass the range check.
        if (v.is_number_unsigned()) {
            if (v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)) want = v.get<long long>();
        } else if (v.is_number_integer()) {
            if (v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX) want = v.get<long long>();
        }
        if (got != want) fuzz::fuzz_fail("get_int(\"" + it.key() + "\") gave " + std::to_string(got) + " for " + v.dump());
        (void)service.get_bool(it.key());
        (void)service.get_float(it.key());
        (void)service.get_string(it.key());
    }
    return 0;
}
