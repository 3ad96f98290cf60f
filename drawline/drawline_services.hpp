#pragma once
// Where Draw Line meets the ad facade and the analytics logger. Until those modules are part of this
// build, these calls write what they would send to the debug log ("Analytics event: ...", "Ad request:
// ..."), so the level flow and its tests already see every call.
#include <string>

namespace sy {

class App;

namespace drawline_services {

void analytics_event(App& app, const std::string& name, const std::string& parameter, const std::string& value);
// Whether the ad mediation manager exists in this run.
bool ads_manager_exists(App& app);
void show_interstitial(App& app, const std::string& placement);
void request_banner(App& app);
void show_adaptive_banner(App& app);
void hide_banners(App& app);

}  // namespace drawline_services
}  // namespace sy
