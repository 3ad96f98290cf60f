/*
 * Serves typed configuration values from a JSON document that is swapped whole when a fetch
 * succeeds. fetch_configs queues a Pending record and starts a worker that reads and parses the
 * file; begin_frame collects due answers under mutex_, then updates config_ and tells the
 * listeners after releasing it. config_ and the listeners are touched on the frame side only, so
 * they need no lock.
 */
#include "platform/services/remote_config_service.hpp"

#include <chrono>
#include <filesystem>

#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"

namespace sy {

RemoteConfigService::RemoteConfigService(App& app) : app_(app) {}

RemoteConfigService::~RemoteConfigService() {
    // The workers capture this and use mutex_ and arrived_cv_, so they must end before the members
    // go. Destroying a joinable std::thread would also terminate the process.
    for (auto& w : workers_)
        if (w.joinable()) w.join();
}

int RemoteConfigService::subscribe_fetch_completed(Listener listener) {
    const int id = next_listener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void RemoteConfigService::unsubscribe_fetch_completed(int id) { listeners_.erase(id); }

void RemoteConfigService::fetch_configs(const nlohmann::json&, const nlohmann::json&) {
    ++fetches_requested_;
    if (!app_.device().online()) return;  // the request goes nowhere
    auto pending = std::make_shared<Pending>();
    // With the default latency of 0.5, a fetch at 12.0 s falls due at 12.5 s, however soon the
    // worker finishes.
    pending->due = app_.time().unscaled_time + latency;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(pending);
    }
    const std::string override_path =
        (std::filesystem::path(app_.device().persistent_data_path()) / "remote_config.json").string();
    const std::string defaults_path = app_.content_path("config/remote_config.json");
    // The paths are built beforehand and captured by value, so the worker needs nothing from app_.
    // The shared pointer keeps the record alive for both sides.
    workers_.emplace_back([this, pending, override_path, defaults_path] {
        Arrived result;
        std::error_code ec;
        // The choice rests on existence alone: an override that exists but does not parse makes
        // the fetch fail and does not fall back to the defaults.
        const std::string path = std::filesystem::exists(override_path, ec) ? override_path : defaults_path;
        std::string text;
        if (!read_file(path, text)) {
            result.problem = "cannot read " + path;
        } else {
            // With exceptions switched off, bad JSON gives a discarded value; an exception
            // escaping the thread would end the process.
            auto doc = nlohmann::json::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                result.problem = path + " is not a JSON object";
            } else {
                result.ok = true;
                result.config = std::move(doc);
            }
        }
        {
            std::lock_guard lock(mutex_);
            pending->result = std::move(result);
            pending->arrived = true;
        }
        arrived_cv_.notify_all();
    });
}

void RemoteConfigService::begin_frame() {
    std::vector<Arrived> done;
    {
        std::unique_lock lock(mutex_);
        const double now = app_.time().unscaled_time;
        for (auto& p : pending_)
            if (!p->arrived && now + 1e-9 >= p->due)
                if (!arrived_cv_.wait_for(lock, std::chrono::seconds(2), [&p] { return p->arrived; }))
                    app_.log().warning("Remote configuration: the fetch is late");
        for (auto it = pending_.begin(); it != pending_.end();) {
            if ((*it)->arrived && now + 1e-9 >= (*it)->due) {
                done.push_back(std::move((*it)->result));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& d : done) {
        ConfigResponse response;
        if (d.ok) {
            // Replaced before the listeners run, so their reads see the new values. A failed fetch
            // leaves the previous configuration in place.
            config_ = std::move(d.config);
            response.requestStatus = ConfigRequestStatus::Success;
            response.requestOrigin = ConfigOrigin::Remote;
        } else {
            app_.log().warning("Remote configuration fetch failed: " + d.problem);
            response.requestStatus = ConfigRequestStatus::Failed;
            response.requestOrigin = ConfigOrigin::Cached;
        }
        ++fetches_completed_;
        const auto listeners = listeners_;  // a listener may unsubscribe while being told
        for (const auto& [id, fn] : listeners)
            if (listeners_.count(id)) fn(response);
    }
}

bool RemoteConfigService::get_bool(const std::string& key, bool fallback) const {
    auto it = config_.find(key);
    if (it == config_.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number_integer()) return it->get<long long>() != 0;
    return fallback;
}

int RemoteConfigService::get_int(const std::string& key, int fallback) const {
    auto it = config_.find(key);
    if (it == config_.end() || !it->is_number_integer()) return fallback;
    // Must precede the signed read: 18446744073709551615 would turn into -1 there and pass the
    // range check below.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) return fallback;
    const long long v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

float RemoteConfigService::get_float(const std::string& key, float fallback) const {
    auto it = config_.find(key);
    if (it == config_.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string RemoteConfigService::get_string(const std::string& key, const std::string& fallback) const {
    auto it = config_.find(key);
    if (it == config_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

}  // namespace sy
