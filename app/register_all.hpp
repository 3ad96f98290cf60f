#pragma once
namespace sy {
class TypeRegistry;
// Every behaviour of the engine and the game, for the scene loader.
void register_all_types(TypeRegistry& types);
}  // namespace sy
