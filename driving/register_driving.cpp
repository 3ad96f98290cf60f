#include "platform/scene/type_registry.hpp"

namespace sy {

void register_driving_types(TypeRegistry& types) {
    (void)types;
}

}  // namespace sy
