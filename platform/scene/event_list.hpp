#pragma once
// A configured list of calls: (target object, operation name, optional argument), set in scene files as
//   "onClick": [{"target": "Canvas/Dialog", "op": "Yes"}, {"target": "Audio", "op": "Play", "arg": 1}]
// plus listeners added from code. Invoking it calls each binding on the first behaviour of the target
// object that has the operation ("component" may name the type).
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/game_object.hpp"

namespace sy {

struct EventBinding {
    Handle<GameObject> target;
    std::string component;  // optional type name
    std::string op;
    Arg arg;
};

class EventList {
public:
    std::vector<EventBinding> bindings;

    void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }
    // Calls every binding and listener; a dead target is skipped.
    void invoke() const;

private:
    friend struct Codec<EventList>;
    std::vector<std::function<void()>> listeners_;
};

// The same with one argument passed to listeners (a toggle's value, a slider's value).
template <class V>
class EventListOf {
public:
    std::vector<EventBinding> bindings;
    void add_listener(std::function<void(V)> fn) { listeners_.push_back(std::move(fn)); }
    void remove_all_listeners() { listeners_.clear(); }
    void invoke(V value) const;

private:
    std::vector<std::function<void(V)>> listeners_;
};

// Calls one binding; false (and an error line) when the target has no such operation.
bool call_binding(const EventBinding& b, const Arg& dynamic_arg = {});
void read_bindings(std::vector<EventBinding>& out, const json& j, LoadContext& ctx);
void copy_bindings(std::vector<EventBinding>& dst, const std::vector<EventBinding>& src, CopyContext& ctx);

template <class V>
void EventListOf<V>::invoke(V value) const {
    const auto bs = bindings;
    const auto ls = listeners_;
    for (const auto& b : bs) {
        if (std::holds_alternative<std::monostate>(b.arg)) call_binding(b, Arg(value));
        else call_binding(b);
    }
    for (const auto& l : ls) l(value);
}

template <>
struct Codec<EventList> {
    static void read(EventList& f, const json& j, LoadContext& ctx) { read_bindings(f.bindings, j, ctx); }
    static void copy(EventList& dst, const EventList& src, CopyContext& ctx) {
        copy_bindings(dst.bindings, src.bindings, ctx);
        dst.listeners_.clear();
    }
};
template <class V>
struct Codec<EventListOf<V>> {
    static void read(EventListOf<V>& f, const json& j, LoadContext& ctx) { read_bindings(f.bindings, j, ctx); }
    static void copy(EventListOf<V>& dst, const EventListOf<V>& src, CopyContext& ctx) {
        copy_bindings(dst.bindings, src.bindings, ctx);
        dst.remove_all_listeners();
    }
};

}  // namespace sy
