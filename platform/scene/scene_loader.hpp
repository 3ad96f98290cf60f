#pragma once
// Builds objects from a scene file or template. Strict: an unknown component type, unknown field, wrong
// value type, dangling object path or unknown operation fails the whole load with one message naming the
// file, the object path and the field.
//
// An object:  {"name": "Dialog", "tag": "Untagged", "layer": "UI", "active": true,
//              "position": [0,0,0], "rotation": [0,0,0] (euler degrees), "scale": [1,1,1],
//              "components": [{"type": "ConsentScript", "enabled": true, "dialog": "Canvas/Dialog"}],
//              "children": [ ... ]}
// A template instance: {"prefab": "Car", "name": "Player", "position": [...],
//              "override": {"Body": {"MeshRenderer": {"color": "#ff0000"}}}}
// A scene file: {"objects": [ ... ]}; a template file: one object.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sy {

class App;
class GameObject;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds the objects of a scene document (not yet part of the live scene; no lifecycle has run).
std::vector<std::shared_ptr<GameObject>> build_scene(App& app, const nlohmann::json& doc, const std::string& file_label);
// Builds one template object.
std::shared_ptr<GameObject> build_prefab(App& app, const std::string& prefab_name);
// Parses a JSON file; throws SceneError naming the file on a syntax error.
nlohmann::json read_json_file(const std::string& path);

}  // namespace sy
