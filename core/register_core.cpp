#include "core/vela_demo.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_core_types(TypeRegistry& types) {
    types.add<VelaDemo>("VelaDemo");
}

}  // namespace sy
