/*
 * Turns JSON call lists into bindings and fires them. Reading checks an entry's shape at once but
 * ties it to an object only when the LoadContext resolves the path. Firing searches the target's
 * components for the operation by name on every call. Copying keeps the calls and remaps their
 * targets into the clone.
 */
#include "platform/scene/event_list.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void EventList::invoke() const {
    // Copies: a call may change the list (a button that rebinds itself).
    const auto bs = bindings;
    const auto ls = listeners_;
    for (const auto& b : bs) call_binding(b);
    for (const auto& l : ls) l();
}

// Runs the operation on the first component, in list order, that isn't destroyed, matches the type
// name if one is set, and has the operation. A null target returns false silently; a target
// without the operation also logs an error.
bool call_binding(const EventBinding& b, const Arg& dynamic_arg) {
    GameObject* target = b.target.get();
    if (!target) return false;
    // An argument stored in the binding wins: with arg 5 stored, a caller passing 1 still sends 5;
    // with none stored, 1 is sent.
    const Arg& arg = std::holds_alternative<std::monostate>(b.arg) ? dynamic_arg : b.arg;
    for (const auto& c : target->components()) {
        if (c->destroyed() || !c->type_info()) continue;
        if (!b.component.empty() && c->type_info()->name != b.component) continue;
        if (const auto* o = c->type_info()->find_op(b.op)) {
            o->call(*c, arg);
            return true;
        }
    }
    target->app().log().error("No operation " + b.op + " on " + target->path());
    return false;
}

namespace {
Arg read_arg(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Must precede the is_number test, which also accepts integers: 3 stays an int, 3.0 becomes a
    // float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return {};
    detail::type_error("a boolean, number or text argument", j);
}
}  // namespace

void read_bindings(std::vector<EventBinding>& out, const json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::type_error("a list of {\"target\", \"op\"} calls", j);
    out.clear();
    // Sized once up front because the deferred callbacks below keep pointers to the elements; out
    // must not reallocate or be destroyed before they run.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string where = "[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["target"].is_string() || !e["op"].is_string())
            throw FieldError(where + "each call needs \"target\" (an object path) and \"op\" (an operation name)");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "component")
                throw FieldError(where + "unknown key \"" + it.key() + "\"");
        EventBinding* b = &out[i];
        b->op = e["op"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) detail::type_error("a type name", e["component"]);
            b->component = e["component"].get<std::string>();
        }
        if (e.contains("arg")) {
            try {
                b->arg = read_arg(e["arg"]);
            } catch (const FieldError& err) {
                throw FieldError(where + err.what());
            }
        }
        ctx.resolve_later(e["target"].get<std::string>(), [b, where](GameObject& go) {
            for (const auto& c : go.components()) {
                if (!c->type_info()) continue;
                if (!b->component.empty() && c->type_info()->name != b->component) continue;
                if (c->type_info()->find_op(b->op)) {
                    b->target = Handle<GameObject>(&go);
                    return;
                }
            }
            throw FieldError(where + "no operation \"" + b->op + "\" on \"" + go.path() + "\"");
        });
    }
}

void copy_bindings(std::vector<EventBinding>& dst, const std::vector<EventBinding>& src, CopyContext& ctx) {
    // Assignment brings over operation, component and argument. Then targets that still resolve
    // are remapped; one outside the copied tree maps to itself.
    dst = src;
    for (size_t i = 0; i < src.size(); ++i)
        if (auto* t = src[i].target.get()) dst[i].target = Handle<GameObject>(ctx.map(t));
}

}  // namespace sy
