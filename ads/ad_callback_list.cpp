/*
 * Holds both kinds of subscriber in one vector. An entry whose fn is set is called directly; the
 * others are called by operation name through the owner's handle. Entries of dead owners stay in
 * the vector, and count and invoke pass over them.
 */
#include "ads/ad_callback_list.hpp"

#include <algorithm>

namespace sy {

void AdCallbackList::add(Behaviour& owner, const std::string& op) {
    // A dead owner's entry does not count as a duplicate, since a new behaviour may sit at the
    // same address and must still be added.
    for (const auto& e : entries_)
        if (e.owner_id == &owner && e.name == op && e.owner.get()) return;
    entries_.push_back({Handle<Behaviour>(&owner), &owner, op, {}});
}

void AdCallbackList::remove(const Behaviour& owner, const std::string& op) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.owner_id == &owner && e.name == op && !e.fn; }),
                   entries_.end());
}

void AdCallbackList::add(const std::string& key, std::function<void()> fn) {
    for (auto& e : entries_)
        if (e.fn && e.name == key) {
            e.fn = std::move(fn);
            return;
        }
    entries_.push_back({{}, nullptr, key, std::move(fn)});
}

void AdCallbackList::remove(const std::string& key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fn && e.name == key; }),
                   entries_.end());
}

int AdCallbackList::count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.fn || e.owner.get() != nullptr;
    }));
}

void AdCallbackList::invoke() const {
    // A subscriber may unsubscribe (or subscribe others) while being called.
    const auto copy = entries_;
    // Someone removed during this round is still called in it; someone added waits for the next.
    for (const auto& e : copy) {
        if (e.fn) {
            e.fn();
        } else if (Behaviour* b = e.owner.get()) {
            b->call(e.name);
        }
    }
}

}  // namespace sy
