/*
 * Registers VirtualButtonInput in the type registry under the string of the same name.
 */
#include "platform/input/virtual_button_input.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_input_types(TypeRegistry& types) {
    types.add<VirtualButtonInput>("VirtualButtonInput");
}

}  // namespace sy
