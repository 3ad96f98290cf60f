#pragma once
// Files the game could not write (a full disk, a read-only or missing data folder) are written again
// later: each failed writer leaves an attempt here under its own key, tried again once a second of real
// time until it succeeds. Only the newest attempt of a key is kept, so a retry always writes what the
// game holds now, never an older state.
#include <functional>
#include <map>
#include <string>

#include "platform/scene/engine_system.hpp"

namespace sy {

class App;

class PendingWrites : public EngineSystem {
public:
    explicit PendingWrites(App& app) : app_(app) {}

    // `attempt` writes the file and says whether it worked; `on_success` runs once when a retry has worked.
    // A key already waiting keeps its next retry time.
    void retry(const std::string& key, std::function<bool()> attempt, std::function<void()> on_success = {});
    void cancel(const std::string& key) { waiting_.erase(key); }
    bool waiting(const std::string& key) const { return waiting_.count(key) != 0; }
    size_t size() const { return waiting_.size(); }

    void begin_frame() override;

    double interval = 1.0;  // seconds of real time between two attempts

private:
    struct Waiting {
        std::function<bool()> attempt;
        std::function<void()> on_success;
        double due = 0.0;
    };
    App& app_;
    std::map<std::string, Waiting> waiting_;
};

}  // namespace sy
