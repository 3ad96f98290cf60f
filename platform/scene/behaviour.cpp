/*
 * Forwards a component's requests to the services of the App reached through its owning object,
 * guarded by the component's own state. Enabling an unwoken component on an active object runs
 * awake before the App is told. Routines and delayed calls are registered with this behaviour as
 * their owner, so they can be counted or stopped per component. Operations are looked up by name
 * in type_, which may be null.
 */
#include "platform/scene/behaviour.hpp"

#include "platform/scene/app.hpp"

namespace sy {

App& Behaviour::app() const { return object_->app(); }

const std::string& Behaviour::type_name() const {
    static const std::string unnamed = "(unregistered)";
    return type_ ? type_->name : unnamed;
}

void Behaviour::set_enabled(bool on) {
    if (on == enabled_ || destroyed_) return;
    enabled_ = on;
    // The flag above is stored even while the object is inactive or out of the scene, so the
    // choice is kept although no hook runs here.
    if (!object_ || !object_->in_scene_ || !object_->active_in_hierarchy()) return;
    if (on) {
        // A component disabled until now may not have woken. awoken_ is set before the hook so
        // that toggling enabled inside awake cannot run it twice.
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        app().enable_behaviour(*this);
    } else {
        app().disable_behaviour(*this);
    }
}

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->in_scene_ && object_->active_in_hierarchy();
}

RoutineId Behaviour::start_routine(Routine routine) {
    if (destroyed_ || !object_ || !object_->active_in_hierarchy()) {
        app().log().error("Coroutine couldn't be started because the the game object '" + (object_ ? object_->name : std::string("?")) +
                          "' is inactive!");
        return 0;
    }
    return app().routines().start(this, std::move(routine));
}

void Behaviour::stop_routine(RoutineId id) { app().routines().stop(id); }
void Behaviour::stop_all_routines() { app().routines().stop_all(this); }
int Behaviour::running_routine_count() const { return app().routines().count(this); }

// A single call takes the repeating path with a rate of -1, so both forms share the has_op check.
void Behaviour::invoke(const std::string& op, float delay) { invoke_repeating(op, delay, -1.0f); }

void Behaviour::invoke_repeating(const std::string& op, float delay, float rate) {
    if (!has_op(op)) {
        app().log().error("Trying to Invoke method: " + type_name() + "." + op + " couldn't be called.");
        return;
    }
    app().invoker().invoke(*this, op, delay, rate);
}

void Behaviour::cancel_invoke(const std::string& op) { app().invoker().cancel(*this, op); }
void Behaviour::cancel_invoke() { app().invoker().cancel_all(*this); }
bool Behaviour::is_invoking(const std::string& op) const { return app().invoker().is_invoking(*this, op); }
bool Behaviour::is_invoking() const { return app().invoker().is_invoking(*this); }

bool Behaviour::has_op(const std::string& op) const { return type_ && type_->find_op(op); }

bool Behaviour::call(const std::string& op, const Arg& arg) {
    const auto* o = type_ ? type_->find_op(op) : nullptr;
    if (!o) {
        app().log().error("No operation " + type_name() + "." + op + " to call");
        return false;
    }
    o->call(*this, arg);
    return true;
}

}  // namespace sy
