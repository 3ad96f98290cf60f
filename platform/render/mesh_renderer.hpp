#pragma once
// Draws the mesh of its object's MeshFilter with a shared material, tinted by `color`. A renderer marked
// `isStatic` is merged with the other static renderers of the same material into a few large draws when
// the scene first renders; it must not move afterwards (moving it takes effect at the next rebuild).
#include <memory>

#include "platform/render/material.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class MeshFilter;

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Material> material;
    Color color = Color::white();
    bool isStatic = false;

    static void describe(Describe<MeshRenderer>& d);
    void on_enable() override;
    void on_disable() override;

    void set_material(std::shared_ptr<Material> m);
    MeshFilter* filter() const;
};

}  // namespace sy
