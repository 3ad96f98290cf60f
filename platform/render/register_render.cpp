#include "platform/register_platform.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_render_types(TypeRegistry& types) {
    types.add<LineRenderer>("LineRenderer");
}

}  // namespace sy
