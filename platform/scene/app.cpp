/*
 * Holds one run of the game: its object tree, lifecycle callbacks and frame order. Objects enter
 * the tree through create_object or the instantiate calls, and activate_tree then wakes and
 * enables their behaviours, which places them in the update list and the start queue. Each call to
 * step feeds input, advances the clock, runs the starts, fixed steps, updates and rendering, and
 * ends in run_end_of_frame. Callbacks may create, disable or destroy objects while lists are being
 * walked, so disabling only blanks an update slot, and destroy requests wait in queues until the
 * end of the frame. The parent or the root list owns an object; the pointers handed out are plain
 * observers.
 */
#include "platform/scene/app.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/device/device.hpp"
#include "platform/device/pending_writes.hpp"
#include "platform/device/prefs.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/content_dir.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

namespace {
// The App of this run; class-wide game state hangs off it. One per thread: a worker thread may run an App of
// its own (the track builder's headless proof run) while the game's App goes on in the main thread.
thread_local App* g_current = nullptr;
}

// Needs a living App on the calling thread, since the pointer is dereferenced unchecked. Code that
// may run without one uses current_or_null.
App& App::current() { return *g_current; }
App* App::current_or_null() { return g_current; }

App::App(AppOptions options)
    : options_(std::move(options)), routines_(clock_, log_), invoker_(clock_) {
    // The earlier App of this thread is remembered so that the destructor can make it current
    // again. The new one becomes current before the members below are built, although device_,
    // prefs_, input_ and scenes_ are still null at this point.
    previous_current_ = g_current;
    g_current = this;
    log_.set_echo_to_stderr(options_.log_to_stderr);
    if (!options_.log_file.empty() && !log_.open_file(options_.log_file))
        log_.warning("Could not open the log file " + options_.log_file);
    clock_.deterministic = options_.headless;
    // Both empty folders are resolved before Device and Prefs are built, because those receive
    // data_dir straight away.
    if (options_.content_dir.empty()) options_.content_dir = find_content_dir();
    if (options_.data_dir.empty()) options_.data_dir = default_data_dir();
    // An empty string marks an unnamed layer. Slots 3, 6 and 7 stay unnamed, as layer() gives new
    // names only to slots from 8 up.
    layers_.assign(32, "");
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    // The game's first own layer: the player's car, which moving platforms recognise by this number.
    layers_[8] = "Player";
    device_ = std::make_unique<Device>(*this, options_.data_dir, options_.device_memory_mb, options_.offline,
                                       options_.window_width, options_.window_height);
    device_->clock_offset_seconds = options_.clock_offset_seconds;
    prefs_ = std::make_unique<Prefs>((std::filesystem::path(options_.data_dir) / "prefs.json").string(), log_, device_.get());
    // A preferences file that could not be written is written again once the folder takes it.
    prefs_->set_failure_listener([this] {
        // The retry also counts as done when the preferences are no longer dirty, for instance
        // because a later ordinary save already succeeded.
        system<PendingWrites>().retry(
            "prefs", [this] { return !prefs_->dirty() || prefs_->save(); },
            [this] { log_.log("Preferences file written again: " + prefs_->path()); });
    });
    input_ = std::make_unique<Input>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

App::~App() {
    // Does nothing if the run was already finished. Otherwise objects get their destroy callbacks
    // here, while the systems those callbacks may use still exist; that is why systems_ and
    // states_ are cleared afterwards.
    shutdown();
    systems_.clear();
    system_by_type_.clear();
    states_.clear();
    // If a newer App has become current on this thread, its pointer is left alone.
    if (g_current == this) g_current = previous_current_;
}

void App::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    if (prefs_->dirty()) prefs_->save();
    for (auto& s : systems_) s->scene_unloading();
    // Tear the whole hierarchy down with its callbacks, surviving objects too.
    const auto all = roots_;
    // Walks a copy because destroy_now removes each root from roots_. The copy's shared pointers
    // also keep every root alive until the loop is over.
    for (const auto& r : all) destroy_now(*r);
    roots_.clear();
    scenes_->drop_prefab_templates();
}

std::string App::content_path(const std::string& relative) const {
    // With std::filesystem an absolute argument replaces the content folder instead of being
    // joined to it.
    return (std::filesystem::path(options_.content_dir) / relative).string();
}

// Looks a name up and, if it is new, claims the first free slot from 8 on. Slot 8 is taken by the
// constructor, so the first new name gets 9, the next 10, and a number therefore depends on the
// order of first use. When all slots are full the result is 0, the same number as "Default".
int App::layer(const std::string& name) {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    for (size_t i = 8; i < layers_.size(); ++i)
        if (layers_[i].empty()) {
            layers_[i] = name;
            return static_cast<int>(i);
        }
    log_.error("No free layer for \"" + name + "\"");
    return 0;
}

std::string App::layer_name(int index) const {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return {};
    return layers_[static_cast<size_t>(index)];
}

// ---- objects ---------------------------------------------------------------------------------------

void App::add_root(std::shared_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Moves ownership of a root to the caller; dropping the result may free the object. Gives null
// when the object is not a root.
std::shared_ptr<GameObject> App::take_root(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto self = *it;
    roots_.erase(it);
    return self;
}

GameObject* App::create_object(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        // Under a parent that is not yet in the scene the child stays dormant; it is woken when
        // activate_tree reaches it through that parent.
        if (parent->in_scene_) activate_tree(*raw);
    } else {
        add_root(std::move(obj));
        activate_tree(*raw);
    }
    return raw;
}

namespace {
// Translates references while fields are copied. One that points inside the copied tree is
// redirected to its counterpart; one that points outside is returned unchanged, so the copy shares
// that object with the original.
class CloneMap : public CopyContext {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Behaviour*, Behaviour*> behaviours;
    GameObject* map(GameObject* src) override {
        auto it = objects.find(src);
        return it == objects.end() ? src : it->second;
    }
    Behaviour* map(Behaviour* src) override {
        auto it = behaviours.find(src);
        return it == behaviours.end() ? src : it->second;
    }
};

std::shared_ptr<GameObject> clone_shape(App& app, const GameObject& src, CloneMap& map) {
    auto dst = std::make_shared<GameObject>(app, src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->local_position = src.local_position;
    dst->local_rotation = src.local_rotation;
    dst->local_scale = src.local_scale;
    map.objects[&src] = dst.get();
    return dst;
}
}  // namespace

std::shared_ptr<GameObject> App::clone_tree(GameObject& original, CopyContext*) {
    CloneMap map;
    // First the shape of the tree and empty components, then the fields, so references inside the copy
    // can point into the copy.
    std::vector<std::pair<const Behaviour*, Behaviour*>> pairs;
    std::function<std::shared_ptr<GameObject>(const GameObject&)> build = [&](const GameObject& src) {
        auto dst = clone_shape(*this, src, map);
        dst->active_self_ = src.active_self_;
        for (const auto& c : src.components()) {
            if (c->destroyed()) continue;
            const TypeInfo* info = c->type_info();
            // A component left out here never enters the map, so references to it from inside the
            // copy keep pointing at the original component.
            if (!info || !info->create) {
                log_.warning("Cannot copy the component " + c->type_name() + " of " + src.path());
                continue;
            }
            // Only the enabled flag is carried over. The awoken and started states are not, so the
            // copy goes through awake and start itself once it is activated.
            auto copy = info->create();
            copy->object_ = dst.get();
            copy->type_ = info;
            copy->enabled_ = c->enabled();
            map.behaviours[c.get()] = copy.get();
            pairs.emplace_back(c.get(), copy.get());
            dst->components_.push_back(std::move(copy));
        }
        for (const auto& ch : src.children()) {
            if (ch->destroyed()) continue;
            auto child = build(*ch);
            child->parent_ = dst.get();
            dst->children_.push_back(std::move(child));
        }
        return dst;
    };
    auto root = build(original);
    // Runs after the whole tree is built, so a field can refer to an object or component that
    // comes later in the tree and still find its copy in the map.
    for (auto& [src, dst] : pairs)
        for (const auto& f : src->type_info()->fields) f.copy(*dst, *src, map);
    return root;
}

GameObject* App::instantiate(GameObject& original, GameObject* parent) {
    auto copy = clone_tree(original, nullptr);
    copy->name = original.name + "(Clone)";
    GameObject* raw = copy.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        if (parent->in_scene_) activate_tree(*raw);
    } else {
        add_root(std::move(copy));
        activate_tree(*raw);
    }
    return raw;
}

GameObject* App::instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation, GameObject* parent) {
    auto copy = clone_tree(original, nullptr);
    copy->name = original.name + "(Clone)";
    GameObject* raw = copy.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        add_root(std::move(copy));
    }
    // The pose is set after the parent link and before activation, so awake and on_enable already
    // see the object in its final place.
    raw->set_position(position);
    raw->set_rotation(rotation);
    if (!parent || parent->in_scene_) activate_tree(*raw);
    return raw;
}

GameObject* App::instantiate_prefab(const std::string& prefab_name, GameObject* parent) {
    GameObject* original = scenes_->prefab_template(prefab_name);
    if (!original) return nullptr;
    std::shared_ptr<GameObject> obj = clone_tree(*original, nullptr);
    obj->name += "(Clone)";
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        if (parent->in_scene_) activate_tree(*raw);
    } else {
        add_root(std::move(obj));
        activate_tree(*raw);
    }
    return raw;
}

// Never destroys on the spot. With a delay the object is noted with a due time on the game clock:
// a delay of 2 at time 10 is due at 12. Without one it is queued for the end of the frame. A
// delayed request does not set destroy_pending_, so an undelayed one made meanwhile still takes
// effect first.
void App::destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0.0f) {
        delayed_destroys_.push_back({Handle<GameObject>(object), clock_.time + delay});
        return;
    }
    if (object->destroy_pending_) return;
    object->destroy_pending_ = true;
    destroy_queue_.push_back(Handle<GameObject>(object));
}

void App::destroy(Behaviour* component) {
    if (!component || component->destroyed_) return;
    component_destroy_queue_.push_back(Handle<Behaviour>(component));
}

void App::dont_destroy_on_load(GameObject* object) {
    if (!object) return;
    // unload_scene_objects reads the flag on roots only, so on a child it would have no effect.
    if (object->parent()) {
        log_.warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    object->dont_destroy_ = true;
}

// ---- finding ----------------------------------------------------------------------------------------

GameObject* App::find_by_path(std::string_view path, bool include_inactive) const {
    // "A/B/C" is split into the root name "A" and the rest "B/C", which find_child resolves below
    // that root. Without a slash the whole path is the root name. If several roots share the name,
    // the search goes on until one of them gives a usable match.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->destroyed_ || r->name != first) continue;
        GameObject* found = slash == std::string_view::npos ? r.get() : r->find_child(path.substr(slash + 1));
        if (found && (include_inactive || found->active_in_hierarchy())) return found;
    }
    return nullptr;
}

GameObject* App::find(std::string_view name_or_path) const {
    // A name with a slash is followed from the roots down; a plain name is compared with each
    // object visited, and the first match wins.
    if (name_or_path.find('/') != std::string_view::npos) return find_by_path(name_or_path, false);
    GameObject* found = nullptr;
    for_each_object([&](GameObject& g) {
        if (!found && g.name == name_or_path) found = &g;
    }, false);
    return found;
}

GameObject* App::find_with_tag(std::string_view tag) const {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& g) {
        if (!found && g.tag == tag) found = &g;
    }, false);
    return found;
}

std::vector<GameObject*> App::find_objects_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for_each_object([&](GameObject& g) {
        if (g.tag == tag) out.push_back(&g);
    }, false);
    return out;
}

// ---- lifecycle --------------------------------------------------------------------------------------

void App::activate_tree(GameObject& object) {
    // Set before the callbacks, so a child that awake creates under this object is activated at
    // once by create_object.
    object.in_scene_ = true;
    if (object.destroyed_) return;
    // An inactive object gets no callbacks. Its descendants are only marked as being in the scene,
    // and their awake waits until they become active.
    if (!object.active_in_hierarchy()) {
        for (const auto& c : object.children_) {
            if (!c->in_scene_) activate_tree(*c);
        }
        return;
    }
    // Copied because awake and on_enable may add or remove components while the loop runs; the
    // children are copied below for the same reason.
    const auto comps = object.components_;
    for (const auto& c : comps) {
        if (c->destroyed_) continue;
        // Awake runs once in a behaviour's life, while on_enable follows every later activation.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // awake may have switched the object off again
        if (c->enabled_ && !c->destroyed_ && object.active_in_hierarchy()) enable_behaviour(*c);
    }
    const auto kids = object.children_;
    for (const auto& c : kids) {
        // A callback may have moved the child to another parent, in which case it is no longer
        // this call's concern.
        if (c->parent_ != &object) continue;
        if (c->active_self_ && object.active_in_hierarchy()) activate_tree(*c);
        else if (!c->in_scene_) activate_tree(*c);
    }
}

void App::deactivate_tree(GameObject& object, bool destroying) {
    const auto comps = object.components_;
    for (const auto& c : comps) {
        if (c->enabled_called_) disable_behaviour(*c);
        routines_.stop_all(c.get());
    }
    const auto kids = object.children_;
    // A child that is switched off itself is already disabled and is skipped, unless the tree is
    // being destroyed.
    for (const auto& c : kids)
        if (c->active_self_ || destroying) deactivate_tree(*c, destroying);
}

void App::enable_behaviour(Behaviour& b) {
    if (b.enabled_called_) return;
    b.enabled_called_ = true;
    // The slot number lets disable_behaviour find the entry without searching the list.
    b.update_slot_ = static_cast<int>(updating_.size());
    updating_.push_back(&b);
    b.on_enable();
    // Start is queued, not called, so on_enable comes before it. The two flags keep a behaviour
    // from being queued twice or started again after it is re-enabled.
    if (!b.started_ && !b.start_queued_) {
        b.start_queued_ = true;
        start_queue_.push_back(Handle<Behaviour>(&b));
    }
}

void App::disable_behaviour(Behaviour& b) {
    if (!b.enabled_called_) return;
    b.enabled_called_ = false;
    // The entry is blanked, not erased, because step may be walking the list by index and an erase
    // would shift behaviours it has not reached. run_end_of_frame closes the gaps.
    if (b.update_slot_ >= 0 && b.update_slot_ < static_cast<int>(updating_.size()) && updating_[static_cast<size_t>(b.update_slot_)] == &b)
        updating_[static_cast<size_t>(b.update_slot_)] = nullptr;
    b.update_slot_ = -1;
    b.on_disable();
}

void App::run_pending_starts() {
    // Starts may enable further behaviours; those start in the same pass.
    for (size_t i = 0; i < start_queue_.size(); ++i) {
        // The queue holds handles, so an entry whose behaviour is gone yields null and is skipped.
        Behaviour* b = start_queue_[i].get();
        if (!b) continue;
        if (!b->is_active_and_enabled()) {
            // Not started yet: it starts when it is enabled again.
            b->start_queued_ = false;
            continue;
        }
        b->start_queued_ = false;
        if (b->started_) continue;
        b->started_ = true;
        b->start();
    }
    start_queue_.clear();
}

void App::destroy_now(GameObject& object) {
    if (object.destroyed_) return;
    // Every on_disable in an active tree runs before the first on_destroy. The checks in the loop
    // below cover trees that were inactive and skipped this step.
    if (object.in_scene_ && object.active_in_hierarchy()) deactivate_tree(object, true);
    std::function<void(GameObject&)> finish = [&](GameObject& o) {
        const auto comps = o.components_;
        for (const auto& c : comps) {
            if (c->destroyed_) continue;
            if (c->enabled_called_) disable_behaviour(*c);
            routines_.stop_all(c.get());
            invoker_.cancel_all(*c);
            // A behaviour that never woke gets no on_destroy either.
            if (c->awoken_) c->on_destroy();
            c->destroyed_ = true;
        }
        const auto kids = o.children_;
        for (const auto& k : kids) finish(*k);
        o.destroyed_ = true;
    };
    finish(object);
    // Unlinking comes last because it may release the last owner of the object; the reference must
    // not be used after it.
    if (object.parent_) {
        auto& list = object.parent_->children_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; }), list.end());
    } else {
        take_root(&object);
    }
}

void App::unload_scene_objects() {
    for (auto& s : systems_) s->scene_unloading();
    const auto all = roots_;
    for (const auto& r : all)
        if (!r->dont_destroy_) destroy_now(*r);
}

void App::tick_delayed_destroys() {
    for (auto& d : delayed_destroys_) {
        // The small tolerance keeps rounding in the summed clock from postponing a destroy by a
        // frame. An expired entry joins the ordinary queue and is carried out at the end of this
        // same frame.
        if (GameObject* g = d.object.get(); g && clock_.time + 1e-9 >= d.due) {
            destroy(g);
            d.object.reset();
        }
    }
    delayed_destroys_.erase(std::remove_if(delayed_destroys_.begin(), delayed_destroys_.end(),
                                           [](const DelayedDestroy& d) { return !d.object; }),
                            delayed_destroys_.end());
}

// ---- the frame --------------------------------------------------------------------------------------

void App::step(double real_dt) {
    in_frame_ = true;
    input_->new_frame();
    // A negative value means no change; 0 means the focus was lost and becomes a pause, and a
    // higher value becomes a resume.
    if (const int focus = input_->take_focus_change(); focus >= 0) application_pause(focus == 0);
    // Hooks run after input has begun its new frame and before the clock moves or a behaviour
    // updates, so input they feed counts for this frame. The copy lets a hook register another
    // one.
    const auto hooks = frame_start_hooks_;
    for (const auto& h : hooks) h();
    // The clock decides how many fixed steps this frame needs; with 0 the loop below is skipped
    // and only the once-per-frame stages run.
    const int steps = clock_.begin_frame(real_dt);
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->begin_frame();
    run_pending_starts();

    for (int i = 0; i < steps; ++i) {
        clock_.in_fixed_step = true;
        clock_.fixed_time += clock_.fixed_delta_time;
        // The count is taken before the walk, so a behaviour enabled during it waits for the next
        // walk. Indexing also stays valid when the list grows and reallocates. Blanked slots and
        // behaviours whose start has not run are passed over.
        const size_t n = updating_.size();
        for (size_t k = 0; k < n; ++k)
            if (Behaviour* b = updating_[k]; b && b->started_) b->fixed_update();
        for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->physics_step(clock_.fixed_delta_time);
        ++clock_.fixed_step_count;
        clock_.in_fixed_step = false;
        routines_.resume_after_fixed_step();
        // Behaviours enabled during this step are started before the next one, so they take part
        // in it.
        run_pending_starts();
    }

    {
        // No starts run between here and the end of the frame, so a behaviour first enabled in
        // update gets neither start nor late_update until the next frame.
        const size_t n = updating_.size();
        for (size_t k = 0; k < n; ++k)
            if (Behaviour* b = updating_[k]; b && b->started_) b->update();
    }
    routines_.resume_after_update();
    invoker_.run_due();
    tick_delayed_destroys();
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->after_update();
    {
        const size_t n = updating_.size();
        for (size_t k = 0; k < n; ++k)
            if (Behaviour* b = updating_[k]; b && b->started_) b->late_update();
    }
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->after_late_update();
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->render();
    run_end_of_frame();
    in_frame_ = false;
}

void App::application_pause(bool paused) {
    const size_t n = updating_.size();
    // Unlike the update walks this does not test started_, so a behaviour that is enabled but not
    // yet started is told as well.
    for (size_t k = 0; k < n; ++k)
        if (Behaviour* b = updating_[k]) b->on_application_pause(paused);
}

void App::run_end_of_frame() {
    // Resumed routines and the systems go first, so destroys they request are still carried out
    // below in this frame.
    routines_.resume_end_of_frame();
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->end_of_frame();

    // Deferred destroys; a destroy made by an on_destroy callback is handled in the same pass.
    for (size_t i = 0; i < component_destroy_queue_.size(); ++i) {
        Behaviour* b = component_destroy_queue_[i].get();
        if (!b) continue;
        if (b->enabled_called_) disable_behaviour(*b);
        routines_.stop_all(b);
        invoker_.cancel_all(*b);
        if (b->awoken_) b->on_destroy();
        b->destroyed_ = true;
        // Erasing may free the component, so nothing touches b after this.
        auto& list = b->object_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; }), list.end());
    }
    component_destroy_queue_.clear();
    for (size_t i = 0; i < destroy_queue_.size(); ++i)
        if (GameObject* g = destroy_queue_[i].get()) destroy_now(*g);
    destroy_queue_.clear();

    // Placed before the compaction, so slots that are blanked or added here are tidied in the same
    // pass.
    scenes_->end_of_frame();

    // Compact the update list now that nobody walks it.
    size_t w = 0;
    for (size_t r = 0; r < updating_.size(); ++r) {
        Behaviour* b = updating_[r];
        if (!b) continue;
        // Order is kept and each moved behaviour learns its new slot: from A, empty, C the result
        // is A, C, and C goes from slot 2 to 1.
        b->update_slot_ = static_cast<int>(w);
        updating_[w++] = b;
    }
    updating_.resize(w);
}

void App::step_frames(int n) {
    for (int i = 0; i < n; ++i) step(1.0 / 60.0);
}

void App::step_seconds(double seconds) {
    // Rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs 1, while 0.005 s is 0.3 and
    // runs none.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    step_frames(frames);
}

}  // namespace sy
