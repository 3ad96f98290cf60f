#pragma once
// A list of no-argument callbacks that other behaviours subscribe to: an operation of a behaviour by name,
// or a function under a key. A subscriber is called once per delivery however often it subscribed, and a
// subscriber whose behaviour is gone is skipped.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class AdCallbackList {
public:
    void add(Behaviour& owner, const std::string& op);
    void remove(const Behaviour& owner, const std::string& op);
    void add(const std::string& key, std::function<void()> fn);
    void remove(const std::string& key);
    void clear() { entries_.clear(); }
    // Live subscribers.
    int count() const;
    bool empty() const { return count() == 0; }
    void invoke() const;

private:
    struct Entry {
        Handle<Behaviour> owner;
        const Behaviour* owner_id = nullptr;
        std::string name;  // operation name, or key of a function
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace sy
