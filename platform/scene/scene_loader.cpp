/*
 * Turns JSON scene and prefab documents into object trees that are not yet part of the live scene.
 * Each object first gets its common values, components, children and overrides, while references
 * to other objects are queued in a FileContext. The queued paths are resolved once the whole
 * document is built, and then each behaviour may refuse its data. A prefab used inside a document
 * is built and resolved in a context of its own before the outer values are applied to it. Input
 * refused here raises a SceneError that names the file.
 */
#include "platform/scene/scene_loader.hpp"

#include <fstream>
#include <sstream>

#include "platform/scene/app.hpp"
#include "platform/scene/math.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

using json = nlohmann::json;

// An empty file opens but does not parse, so it is reported as invalid JSON.
json read_json_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::exception& e) {  // a syntax error, or a number too big to hold
        throw SceneError(path + ": not valid JSON: " + e.what());
    }
}

namespace {

// Matches keys such as "_note" and "//note"; an empty key is not a comment.
bool is_comment_key(const std::string& k) { return !k.empty() && (k[0] == '_' || k.rfind("//", 0) == 0); }

// State of one document while it is being built: its roots, the references still to be resolved
// and the place now being read. The root pointers do not own, so the builder must hold the objects
// until resolve_all has finished.
class FileContext : public LoadContext {
public:
    FileContext(App& app, std::string file) : app_(app), file_(std::move(file)) {}

    App& app() override { return app_; }
    void resolve_later(std::string path, std::function<void(GameObject&)> apply) override {
        // The place is stored with the request because where_ will have moved on to another field
        // by the time the path is resolved.
        pending_.push_back({std::move(path), std::move(apply), where_});
    }

    [[noreturn]] void fail(const std::string& where, const std::string& why) const {
        throw SceneError(file_ + ": " + where + ": " + why);
    }

    // A path starts with a root name, and root names may repeat. If two roots are called "A" and
    // just the second has a child "B", "A/B" reaches that one, while plain "A" gives the first.
    GameObject* lookup(const std::string& path) const {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (const auto& [name, obj] : roots_) {
            if (name != first) continue;
            if (slash == std::string::npos) return obj;
            if (GameObject* g = obj->find_child(std::string_view(path).substr(slash + 1))) return g;
        }
        return nullptr;
    }

    // Call it after the last add_root, since a path into a root not yet registered fails. The
    // callbacks write into fields of the built behaviours, which must still be alive.
    void resolve_all() {
        for (auto& p : pending_) {
            GameObject* target = lookup(p.path);
            if (!target) fail(p.where, "no object at path \"" + p.path + "\"");
            try {
                p.apply(*target);
            } catch (const FieldError& e) {
                // A FieldError knows the reason but not the place, which was stored when the path
                // was queued.
                fail(p.where, e.what());
            }
        }
        pending_.clear();
    }

    void add_root(const std::string& name, GameObject* obj) { roots_.emplace_back(name, obj); }
    void set_where(std::string w) { where_ = std::move(w); }
    const std::string& file() const { return file_; }

private:
    struct Pending {
        std::string path;
        std::function<void(GameObject&)> apply;
        std::string where;
    };
    App& app_;
    std::string file_;
    // A list rather than a map, as names can repeat and the file's order decides which one is
    // tried first.
    std::vector<std::pair<std::string, GameObject*>> roots_;
    std::vector<Pending> pending_;
    std::string where_;
};

// Reads a vector and turns a FieldError into a SceneError that names the object and the key.
glm::vec3 read_vec3(const json& j, FileContext& ctx, const std::string& where, const char* key) {
    glm::vec3 v{0.0f};
    try {
        Codec<glm::vec3>::read(v, j, ctx);
    } catch (const FieldError& e) {
        ctx.fail(where, std::string(key) + ": " + e.what());
    }
    return v;
}

// Fills a behaviour from its JSON keys. Inside a component entry "type" names the component and is
// skipped; inside an override the type is the outer key, so allow_type_key is false and "type" is
// looked up as a field.
void read_fields(Behaviour& b, const TypeInfo& info, const json& comp, FileContext& ctx, const std::string& where,
                 bool allow_type_key) {
    // nlohmann::json keeps object keys sorted by default, so fields are read in key order, not in
    // the order written in the file.
    for (auto it = comp.begin(); it != comp.end(); ++it) {
        const std::string& key = it.key();
        // Game fields may start with an underscore ("_image"); such a key is a comment only when the type
        // has no field of that name.
        if ((allow_type_key && key == "type") || (is_comment_key(key) && !info.find_field(key))) continue;
        if (key == "enabled") {
            if (!it.value().is_boolean()) ctx.fail(where + ": " + info.name + ".enabled", "expected a boolean");
            // Set before the object joins the scene, so no callbacks run here.
            b.set_enabled(it.value().get<bool>());
            continue;
        }
        const auto* field = info.find_field(key);
        const std::string fw = where + ": " + info.name + "." + key;
        if (!field) ctx.fail(fw, "unknown field");
        // Must come before the read, as a handle field queues its path together with this place.
        ctx.set_where(fw);
        try {
            field->read(b, it.value(), ctx);
        } catch (const FieldError& e) {
            ctx.fail(fw, e.what());
        }
    }
}

// Declared early because build_object and add_children call each other.
std::shared_ptr<GameObject> build_object(App& app, const json& o, FileContext& ctx, const std::string& parent_path, int depth);

// Sets tag, layer, active state and transform. An absent key leaves the value alone, so an
// instance of a prefab keeps what the prefab gave it.
void apply_common(App& app, GameObject& obj, const json& o, FileContext& ctx, const std::string& where) {
    if (o.contains("tag")) {
        if (!o["tag"].is_string()) ctx.fail(where, "tag: expected a text");
        obj.tag = o["tag"].get<std::string>();
    }
    if (o.contains("layer")) {
        const auto& l = o["layer"];
        if (l.is_string()) obj.layer = app.layer(l.get<std::string>());
        else if (l.is_number_integer()) obj.layer = l.get<int>();
        else ctx.fail(where, "layer: expected a layer name or number");
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean()) ctx.fail(where, "active: expected a boolean");
        // The object is outside the scene during loading, so this changes the flag and starts no
        // lifecycle calls.
        obj.set_active(o["active"].get<bool>());
    }
    if (o.contains("position")) obj.local_position = read_vec3(o["position"], ctx, where, "position");
    // The file holds degrees per axis, while the object stores a quaternion.
    if (o.contains("rotation")) obj.local_rotation = euler_to_quat(read_vec3(o["rotation"], ctx, where, "rotation"));
    if (o.contains("scale")) obj.local_scale = read_vec3(o["scale"], ctx, where, "scale");
}

// Adds to the components already present, such as those of a prefab, and never replaces them.
void add_components(App& app, GameObject& obj, const json& list, FileContext& ctx, const std::string& where) {
    if (!list.is_array()) ctx.fail(where, "components: expected a list");
    for (const auto& comp : list) {
        if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
            ctx.fail(where, "components: each component needs a \"type\"");
        const std::string type = comp["type"].get<std::string>();
        const TypeInfo* info = app.types().find(type);
        if (!info || !info->create) ctx.fail(where, "unknown component type \"" + type + "\"");
        // Not null, since the same type lookup has just succeeded. The object is not in the scene
        // yet, so awake has not run and the fields are filled before it does.
        Behaviour* b = obj.add_component(type);
        read_fields(*b, *info, comp, ctx, where, true);
    }
}

void add_children(App& app, GameObject& obj, const json& list, FileContext& ctx, const std::string& where, int depth) {
    if (!list.is_array()) ctx.fail(where, "children: expected a list");
    for (const auto& c : list) {
        auto child = build_object(app, c, ctx, where, depth + 1);
        // false keeps the local transform just read; true would treat it as a world transform and
        // change it to fit the parent.
        child->set_parent(&obj, false);
    }
}

// Each key is a path below the root, without the root's own name, so renaming an instance does not
// break its overrides. References set here are queued in the outer context and resolve against the
// outer document.
void apply_overrides(App& app, GameObject& root, const json& ov, FileContext& ctx, const std::string& where) {
    if (!ov.is_object()) ctx.fail(where, "override: expected {\"child/path\": {\"Type\": {fields}}}");
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        // An empty key means the root itself, which find_child would not return.
        GameObject* target = it.key().empty() ? &root : root.find_child(it.key());
        const std::string tw = it.key().empty() ? where : where + "/" + it.key();
        if (!target) ctx.fail(where, "override: no child \"" + it.key() + "\"");
        if (!it.value().is_object()) ctx.fail(tw, "override: expected {\"Type\": {fields}}");
        for (auto t = it.value().begin(); t != it.value().end(); ++t) {
            if (t.key() == "object") {  // name, tag, layer, active, transform of that child
                apply_common(app, *target, t.value(), ctx, tw);
                continue;
            }
            const TypeInfo* info = app.types().find(t.key());
            if (!info) ctx.fail(tw, "override: unknown component type \"" + t.key() + "\"");
            Behaviour* b = nullptr;
            // Compares the exact type, not base types. If the object has several of that type, the
            // last one gets the fields.
            for (const auto& c : target->components())
                if (c->type_info() == info) b = c.get();
            if (!b) ctx.fail(tw, "override: no " + t.key() + " component there");
            if (!t.value().is_object()) ctx.fail(tw, "override: expected the fields of " + t.key());
            read_fields(*b, *info, t.value(), ctx, tw, false);
        }
    }
}

// Builds one entry and everything below it. The caller receives the owner and must keep it, since
// neither the app nor a parent holds the object yet.
std::shared_ptr<GameObject> build_object(App& app, const json& o, FileContext& ctx, const std::string& parent_path, int depth) {
    // A top object has depth 0, so 64 is the deepest level accepted within one document.
    if (depth > 64) ctx.fail(parent_path, "objects nested too deeply");
    if (!o.is_object()) ctx.fail(parent_path.empty() ? "(top)" : parent_path, "expected an object");
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "override"};
    // A name that is not a text counts as absent: a prefab instance then takes the prefab's name,
    // and a plain object is refused.
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : std::string();
    // Used in errors raised before the final name is known: under "Canvas" an entry named "Dialog"
    // gives "Canvas/Dialog".
    const std::string where_guess = parent_path.empty() ? name : parent_path + "/" + name;
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = is_comment_key(it.key());
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.fail(where_guess.empty() ? "(unnamed)" : where_guess, "unknown key \"" + it.key() + "\"");
    }
    std::shared_ptr<GameObject> obj;
    if (o.contains("prefab")) {
        if (!o["prefab"].is_string()) ctx.fail(where_guess, "prefab: expected a template name");
        const std::string prefab = o["prefab"].get<std::string>();
        // Points into a document held elsewhere. It is read during the whole nested build, which
        // may ask for further prefabs, so it must stay valid across those calls.
        const json* doc = nullptr;
        try {
            doc = &app.scenes().prefab_doc(prefab);
        } catch (const SceneError& e) {
            ctx.fail(where_guess, e.what());
        }
        // A context of its own makes paths inside the prefab start at the prefab's root and makes
        // errors name the prefab's file.
        FileContext inner(app, "prefabs/" + prefab + ".json");
        obj = build_object(app, *doc, inner, "", 0);
        inner.add_root(obj->name, obj.get());
        // Must come before the outer values are applied: a prefab reference resolved later would
        // overwrite one set by an override.
        inner.resolve_all();
        if (name.empty()) name = obj->name;
        obj->name = name;
    } else {
        if (name.empty()) ctx.fail(parent_path.empty() ? "(top)" : parent_path + "/?", "an object needs a \"name\"");
        obj = std::make_shared<GameObject>(app, name);
    }
    // Worked out again, because the name may have come from the prefab.
    const std::string where = parent_path.empty() ? name : parent_path + "/" + name;
    apply_common(app, *obj, o, ctx, where);
    if (o.contains("components")) add_components(app, *obj, o["components"], ctx, where);
    if (o.contains("children")) add_children(app, *obj, o["children"], ctx, where, depth);
    // Last, so that overrides can reach the prefab's parts as well as components and children
    // added by this entry.
    if (o.contains("override")) apply_overrides(app, *obj, o["override"], ctx, where);
    return obj;
}

// Lets each behaviour refuse what it was given, once every reference is resolved.
void check_loaded_tree(const GameObject& obj, const FileContext& ctx, const std::string& where) {
    // An empty text means no complaint. Otherwise "field: reason" is split at the first colon:
    // "speed: too low" puts "speed" into the place and "too low" into the message. A text without
    // a colon serves as both.
    for (const auto& b : obj.components()) {
        const std::string problem = b->check_loaded();
        if (!problem.empty()) ctx.fail(where + ": " + b->type_name() + "." + problem.substr(0, problem.find(':')),
                                       problem.find(':') == std::string::npos ? problem : problem.substr(problem.find(':') + 2));
    }
    for (const auto& c : obj.children()) check_loaded_tree(*c, ctx, where + "/" + c->name);
}

}  // namespace

// Returns the roots in file order, owned by the caller and not yet added to the app. If anything
// is refused, the exception releases all that was built so far.
std::vector<std::shared_ptr<GameObject>> build_scene(App& app, const json& doc, const std::string& file_label) {
    FileContext ctx(app, file_label);
    if (!doc.is_object()) ctx.fail("(top)", "a scene file is an object with \"objects\"");
    // "settings" is accepted here but not read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings" && !is_comment_key(it.key()))
            ctx.fail("(top)", "unknown key \"" + it.key() + "\"");
    std::vector<std::shared_ptr<GameObject>> roots;
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) ctx.fail("(top)", "objects: expected a list");
        for (const auto& o : doc["objects"]) {
            auto obj = build_object(app, o, ctx, "", 0);
            ctx.add_root(obj->name, obj.get());
            roots.push_back(std::move(obj));
        }
    }
    // Waits for all roots, so an object may refer to one that comes later in the file.
    ctx.resolve_all();
    // Prefab instances are checked here with their overrides in place, not on their own, so a
    // prefab may leave a value for the scene to fill in.
    for (const auto& r : roots) check_loaded_tree(*r, ctx, r->name);
    return roots;
}

// Follows the same steps as build_scene for a document that is a single object. Its references can
// reach nothing outside the prefab, as its root is the one registered.
std::shared_ptr<GameObject> build_prefab(App& app, const std::string& prefab_name) {
    const json& doc = app.scenes().prefab_doc(prefab_name);
    FileContext ctx(app, "prefabs/" + prefab_name + ".json");
    auto obj = build_object(app, doc, ctx, "", 0);
    ctx.add_root(obj->name, obj.get());
    ctx.resolve_all();
    check_loaded_tree(*obj, ctx, obj->name);
    return obj;
}

}  // namespace sy
