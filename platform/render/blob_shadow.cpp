/*
 * Lists the shadow with the renderer only while it is enabled; nothing is drawn here. Disabling
 * checks that a renderer still exists and otherwise has nothing to undo.
 */
#include "platform/render/blob_shadow.hpp"

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void BlobShadow::describe(Describe<BlobShadow>& d) {
    d.field("size", &BlobShadow::size)
        .field("opacity", &BlobShadow::opacity)
        .field("groundHeight", &BlobShadow::groundHeight)
        .field("maxHeight", &BlobShadow::maxHeight);
}

void BlobShadow::on_enable() { app().system<Renderer>().add(this); }

void BlobShadow::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

}  // namespace sy
