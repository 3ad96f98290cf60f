/*
 * Keeps the component enrolled with the app's Renderer while it is enabled. The mesh is not stored
 * here: filter() looks it up on the same object at each call.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/render/mesh_filter.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("material", &MeshRenderer::material).field("color", &MeshRenderer::color).field("isStatic", &MeshRenderer::isStatic);
}

void MeshRenderer::on_enable() { app().system<Renderer>().add(this); }

void MeshRenderer::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

void MeshRenderer::set_material(std::shared_ptr<Material> m) {
    material = std::move(m);
    // A non-static renderer is in no merged batch, so its new material needs no rebuild.
    if (isStatic)
        if (auto* r = app().find_system<Renderer>()) r->mark_static_dirty();
}

MeshFilter* MeshRenderer::filter() const { return game_object().get_component<MeshFilter>(); }

}  // namespace sy
