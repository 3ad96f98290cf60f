/*
 * Keeps a tree of scene objects consistent through activation, parenting, transform and component
 * changes. Local position, rotation and scale are the stored values; world values are worked out
 * through the parent chain on each call, and the world setters convert back to local ones.
 * Activation and parent changes compare the state before and after, then hand lifecycle work to
 * App for objects in the scene or joining it. Message calls loop over copies of the lists, because
 * the operations they run may change those lists.
 */
#include "platform/scene/game_object.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/scene/app.hpp"
#include "platform/scene/math.hpp"

namespace sy {

// The new object has no parent and in_scene_ is false, so nothing runs on it until App activates
// it or it is parented under an object in the scene.
GameObject::GameObject(App& app, std::string n) : name(std::move(n)), app_(&app) {}
GameObject::~GameObject() = default;

// One inactive ancestor is enough for false: with "A" off, "A/B" reports false though its own flag
// is true.
bool GameObject::active_in_hierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_self_) return false;
    return true;
}

// Does nothing when the flag already has this value or the object is destroyed. Under an inactive
// parent just the flag changes, and no lifecycle call is made.
void GameObject::set_active(bool on) {
    if (on == active_self_) return;
    if (destroyed_) return;
    const bool was = active_in_hierarchy();
    // Runs before the flag changes, so code called from here still sees the object as active.
    // Activation below is the reverse: the flag is set first.
    if (!on && was && in_scene_) app_->deactivate_tree(*this);
    active_self_ = on;
    if (on && !was && active_in_hierarchy() && in_scene_) app_->activate_tree(*this);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Walks one name per level. Destroyed children are skipped, and among children of the same name
// the first wins, with no return to a second one if the rest of the path fails.
GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // The <= lets a trailing slash or an empty path search for a child with an empty name, which
    // normally ends in nullptr.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

// Roots are counted in the app's root list. An object in neither list, such as one still being
// built, gives -1.
int GameObject::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : app_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index counts positions after this object has been taken out: in [A, B, C], moving A to 1
// gives [B, A, C]. Negative or too large values put it last. Roots are left where they are.
void GameObject::set_sibling_index(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Holds a reference across the erase, which could otherwise drop the last owner and delete
    // this object.
    auto self = *it;
    list.erase(it);
    if (index < 0 || index >= static_cast<int>(list.size())) list.push_back(self);
    else list.insert(list.begin() + index, self);
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

std::string GameObject::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

// An object counts as its own child here; set_parent relies on that to refuse an object as its own
// parent.
bool GameObject::is_child_of(const GameObject* other) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == other) return true;
    return false;
}

// Moves the object between owning lists, then fixes its local transform, then its activation. A
// null parent makes it a root. The order matters: lifecycle code run at the end sees the final
// parent and transform.
void GameObject::set_parent(GameObject* new_parent, bool world_position_stays) {
    if (new_parent == parent_) return;
    if (new_parent && new_parent->is_child_of(this)) return;  // would make a cycle
    // World values depend on the parent chain, so they must be read before parent_ changes.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossy_scale();
    const bool was_active = active_in_hierarchy();

    // Keeps the object alive while it is in no list.
    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = *it;
            list.erase(it);
        }
    } else {
        self = app_->take_root(this);
    }
    // Covers an object that no list handed over, such as a freshly built one. It must already be
    // owned by a shared_ptr.
    if (!self) self = std::static_pointer_cast<GameObject>(shared_from_this());
    parent_ = new_parent;
    if (new_parent) new_parent->children_.push_back(self);
    else app_->add_root(self);

    // Without this the local values stay as they are and the object moves along with its new
    // parent.
    if (world_position_stays) {
        set_position(wp);
        set_rotation(wr);
        // Worked out per axis: world scale 2 under a parent scale of 4 gives local scale 0.5. A
        // zero parent axis takes the world scale as it is, avoiding a division by zero.
        const glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        local_scale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    const bool now_active = active_in_hierarchy();
    if (!in_scene_ && new_parent && new_parent->in_scene_) {
        app_->activate_tree(*this);  // an object built outside the scene joins it under a live parent
    } else if (in_scene_) {
        if (was_active && !now_active) app_->deactivate_tree(*this);
        if (!was_active && now_active) app_->activate_tree(*this);
    }
}

glm::vec3 GameObject::local_euler_angles() const { return quat_to_euler(local_rotation); }

void GameObject::set_local_euler_angles(const glm::vec3& degrees) { local_rotation = euler_to_quat(degrees); }

glm::mat4 GameObject::local_matrix() const {
    // Translation * rotation * scale, written out: the renderer and every child's position() ask for it
    // many times a frame, and three general 4x4 products cost several times this.
    const glm::mat3 r = glm::mat3_cast(local_rotation);
    // glm matrices are stored by column, so scaling the rotation's columns applies scale before
    // rotation, and the fourth column is the translation. Scale x 2 with no rotation makes the
    // first column (2, 0, 0, 0).
    glm::mat4 m;
    m[0] = glm::vec4(r[0] * local_scale.x, 0.0f);
    m[1] = glm::vec4(r[1] * local_scale.y, 0.0f);
    m[2] = glm::vec4(r[2] * local_scale.z, 0.0f);
    m[3] = glm::vec4(local_position, 1.0f);
    return m;
}

// Nothing is cached, so direct writes to the local fields of this object or an ancestor show in
// the next call.
glm::mat4 GameObject::world_matrix() const {
    if (!parent_) return local_matrix();
    return parent_->world_matrix() * local_matrix();
}

glm::vec3 GameObject::position() const {
    if (!parent_) return local_position;
    return glm::vec3(parent_->world_matrix() * glm::vec4(local_position, 1.0f));
}

void GameObject::set_position(const glm::vec3& p) {
    if (!parent_) {
        local_position = p;
        return;
    }
    // Takes the world point into the parent's space. The inverse exists only if no ancestor has a
    // zero scale.
    local_position = glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1.0f));
}

glm::quat GameObject::rotation() const {
    if (!parent_) return local_rotation;
    return parent_->rotation() * local_rotation;
}

void GameObject::set_rotation(const glm::quat& q) {
    if (!parent_) {
        local_rotation = glm::normalize(q);
        return;
    }
    // Normalizing keeps rounding errors from building up over repeated turns.
    local_rotation = glm::normalize(glm::inverse(parent_->rotation()) * q);
}

glm::vec3 GameObject::euler_angles() const { return quat_to_euler(rotation()); }

void GameObject::set_euler_angles(const glm::vec3& degrees) { set_rotation(euler_to_quat(degrees)); }

// Multiplies scales per axis and ignores rotation, so it is approximate when a rotated object sits
// under an unevenly scaled ancestor.
glm::vec3 GameObject::lossy_scale() const {
    glm::vec3 s = local_scale;
    for (const GameObject* g = parent_; g; g = g->parent_) s *= g->local_scale;
    return s;
}

glm::vec3 GameObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 GameObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 GameObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

// By default delta runs along the object's own axes: after a 90 degree turn about y, (0, 0, 1)
// moves it along world +x. Its length is in world units, as scale is not applied.
void GameObject::translate(const glm::vec3& delta, bool world_space) {
    if (world_space) set_position(position() + delta);
    else set_position(position() + rotation() * delta);
}

// A turn about world axes goes on the left of the product, one about the object's own axes on the
// right.
void GameObject::rotate(const glm::vec3& euler_degrees, bool world_space) {
    const glm::quat q = euler_to_quat(euler_degrees);
    if (world_space) set_rotation(q * rotation());
    else local_rotation = glm::normalize(local_rotation * q);
}

// A target at the object's own position gives no direction, so the rotation stays. world_up need
// not have unit length but must not be zero.
void GameObject::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = world_up;
    // A direction almost parallel to up leaves no sideways axis to build on. With the default up
    // and a target straight overhead the dot product is 1, so +z takes over.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH points +z along the direction, matching forward().
    set_rotation(glm::quatLookAtLH(f, up));
}

// Points take translation, rotation and scale; the direction methods below rotate only and so keep
// the length.
glm::vec3 GameObject::transform_point(const glm::vec3& p) const { return glm::vec3(world_matrix() * glm::vec4(p, 1.0f)); }
glm::vec3 GameObject::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(p, 1.0f));
}
glm::vec3 GameObject::transform_direction(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 GameObject::inverse_transform_direction(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

// Both add_component forms end here. Owner and type are set before awake, which may use them. On
// an active object in the scene awake runs at once; otherwise it is not run here.
void GameObject::attach(std::shared_ptr<Behaviour> b, const TypeInfo* info) {
    b->object_ = this;
    b->type_ = info ? info : app_->types().find(std::type_index(typeid(*b)));
    Behaviour& ref = *b;
    components_.push_back(std::move(b));
    if (in_scene_ && active_in_hierarchy()) {
        ref.awoken_ = true;
        ref.awake();
        // Checked after awake, which may have disabled or destroyed the behaviour.
        if (ref.enabled_ && !ref.destroyed_) app_->enable_behaviour(ref);
    }
}

// Needs a registered type that has a create function; otherwise logs an error and returns nullptr.
Behaviour* GameObject::add_component(const std::string& type_name) {
    const TypeInfo* info = app_->types().find(type_name);
    if (!info || !info->create) {
        app_->log().error("Cannot add a component of unknown type \"" + type_name + "\" to " + path());
        return nullptr;
    }
    auto b = info->create();
    Behaviour* raw = b.get();
    attach(std::move(b), info);
    return raw;
}

// Disabled behaviours and inactive objects receive the call too; just destroyed behaviours and
// those without type information are passed over.
bool GameObject::send_message(const std::string& op, const Arg& arg, bool require_receiver) {
    bool any = false;
    // The copy keeps the loop valid and the behaviours alive if an operation adds or removes
    // components. The destroyed check is made per step, so one destroyed by an earlier call is
    // skipped.
    const auto comps = components_;
    for (const auto& c : comps) {
        if (c->destroyed_ || !c->type_) continue;
        if (const auto* o = c->type_->find_op(op)) {
            o->call(*c, arg);
            any = true;
        }
    }
    if (!any && require_receiver) app_->log().error("SendMessage " + op + " has no receiver on " + path() + "!");
    return any;
}

// Runs on this object before its children, depth first, and logs nothing when no behaviour has the
// operation.
void GameObject::broadcast_message(const std::string& op, const Arg& arg) {
    send_message(op, arg, false);
    const auto kids = children_;
    for (const auto& c : kids) c->broadcast_message(op, arg);
}

}  // namespace sy
