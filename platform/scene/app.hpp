#pragma once
// The App owns one run of the game: clock, log, scene, behaviours, timed sequences, delayed calls,
// engine systems, preferences, device and input. Everything that lives "for the whole run" lives here,
// so a new App (each test) starts fresh.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/scene/engine_system.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/type_registry.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/invoker.hpp"
#include "platform/time/routine.hpp"

namespace sy {

class SceneManager;
class Prefs;
class Device;
class Input;

struct AppOptions {
    bool headless = true;            // no window, no audio device, fixed 1/60 s frames
    std::string data_dir;            // persistent data folder; empty: the platform's preference path
    std::string content_dir;         // empty: found from the executable (see content_dir.hpp)
    int device_memory_mb = -1;       // -1: the real value
    bool offline = false;            // no internet reachability
    double clock_offset_seconds = 0; // added to the device's clock
    std::string log_file;
    bool log_to_stderr = true;
    int window_width = 1280;
    int window_height = 720;
    std::uint64_t seed = 12345;
};

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App of this run (class-wide operations of the game reach their state through it).
    static App& current();
    static App* current_or_null();

    const AppOptions& options() const { return options_; }
    Log& log() { return log_; }
    Clock& time() { return clock_; }
    TypeRegistry& types() { return types_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    Invoker& invoker() { return invoker_; }
    Prefs& prefs() { return *prefs_; }
    Device& device() { return *device_; }
    Input& input() { return *input_; }
    std::string content_path(const std::string& relative) const;

    // Engine systems, created on first use.
    template <class T>
    T& system();
    template <class T>
    T* find_system() const;

    // Class-wide fields of the game that live for one run, created on first use.
    template <class T>
    T& state();

    // Layers by name ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, others from 8).
    int layer(const std::string& name);
    std::string layer_name(int index) const;

    // Objects.
    GameObject* create_object(const std::string& name, GameObject* parent = nullptr);
    GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // From a template in content/prefabs; nullptr (and an error line) if it cannot be loaded.
    GameObject* instantiate_prefab(const std::string& prefab_name, GameObject* parent = nullptr);
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Behaviour* component);
    void dont_destroy_on_load(GameObject* object);

    // Finding. Name lookups see active objects only; a name with "/" is a path from a root.
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_by_path(std::string_view path, bool include_inactive = true) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_objects_with_tag(std::string_view tag) const;
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    template <class F>
    void for_each_object(F&& fn, bool include_inactive = true) const;

    // The frame.
    void step(double real_dt);
    void step_frame() { step(1.0 / 60.0); }
    void step_frames(int n);
    void step_seconds(double seconds);
    void quit() { quit_requested_ = true; }
    // Tells every active behaviour that the system paused (true) or resumed (false) the game.
    void application_pause(bool paused);
    bool quit_requested() const { return quit_requested_; }
    // Saves preferences and tears the scene down; also run by the destructor.
    void shutdown();

    // Called by hooks set up by other modules before and after each frame (input polling, presenting).
    std::vector<std::function<void()>>& frame_start_hooks() { return frame_start_hooks_; }

    // Internal: lifecycle, used by GameObject, Behaviour and the scene manager.
    void add_root(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> take_root(GameObject* object);
    void activate_tree(GameObject& object);
    void deactivate_tree(GameObject& object, bool destroying = false);
    void enable_behaviour(Behaviour& b);
    void disable_behaviour(Behaviour& b);
    void destroy_now(GameObject& object);
    void unload_scene_objects();
    void for_each_system_scene_loaded() {
        for (auto& s : systems_) s->scene_loaded();
    }
    void run_pending_starts();
    std::shared_ptr<GameObject> clone_tree(GameObject& original, CopyContext* outer);

private:
    void run_end_of_frame();
    void tick_delayed_destroys();
    template <class F>
    void for_each_in(const GameObject& o, F& fn, bool include_inactive) const;

    AppOptions options_;
    Log log_;
    Clock clock_;
    TypeRegistry types_;
    RoutineScheduler routines_;
    Invoker invoker_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Behaviour*> updating_;  // enabled behaviours; nullptr marks a removed slot
    std::vector<Handle<Behaviour>> start_queue_;
    std::vector<Handle<GameObject>> destroy_queue_;
    std::vector<Handle<Behaviour>> component_destroy_queue_;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayed_destroys_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> system_by_type_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::vector<std::string> layers_;
    std::vector<std::function<void()>> frame_start_hooks_;
    bool quit_requested_ = false;
    bool shut_down_ = false;
    bool in_frame_ = false;
    App* previous_current_ = nullptr;
};

template <class T>
T& App::system() {
    if (auto* s = find_system<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    system_by_type_[typeid(T)] = raw;
    auto pos = systems_.begin();
    while (pos != systems_.end() && (*pos)->order() <= raw->order()) ++pos;
    systems_.insert(pos, std::move(owned));
    return *raw;
}

template <class T>
T* App::find_system() const {
    auto it = system_by_type_.find(typeid(T));
    return it == system_by_type_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& App::state() {
    auto& slot = states_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

template <class F>
void App::for_each_in(const GameObject& o, F& fn, bool include_inactive) const {
    if (o.destroyed()) return;
    if (!include_inactive && !o.active_self()) return;
    fn(const_cast<GameObject&>(o));
    for (const auto& c : o.children()) for_each_in(*c, fn, include_inactive);
}

template <class F>
void App::for_each_object(F&& fn, bool include_inactive) const {
    for (const auto& r : roots_) for_each_in(*r, fn, include_inactive);
}

template <class T>
T* App::find_object_of_type(bool include_inactive) const {
    T* found = nullptr;
    auto fn = [&](GameObject& g) {
        if (!found)
            if (auto* c = g.get_component<T>())
                if (include_inactive || c->is_active_and_enabled()) found = c;
    };
    for (const auto& r : roots_) {
        for_each_in(*r, fn, include_inactive);
        if (found) break;
    }
    return found;
}

template <class T>
std::vector<T*> App::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    auto fn = [&](GameObject& g) {
        for (auto* c : g.get_components<T>())
            if (include_inactive || c->is_active_and_enabled()) out.push_back(c);
    };
    for (const auto& r : roots_) for_each_in(*r, fn, include_inactive);
    return out;
}

}  // namespace sy
