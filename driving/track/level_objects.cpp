/*
 * Helpers that build materials, find or create named children, and give objects a pose and a mesh.
 */
#include "driving/track/level_objects.hpp"

#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/game_object.hpp"

namespace sy::level_objects {

std::shared_ptr<Material> make(const std::string& name, Color c, Color emission, bool vertex_colours) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    m->vertexColors = vertex_colours;
    // The keyword is set just for a glowing colour, so other materials keep emission off.
    if (emission != Color::black()) {
        m->emissionColor = emission;
        m->enable_keyword("_EMISSION");
    }
    return m;
}

GameObject* child(App& app, GameObject& parent, const std::string& name) {
    // Returning the existing child lets a repeated build reuse it instead of adding a twin.
    if (GameObject* g = parent.find_child(name)) return g;
    return app.create_object(name, &parent);
}

void place(GameObject& g, const TrackPose& p) {
    g.set_position(p.position);
    g.set_rotation(p.rotation);
}

// Takes the mesh by value so a caller can move a large one in. It adds new components at each
// call, so call it once per object.
void add_mesh(GameObject& g, Mesh mesh, std::shared_ptr<Material> mat, bool is_static) {
    mesh.changed();
    auto* f = g.add_component<MeshFilter>();
    f->set_mesh(std::make_shared<Mesh>(std::move(mesh)));
    auto* r = g.add_component<MeshRenderer>();
    r->isStatic = is_static;
    r->set_material(std::move(mat));
}

}  // namespace sy::level_objects
