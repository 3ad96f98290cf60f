#include "platform/scene/type_registry.hpp"

namespace sy {

void register_driving_modes_types(TypeRegistry& types);

void register_driving_types(TypeRegistry& types) {
    register_driving_modes_types(types);
}

}  // namespace sy
