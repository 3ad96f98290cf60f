/*
 * Declares one registration function per module and calls them all on the same registry, so a
 * single register_platform_types() call covers the whole list. A new module needs both a
 * declaration and a call there. TypeRegistry is passed by reference, so its forward declaration is
 * enough.
 */
#pragma once
// Each engine module lists its behaviours in one registration function.
namespace sy {
class TypeRegistry;
void register_scene_types(TypeRegistry& types);
void register_tween_types(TypeRegistry& types);
void register_render_types(TypeRegistry& types);
void register_ui_types(TypeRegistry& types);
void register_audio_types(TypeRegistry& types);
void register_input_types(TypeRegistry& types);
void register_physics3d_types(TypeRegistry& types);
void register_physics2d_types(TypeRegistry& types);
void register_vehicle_types(TypeRegistry& types);
void register_services_types(TypeRegistry& types);

inline void register_platform_types(TypeRegistry& types) {
    register_scene_types(types);
    register_tween_types(types);
    register_render_types(types);
    register_ui_types(types);
    register_audio_types(types);
    register_input_types(types);
    register_physics3d_types(types);
    register_physics2d_types(types);
    register_vehicle_types(types);
    register_services_types(types);
}
}  // namespace sy
