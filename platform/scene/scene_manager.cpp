/*
 * Switches scenes built from JSON and caches the templates that scenes copy. load() and
 * load_async() only note a request, and the later of the two replaces the earlier; end_of_frame()
 * carries it out. load_now() and load_json_now() skip that wait. All of them end in switch_to(),
 * which builds the new objects before it touches the running scene.
 */
#include "platform/scene/scene_manager.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/scene/app.hpp"
#include "platform/scene/scene_loader.hpp"

namespace sy {

std::string SceneManager::scene_path(const std::string& name) const { return app_.content_path("scenes/" + name + ".json"); }

// An empty name, or one holding '/' or '..', is refused before the disk is checked, so "menu/main"
// fails even if such a file exists.
bool SceneManager::exists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    return std::filesystem::is_regular_file(scene_path(name));
}

bool SceneManager::prefab_exists(const std::string& name) const {
    return std::filesystem::is_regular_file(app_.content_path("prefabs/" + name + ".json"));
}

// The reference stays valid while other templates are added, because std::map never moves its
// entries. A failed read stores nothing, so the next call tries the file again.
const nlohmann::json& SceneManager::prefab_doc(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return it->second;
    if (name.empty() || name.find("..") != std::string::npos || !prefab_exists(name))
        throw SceneError("prefabs/" + name + ".json: no such template");
    auto doc = read_json_file(app_.content_path("prefabs/" + name + ".json"));
    return prefabs_.emplace(name, std::move(doc)).first->second;
}

// The cache owns the object; the raw pointer is good until drop_prefab_templates(). A failure
// isn't cached, so each further call tries again and logs again.
GameObject* SceneManager::prefab_template(const std::string& name) {
    // Each template is built from its file once per run and then copied like a scene object: building it
    // from the document again for every copy costs several times as much.
    if (auto cached = prefab_templates_.find(name); cached != prefab_templates_.end()) return cached->second.get();
    try {
        return prefab_templates_.emplace(name, build_prefab(app_, name)).first->second.get();
    } catch (const SceneError& e) {
        app_.log().error(e.what());
        return nullptr;
    }
}

bool SceneManager::load(const std::string& name) {
    if (!exists(name)) {
        app_.log().error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    pending_ = name;
    has_pending_ = true;
    // A background load still under way is dropped here; the AsyncLoad its caller holds stops
    // advancing.
    async_.reset();
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    if (!exists(name)) {
        app_.log().error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->scene = name;
    has_pending_ = false;
    return async_;
}

void SceneManager::end_of_frame() {
    if (has_pending_) {
        // Cleared before the switch, so a load() made while the new scene starts up is kept for
        // the end of the next frame.
        has_pending_ = false;
        switch_to(pending_, nullptr);
        return;
    }
    if (async_) {
        // The load runs over a few frames; the switch happens once progress has reached 0.9.
        if (async_->progress < 0.9f) {
            // Progress goes 0.3, 0.6, 0.9 over three frames, and the fourth call makes the switch
            // if activation is allowed.
            async_->progress = std::min(0.9f, async_->progress + 0.3f);
            return;
        }
        if (!async_->allow_scene_activation) return;
        // The local copy keeps the operation alive for its result, while the emptied async_ can
        // take a new load_async() made during the switch.
        auto op = async_;
        async_.reset();
        if (!switch_to(op->scene, nullptr)) {
            op->failed = true;
            op->error = last_error_;
            return;
        }
        op->progress = 1.0f;
        op->is_done = true;
    }
}

bool SceneManager::load_now(const std::string& name) { return switch_to(name, nullptr); }

bool SceneManager::load_json_now(const nlohmann::json& doc, const std::string& name) { return switch_to(name, &doc); }

bool SceneManager::switch_to(const std::string& name, const nlohmann::json* doc) {
    std::vector<std::shared_ptr<GameObject>> roots;
    nlohmann::json settings = nlohmann::json::object();
    // Build the new scene first: a bad file leaves the current scene running.
    try {
        if (doc) {
            roots = build_scene(app_, *doc, name);
            if (doc->contains("settings")) settings = (*doc)["settings"];
        } else {
            if (!exists(name)) throw SceneError("scenes/" + name + ".json: no such scene");
            const auto file = read_json_file(scene_path(name));
            roots = build_scene(app_, file, "scenes/" + name + ".json");
            if (file.contains("settings")) settings = file["settings"];
        }
    } catch (const SceneError& e) {
        last_error_ = e.what();
        app_.log().error(std::string("Scene load failed: ") + e.what());
        return false;
    }
    app_.unload_scene_objects();
    // Name and settings are in place before activation, so starting objects see the new scene's
    // values. The name may refer to pending_, which a load() during activation would overwrite.
    active_ = name;
    settings_ = std::move(settings);
    // Ownership moves to the App in the loop below, so plain pointers are kept for the second
    // pass. Every root is added before the first is activated.
    std::vector<GameObject*> raw;
    for (auto& r : roots) {
        raw.push_back(r.get());
        app_.add_root(std::move(r));
    }
    for (GameObject* r : raw) app_.activate_tree(*r);
    ++loads_completed_;
    app_.for_each_system_scene_loaded();
    return true;
}

}  // namespace sy
