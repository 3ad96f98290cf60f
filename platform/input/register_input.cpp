#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_input_types(TypeRegistry& types) {
    (void)types;
}

}  // namespace sy
