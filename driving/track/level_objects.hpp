#pragma once
// What the level builders (track levels and the free-roam map) share when they turn built geometry into scene
// objects: plain materials, named children made once, poses and static meshes.
#include <memory>
#include <string>

#include "driving/track/track_builder.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/scene/app.hpp"

namespace sy::level_objects {

// A material of one colour, glowing with `emission` unless it is black, tinted by the mesh's vertex colours
// when `vertex_colours` is set.
std::shared_ptr<Material> make(const std::string& name, Color c, Color emission = Color::black(), bool vertex_colours = false);
// The child of `parent` with this name, made when it does not exist yet.
GameObject* child(App& app, GameObject& parent, const std::string& name);
void place(GameObject& g, const TrackPose& p);
// Gives `g` the mesh with the material; a static mesh never moves after the level is built.
void add_mesh(GameObject& g, Mesh mesh, std::shared_ptr<Material> mat, bool is_static);

}  // namespace sy::level_objects
