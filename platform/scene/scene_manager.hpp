#pragma once
// Scenes by name: content/scenes/<name>.json. A load switches at the end of the frame; a background load
// reports progress over several frames first. Objects marked to survive loads are kept.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace sy {

class App;
class GameObject;

struct AsyncLoad {
    float progress = 0.0f;       // rises from 0; below 1 until the switch, at least 0.9 just before it
    bool is_done = false;
    bool allow_scene_activation = true;
    std::string scene;
    // The scene's file could not be built: the load ends here and the current scene stays (see `error`).
    bool failed = false;
    std::string error;
};

class SceneManager {
public:
    explicit SceneManager(App& app) : app_(app) {}

    // Switches at the end of this frame. False (and an error line) if there is no such scene.
    bool load(const std::string& name);
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);
    void reload() { load(active_); }
    // Replaces the scene right away (start-up and tests). False with last_error() set on a bad file.
    bool load_now(const std::string& name);
    bool load_json_now(const nlohmann::json& doc, const std::string& name);

    const std::string& active_name() const { return active_; }
    bool exists(const std::string& name) const;
    std::string scene_path(const std::string& name) const;
    const std::string& last_error() const { return last_error_; }
    int loads_completed() const { return loads_completed_; }

    // A template document, parsed once per run; throws SceneError when missing or malformed.
    const nlohmann::json& prefab_doc(const std::string& name);
    bool prefab_exists(const std::string& name) const;
    // The template built from that document, once per run and never part of the scene; App::instantiate_prefab
    // copies it. nullptr (and an error line) when the template is missing or malformed.
    GameObject* prefab_template(const std::string& name);
    // Lets the built templates go (the App's shutdown, while its systems still run).
    void drop_prefab_templates() { prefab_templates_.clear(); }
    // The "settings" object of the active scene (sky, fog, ambient light), empty if it has none.
    const nlohmann::json& settings() const { return settings_; }

    // Called by the App at the end of each frame.
    void end_of_frame();

private:
    bool switch_to(const std::string& name, const nlohmann::json* doc);
    App& app_;
    std::string active_;
    std::string pending_;
    bool has_pending_ = false;
    std::shared_ptr<AsyncLoad> async_;
    std::string last_error_;
    int loads_completed_ = 0;
    nlohmann::json settings_ = nlohmann::json::object();
    std::map<std::string, nlohmann::json> prefabs_;
    std::map<std::string, std::shared_ptr<GameObject>> prefab_templates_;
};

}  // namespace sy
