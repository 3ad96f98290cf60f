/*
 * Runs the waiting attempts from begin_frame: due keys are collected first and looked up again one
 * by one, since the callbacks may change the map.
 */
#include "platform/device/pending_writes.hpp"

#include <vector>

#include "platform/scene/app.hpp"

namespace sy {

void PendingWrites::retry(const std::string& key, std::function<bool()> attempt, std::function<void()> on_success) {
    auto it = waiting_.find(key);
    if (it != waiting_.end()) {
        it->second.attempt = std::move(attempt);
        if (on_success) it->second.on_success = std::move(on_success);
        return;
    }
    waiting_[key] = {std::move(attempt), std::move(on_success), app_.time().unscaled_time + interval};
}

void PendingWrites::begin_frame() {
    if (waiting_.empty()) return;
    const double now = app_.time().unscaled_time;
    std::vector<std::string> due;
    for (const auto& [key, w] : waiting_)
        if (now + 1e-9 >= w.due) due.push_back(key);
    for (const auto& key : due) {
        auto it = waiting_.find(key);
        if (it == waiting_.end()) continue;
        // Moved on before the attempt, so a failure waits a full interval: tried at 5.2 with
        // interval 1.0, it is due again at 6.2.
        it->second.due = now + interval;
        // The attempt may register the key again (a writer that fails says so); it stays waiting then.
        auto attempt = it->second.attempt;
        if (!attempt()) continue;
        it = waiting_.find(key);
        if (it == waiting_.end()) continue;
        // Taken out and the entry erased before the call, so on_success can register the same key
        // again without losing it.
        auto on_success = std::move(it->second.on_success);
        waiting_.erase(it);
        if (on_success) on_success();
    }
}

}  // namespace sy
