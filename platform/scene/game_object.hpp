/*
 * Declares the node of the scene tree and holds the template code for finding components and for
 * loading and copying handles. Ownership runs downward through shared pointers to children and
 * components, while the link to the parent is a raw pointer. Component searches match with
 * dynamic_cast, so asking for a base type also finds derived ones, and destroyed behaviours are
 * left out. Handle fields cannot be filled while a file is still being built, so their codec
 * queues the path and sets the handle later.
 */
#pragma once
// A scene object: name, tag, layer, activation, a transform in a parent/child hierarchy, and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

// A declaration is enough here, as this header uses App just through a pointer and references.
class App;

// Create it through a shared_ptr: handles and set_parent call shared_from_this, which throws
// std::bad_weak_ptr on an object without such an owner.
class GameObject : public Object {
public:
    GameObject(App& app, std::string name);
    ~GameObject() override;
    // A copy would share children and components whose back pointers still name the original.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    App& app() const { return *app_; }
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool compare_tag(std::string_view t) const { return tag == t; }

    // Activation. Deactivating an object disables its behaviours and those of its children.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    // With world_position_stays false the local transform is kept as it is, which is what the
    // loader needs for values read from a file.
    void set_parent(GameObject* new_parent, bool world_position_stays = true);
    // Counts every entry of children_, including destroyed ones that find_child passes over.
    int child_count() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // "A/B/C" below this object; nullptr when absent. Finds inactive children too.
    GameObject* find_child(std::string_view path) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    // -1 is out of range, which set_sibling_index treats as the end of the list.
    void set_as_last_sibling() { set_sibling_index(-1); }
    GameObject* root();
    std::string path() const;  // "Root/Child/Grandchild"
    bool is_child_of(const GameObject* other) const;

    // Transform, local to the parent.
    glm::vec3 local_position{0.0f};
    // Identity, with w first. A direct write must supply a unit quaternion, since local_matrix
    // does not normalize it.
    glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale{1.0f};

    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;
    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 lossy_scale() const;
    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y
    void translate(const glm::vec3& delta, bool world_space = false);
    void rotate(const glm::vec3& euler_degrees, bool world_space = false);
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});
    glm::vec3 transform_point(const glm::vec3& p) const;
    glm::vec3 inverse_transform_point(const glm::vec3& p) const;
    glm::vec3 transform_direction(const glm::vec3& d) const;
    glm::vec3 inverse_transform_direction(const glm::vec3& d) const;

    // Components.
    template <class T, class... A>
    T* add_component(A&&... args);
    Behaviour* add_component(const std::string& type_name);
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    // The live list, destroyed entries included. Adding a component while looping over it can
    // invalidate the loop, so copy it first if the loop runs behaviour code.
    const std::vector<std::shared_ptr<Behaviour>>& components() const { return components_; }

    // Calls the named operation on every behaviour of this object that has it; logs an error if none does.
    bool send_message(const std::string& op, const Arg& arg = {}, bool require_receiver = true);
    // Calls it on this object and all its children.
    void broadcast_message(const std::string& op, const Arg& arg = {});

    bool dont_destroy_on_load() const { return dont_destroy_; }
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class App;
    friend class Behaviour;
    void attach(std::shared_ptr<Behaviour> b, const TypeInfo* info);
    // Shared by both searches below this object; first_only ends the walk at the first match.
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive, bool first_only) const;

    App* app_;
    // Not owning; null for a root and for an object not yet placed.
    GameObject* parent_ = nullptr;
    // Owning, and its order is the sibling order.
    std::vector<std::shared_ptr<GameObject>> children_;
    // In the order added, which decides what get_component returns when several match.
    std::vector<std::shared_ptr<Behaviour>> components_;
    // The object's own switch; it is active in effect only if each ancestor's is on too.
    bool active_self_ = true;
    bool dont_destroy_ = false;
    bool destroy_pending_ = false;
    bool in_scene_ = false;  // part of the live hierarchy (lifecycle runs); false while being built
};

template <class T>
T* component_of(GameObject& go) {
    return go.get_component<T>();
}

// Passes no type information, so attach looks it up from the object's dynamic type. On an active
// object in the scene awake has already run when this returns, so values it needs must come
// through the constructor arguments.
template <class T, class... A>
T* GameObject::add_component(A&&... args) {
    auto b = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = b.get();
    attach(std::move(b), nullptr);
    return raw;
}

// Returns the first match in the order added, disabled ones included, or nullptr.
template <class T>
T* GameObject::get_component() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
}

// Depth first, with an object's own components before those of its children, so results follow the
// sibling order.
template <class T>
void GameObject::collect_in_children(std::vector<T*>& out, bool include_inactive, bool first_only) const {
    // Tests the whole parent chain, so a search started under an inactive ancestor finds nothing
    // unless include_inactive is set.
    if (!include_inactive && !active_in_hierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
            out.push_back(t);
            if (first_only) return;
        }
    for (const auto& ch : children_) {
        // The ancestors are known to be active at this point, so the child's own flag decides.
        if (!include_inactive && !ch->active_self()) continue;
        ch->collect_in_children(out, include_inactive, first_only);
        // Without this the loop would go on into later siblings after a nested call had found its
        // match.
        if (first_only && !out.empty()) return;
    }
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive, false);
    return out;
}

// Starts at this object itself and goes up to the root, whether or not the objects are active.
template <class T>
T* GameObject::get_component_in_parent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->get_component<T>()) return t;
    return nullptr;
}

// Handle fields read an object path; a behaviour handle takes the first component of its type there.
template <class T>
struct Codec<Handle<T>> {
    // The field is filled after this returns, through the pointer captured below, so its owner
    // must stay alive and in place until the context has resolved its paths.
    static void read(Handle<T>& f, const json& j, LoadContext& ctx) {
        // An explicit null clears the handle, so an override can remove a reference set by a
        // prefab.
        if (j.is_null()) {
            f.reset();
            return;
        }
        if (!j.is_string()) detail::type_error("an object path", j);
        Handle<T>* target = &f;
        ctx.resolve_later(j.get<std::string>(), [target](GameObject& go) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Handle<GameObject>(&go);
            } else {
                T* c = component_of<T>(go);
                // The resolver catches this and adds the file and field; the type is only checked
                // now because the object may not have existed during the read.
                if (!c) throw FieldError("object \"" + go.path() + "\" has no component of the wanted type");
                *target = Handle<T>(c);
            }
        });
    }
    // The handle in the copy points to whatever ctx.map gives for the source's target. A source
    // whose target is gone gives an empty handle.
    static void copy(Handle<T>& dst, const Handle<T>& src, CopyContext& ctx) {
        T* s = src.get();
        if (!s) {
            dst.reset();
            return;
        }
        // Behaviours are mapped through their base type; the cast back to T needs the mapped
        // behaviour to be a T as well.
        if constexpr (std::is_same_v<T, GameObject>) dst = Handle<GameObject>(ctx.map(s));
        else dst = Handle<T>(static_cast<T*>(ctx.map(static_cast<Behaviour*>(s))));
    }
};

}  // namespace sy
