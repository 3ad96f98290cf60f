/*
 * Stands in for the ad and analytics calls by writing one line per request to the app's log.
 */
#include "drawline/drawline_services.hpp"

#include "platform/scene/app.hpp"

namespace sy::drawline_services {

// Name "a", parameter "b" and value "3" are logged as "Analytics event: a b=3".
void analytics_event(App& app, const std::string& name, const std::string& parameter, const std::string& value) {
    app.log().log("Analytics event: " + name + " " + parameter + "=" + value);
}

// Always false, so callers that ask first skip their ad requests.
bool ads_manager_exists(App&) { return false; }

void show_interstitial(App& app, const std::string& placement) { app.log().log("Ad request: interstitial " + placement); }
void request_banner(App& app) { app.log().log("Ad request: banner"); }
void show_adaptive_banner(App& app) { app.log().log("Ad request: adaptive banner"); }
void hide_banners(App& app) { app.log().log("Ad request: hide banners"); }

}  // namespace sy::drawline_services
