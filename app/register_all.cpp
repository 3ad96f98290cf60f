/*
 * Gathers the type registration of the platform and the game's modules into one call, and turns a
 * replay file into the scene to start.
 */
#include "app/register_all.hpp"

#include "driving/replay/run_recorder.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {
// Declared by hand, so a signature that differs from its definition shows up only at link time.
void register_core_types(TypeRegistry& types);
void register_ads_types(TypeRegistry& types);
void register_menus_types(TypeRegistry& types);
void register_driving_types(TypeRegistry& types);
void register_parkingjam_types(TypeRegistry& types);
void register_clearlot_types(TypeRegistry& types);
void register_drawline_types(TypeRegistry& types);

bool start_replay_file(App& app, const std::string& file, bool quit_at_end, std::string& scene, std::string& error) {
    Replay replay;
    // An unreadable file leaves scene unchanged and the app untouched; only error goes to the
    // reader.
    if (!Replay::read(file, replay, error)) return false;
    scene = RunRecorder::Prepare(app, replay, file, quit_at_end);
    return true;
}

void register_all_types(TypeRegistry& types) {
    register_platform_types(types);
    register_core_types(types);
    register_ads_types(types);
    register_menus_types(types);
    register_driving_types(types);
    register_parkingjam_types(types);
    register_clearlot_types(types);
    register_drawline_types(types);
}

}  // namespace sy
