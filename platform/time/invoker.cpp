/*
 * Keeps a list of named calls and makes those whose scaled time has come. Cancelling only marks an
 * entry; run_due is what erases, after its pass, so an operation may cancel or add calls while the
 * list is being walked.
 */
#include "platform/time/invoker.hpp"

#include <algorithm>

#include "platform/scene/behaviour.hpp"
#include "platform/time/clock.hpp"

namespace sy {

void Invoker::invoke(Behaviour& owner, const std::string& op, float delay, float rate) {
    Call c;
    c.owner = &owner;
    c.target = Handle<Behaviour>(&owner);
    c.op = op;
    c.due = clock_.time + std::max(0.0f, delay);
    c.rate = rate;
    calls_.push_back(std::move(c));
}

void Invoker::cancel(const Behaviour& owner, const std::string& op) {
    for (auto& c : calls_)
        if (c.owner == &owner && c.op == op) c.cancelled = true;
}

void Invoker::cancel_all(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
}

bool Invoker::is_invoking(const Behaviour& owner, const std::string& op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.op == op && c.target; });
}

bool Invoker::is_invoking(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.target; });
}

void Invoker::run_due() {
    // Calls made while running (an invoked operation that invokes again) wait for the next frame.
    const size_t n = calls_.size();
    // Entries are reached by index because call may append and reallocate the list, which is also
    // why op is copied.
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled) continue;
        Behaviour* b = calls_[i].target.get();
        if (!b) {
            calls_[i].cancelled = true;
            continue;
        }
        if (clock_.time + 1e-9 < calls_[i].due) continue;
        const std::string op = calls_[i].op;
        // Settled before the call, so an operation may invoke itself again. A repeat due at 2.0
        // with rate 0.5 moves to 2.5 and runs at most once per pass.
        if (calls_[i].rate < 0.0f) calls_[i].cancelled = true;
        else calls_[i].due += std::max(calls_[i].rate, 1e-4f);
        b->call(op);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

}  // namespace sy
