#pragma once
// The base of every component: lifecycle hooks called by the App in the engine's frame order, physics
// callback slots, timed sequences and delayed calls owned by the behaviour.
#include <string>

#include "platform/scene/describe.hpp"
#include "platform/scene/handle.hpp"
#include "platform/time/routine.hpp"

namespace sy {

class App;
class GameObject;
class Collider3D;
struct Collision3D;
class Collider2D;
struct Collision2D;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    static void describe(Describe<Behaviour>&) {}

    // Lifecycle, in the engine's order. awake once when the object is first active; on_enable each time it
    // becomes active and enabled; start once before the first update; on_disable on deactivation;
    // on_destroy once when destroyed after having woken.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // The system sent the game to the background (true) or brought it back (false).
    virtual void on_application_pause(bool /*paused*/) {}
    // Called once a scene file or template has been built and its references resolved: a non-empty
    // answer ("field: what is wrong") fails the load with the object's path and this type's name.
    virtual std::string check_loaded() const { return {}; }

    // Physics callbacks, dispatched after each physics step (never inside it).
    virtual void on_trigger_enter(Collider3D&) {}
    virtual void on_trigger_stay(Collider3D&) {}
    virtual void on_trigger_exit(Collider3D&) {}
    virtual void on_collision_enter(const Collision3D&) {}
    virtual void on_collision_stay(const Collision3D&) {}
    virtual void on_collision_exit(const Collision3D&) {}
    virtual void on_trigger_enter_2d(Collider2D&) {}
    virtual void on_trigger_stay_2d(Collider2D&) {}
    virtual void on_trigger_exit_2d(Collider2D&) {}
    virtual void on_collision_enter_2d(const Collision2D&) {}
    virtual void on_collision_stay_2d(const Collision2D&) {}
    virtual void on_collision_exit_2d(const Collision2D&) {}

    GameObject& game_object() const { return *object_; }
    App& app() const;
    const TypeInfo* type_info() const { return type_; }
    const std::string& type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    bool started() const { return started_; }

    // Timed sequences. Starting one on an inactive behaviour logs an error and returns 0.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    int running_routine_count() const;

    // Delayed calls of an operation by name, counted in scaled time.
    void invoke(const std::string& op, float delay);
    void invoke_repeating(const std::string& op, float delay, float rate);
    void cancel_invoke(const std::string& op);
    void cancel_invoke();
    bool is_invoking(const std::string& op) const;
    bool is_invoking() const;

    // Calls a described operation; false (and an error line) when there is none.
    bool call(const std::string& op, const Arg& arg = {});
    bool has_op(const std::string& op) const;

private:
    friend class App;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabled_called_ = false;  // on_enable ran and on_disable has not
    bool started_ = false;
    bool start_queued_ = false;
    int update_slot_ = -1;
};

}  // namespace sy
