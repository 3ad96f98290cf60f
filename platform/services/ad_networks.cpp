/*
 * Simulates ad networks with layered settings, a seeded random generator and a queue of timed
 * callbacks. The constructor reads the settings once, and lookups by name then fall back to
 * defaults instead of failing. An answer is handed to post() with a delay, and begin_frame() runs
 * it once the App's unscaled clock has reached its due time. present() puts up one overlay at a
 * time and adds a line to the history, which count() searches by prefix.
 */
#include "platform/services/ad_networks.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/services/ad_overlay.hpp"

namespace sy {

namespace {

// Overwrites just the keys that are present with the right type, which is what lets settings be
// layered by repeated calls. Numbers are clamped: "fill": 1.5 becomes 1.0, while "fill": "high"
// leaves the earlier value.
void read_format(AdFormatSettings& f, const nlohmann::json& j) {
    if (!j.is_object()) return;
    auto num = [&j](const char* key, double& out, double lo, double hi) {
        if (j.contains(key) && j[key].is_number()) out = std::clamp(j[key].get<double>(), lo, hi);
    };
    auto text = [&j](const char* key, std::string& out) {
        if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
    };
    num("latency", f.latency, 0.0, 600.0);
    num("fill", f.fill, 0.0, 1.0);
    num("show_failure", f.show_failure, 0.0, 1.0);
    num("duration", f.duration, 0.0, 600.0);
    text("failure_code", f.failure_code);
    text("show_failure_code", f.show_failure_code);
}

// Keys are case-sensitive: "rewarded" here is not the "Rewarded" that an AdPresentation carries
// for display.
const char* const kFormats[] = {"interstitial", "rewarded", "rewarded_interstitial", "app_open", "banner", "adaptive"};

}  // namespace

// Seeding from the App's options makes the draws repeat for the same seed and the same order of
// chance() calls.
AdNetworks::AdNetworks(App& app) : app_(app), rng_(app.options().seed) { load_settings(); }

AdNetworks::~AdNetworks() = default;

void AdNetworks::load_settings() {
    // Every network knows every format, so an unconfigured one still answers (with the defaults).
    for (const char* n : {"Admob", "VideoNet"})
        for (const char* f : kFormats) networks_[n].formats[f];

    // A missing or malformed file costs only a warning: base becomes an empty object, the checks
    // below find nothing, and the defaults stand.
    nlohmann::json base;
    try {
        base = read_json_file(app_.content_path("config/ads.json"));
    } catch (const std::exception& e) {
        app_.log().warning(std::string("Ad configuration not read: ") + e.what());
        base = nlohmann::json::object();
    }
    if (base.contains("networks") && base["networks"].is_object()) {
        for (auto it = base["networks"].begin(); it != base["networks"].end(); ++it) {
            // A name beyond the built-in ones creates its own entry, which the sandbox loop
            // further down then covers too.
            AdNetworkSettings& n = networks_[it.key()];
            const auto& nj = it.value();
            if (!nj.is_object()) continue;
            if (nj.contains("init_latency") && nj["init_latency"].is_number())
                n.init_latency = std::max(0.0, nj["init_latency"].get<double>());
            if (nj.contains("init_failure") && nj["init_failure"].is_string()) n.init_failure = nj["init_failure"].get<std::string>();
            if (nj.contains("formats") && nj["formats"].is_object())
                for (auto f = nj["formats"].begin(); f != nj["formats"].end(); ++f) read_format(n.formats[f.key()], f.value());
        }
    }
    if (base.contains("ids") && base["ids"].is_object()) ids_ = base["ids"];

    // The sandbox file of the data folder: keys at the top apply to every network and format, keys of a
    // network to all its formats, keys of a format to that format.
    const auto sandbox_path = (std::filesystem::path(app_.device().persistent_data_path()) / "ad_sandbox.json").string();
    std::error_code ec;
    // Having no sandbox file is the ordinary case, so it returns without a warning. The error_code
    // form reports a file system error through ec instead of throwing.
    if (!std::filesystem::exists(sandbox_path, ec)) return;
    nlohmann::json sb;
    try {
        sb = read_json_file(sandbox_path);
    } catch (const std::exception& e) {
        app_.log().warning(std::string("ad_sandbox.json ignored: ") + e.what());
        return;
    }
    if (!sb.is_object()) {
        app_.log().warning("ad_sandbox.json ignored: not a JSON object");
        return;
    }
    // Runs from general to specific, so the narrowest key wins. With {"fill": 0.5, "Admob":
    // {"fill": 1, "banner": {"fill": 0}}}, VideoNet formats get 0.5, Admob formats get 1, and the
    // Admob banner gets 0. Only networks and formats that already have an entry are visited, so
    // the sandbox can change them but not add new ones.
    for (auto& [name, n] : networks_) {
        if (sb.contains("init_latency") && sb["init_latency"].is_number()) n.init_latency = std::max(0.0, sb["init_latency"].get<double>());
        for (auto& [fname, f] : n.formats) read_format(f, sb);
        if (!sb.contains(name) || !sb[name].is_object()) continue;
        const auto& nj = sb[name];
        if (nj.contains("init_latency") && nj["init_latency"].is_number()) n.init_latency = std::max(0.0, nj["init_latency"].get<double>());
        if (nj.contains("init_failure") && nj["init_failure"].is_string()) n.init_failure = nj["init_failure"].get<std::string>();
        for (auto& [fname, f] : n.formats) {
            read_format(f, nj);
            if (nj.contains(fname)) read_format(f, nj[fname]);
        }
    }
    app_.log().log("Ad sandbox settings read from " + sandbox_path);
}

// Returns a shared default entry for an unknown name, so callers need no null check and the
// reference stays valid.
const AdNetworkSettings& AdNetworks::network(const std::string& name) const {
    static const AdNetworkSettings none;
    auto it = networks_.find(name);
    return it == networks_.end() ? none : it->second;
}

const AdFormatSettings& AdNetworks::format(const std::string& network_name, const std::string& format_name) const {
    static const AdFormatSettings none;
    const auto& n = network(network_name);
    auto it = n.formats.find(format_name);
    return it == n.formats.end() ? none : it->second;
}

const nlohmann::json& AdNetworks::id_set(const std::string& set) const {
    static const nlohmann::json empty = nlohmann::json::object();
    // The contains() test must come first: on a const json object, operator[] with an absent key
    // is undefined behaviour.
    if (!ids_.contains(set) || !ids_[set].is_object()) return empty;
    return ids_[set];
}

std::string AdNetworks::unit_id(const std::string& set, const std::string& key) const {
    const auto& s = id_set(set);
    if (!s.contains(key) || !s[key].is_string()) return {};
    return s[key].get<std::string>();
}

bool AdNetworks::chance(double p) {
    // Always draw, so a run's sequence of draws does not depend on the probabilities configured.
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    // The draw lies in [0, 1), so p = 0 never succeeds and p = 1 always does.
    return r < p;
}

// A short side of 360 pixels counts as density 1: 1080 x 1920 gives 3, and a 320-pixel side is
// raised from 0.89 to 1.
float AdNetworks::density() const {
    const int short_side = std::min(app_.device().screen_width(), app_.device().screen_height());
    return std::max(1.0f, static_cast<float>(short_side) / 360.0f);
}

bool AdNetworks::online() const { return app_.device().online(); }

// A negative delay counts as zero. The sequence number records posting order, which settles ties
// between equal due times.
void AdNetworks::post(double delay, std::function<void()> fn) {
    queue_.push_back({app_.time().unscaled_time + std::max(0.0, delay), next_seq_++, std::move(fn)});
}

void AdNetworks::begin_frame() {
    if (queue_.empty()) return;
    // The small margin lets an entry run on time when rounding leaves its due time a hair above
    // the clock.
    const double now = app_.time().unscaled_time + 1e-9;
    // Only what was posted before this drain began; a notification posted by a handler waits a frame.
    const std::uint64_t limit = next_seq_;
    std::vector<Pending> due;
    // Compacts the queue in place: entries not yet due slide forward in their old order, and the
    // erase below cuts off the moved-from tail.
    auto keep = queue_.begin();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->due <= now && it->seq < limit) {
            due.push_back(std::move(*it));
        } else {
            // Never onto itself: a std::function moved onto itself may come out empty (libc++ does so).
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    queue_.erase(keep, queue_.end());
    // Due time decides before posting order: with 0.5 s posted at 1.0 and 0 s posted at 1.2, a
    // drain at 1.5 runs the second one first.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Handlers run from the local vector after the queue is whole again, so one that calls post()
    // can grow queue_ without disturbing this loop.
    for (auto& p : due) p.fn();
}

bool AdNetworks::present(AdPresentation p) {
    if (presenting()) return false;
    GameObject* go = app_.create_object("AdOverlay");
    // Keeps the overlay through a scene switch, so an ad on screen survives a load.
    app_.dont_destroy_on_load(go);
    auto* overlay = go->add_component<AdOverlay>();
    overlay_ = Handle<GameObject>(go);
    record(p.network + " show " + p.format);
    app_.log().log("Ad shown: " + p.format + ", " + p.network + ", " + p.placement);
    // Last use of p: the record and log lines above still read its strings, and this call moves
    // them away.
    overlay->begin(std::move(p));
    return true;
}

bool AdNetworks::presenting() const {
    const GameObject* go = overlay_.get();
    // An overlay already marked for destruction counts as gone, so a new ad can be presented
    // before the old object is actually removed.
    return go && !go->destroy_pending();
}

AdOverlay* AdNetworks::overlay() const {
    GameObject* go = overlay_.get();
    return go && !go->destroy_pending() ? go->get_component<AdOverlay>() : nullptr;
}

void AdNetworks::record(const std::string& line) { history_.push_back(line); }

// rfind with position 0 tests only the start of each line: "Admob show" matches "Admob show
// Rewarded" but not a line that holds it further in. An empty prefix counts the whole history.
int AdNetworks::count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(),
                                          [&prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

}  // namespace sy
