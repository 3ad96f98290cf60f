// The ad sandbox file of the data folder (ad_sandbox.json) and the analytics sandbox file: any bytes. The
// simulated networks take what they can use, with every setting inside its range.
#include "platform/services/ad_networks.hpp"
#include "platform/services/analytics_service.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    fuzz::clear_data_folder();
    fuzz::write_bytes(fuzz::in_data_folder("ad_sandbox.json"), data, size);
    fuzz::write_bytes(fuzz::in_data_folder("analytics_sandbox.json"), data, size);
    App& app = fuzz::fresh_app(app_slot);
    auto& networks = app.system<AdNetworks>();
    for (const char* n : {"Admob", "VideoNet", "Other"}) {
        const auto& net = networks.network(n);
        if (!(net.init_latency >= 0.0)) fuzz::fuzz_fail("a negative or missing init latency");
        for (const auto& [name, f] : net.formats)
            if (!(f.fill >= 0.0 && f.fill <= 1.0) || !(f.latency >= 0.0 && f.latency <= 600.0) ||
                !(f.show_failure >= 0.0 && f.show_failure <= 1.0) || !(f.duration >= 0.0 && f.duration <= 600.0))
                fuzz::fuzz_fail("ad format " + name + " has a setting out of its range");
    }
    bool answered = false;
    app.system<AnalyticsService>().check_and_fix_dependencies([&answered](int) { answered = true; });
    for (int i = 0; i < 2000 && !answered; ++i) app.step_frame();  // the check may take up to 30 s of game time
    return 0;
}
