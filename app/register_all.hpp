#pragma once
#include <string>

namespace sy {
class TypeRegistry;
// Every behaviour of the engine and the game, for the scene loader.
void register_all_types(TypeRegistry& types);
class App;
// --replay FILE: reads the file and readies the driving level it was recorded on.
bool start_replay_file(App& app, const std::string& file, bool quit_at_end, std::string& scene, std::string& error);
}  // namespace sy
