#pragma once
// Delayed calls of a behaviour's operation by name, counted in scaled time.
#include <string>
#include <vector>

#include "platform/scene/handle.hpp"

namespace sy {

class Behaviour;
struct Clock;

class Invoker {
public:
    explicit Invoker(Clock& clock) : clock_(clock) {}
    void invoke(Behaviour& owner, const std::string& op, float delay, float rate = -1.0f);
    void cancel(const Behaviour& owner, const std::string& op);
    void cancel_all(const Behaviour& owner);
    bool is_invoking(const Behaviour& owner, const std::string& op) const;
    bool is_invoking(const Behaviour& owner) const;
    // Runs every call that has come due.
    void run_due();
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        const Behaviour* owner;
        Handle<Behaviour> target;
        std::string op;
        double due;
        float rate;  // < 0: once
        bool cancelled = false;
    };
    Clock& clock_;
    std::vector<Call> calls_;
};

}  // namespace sy
