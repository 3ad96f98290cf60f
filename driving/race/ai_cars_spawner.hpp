#pragma once
// Places the computer opponents of a race: one copy of each listed car template at its spawn point.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

struct SpawnInfo {
    std::string objectToSpawn;  // a car template of content/prefabs
    Handle<GameObject> spawnPoint;
    static void describe(Describer<SpawnInfo, SpawnInfo>& d) {
        d.field("objectToSpawn", &SpawnInfo::objectToSpawn).field("spawnPoint", &SpawnInfo::spawnPoint);
    }
};

class AiCarsSpawner : public Behaviour {
public:
    static void describe(Describe<AiCarsSpawner>& d) { d.field("ObjectsSpawnInfo", &AiCarsSpawner::ObjectsSpawnInfo); }
    std::vector<SpawnInfo> ObjectsSpawnInfo;
    const std::vector<Handle<GameObject>>& spawned() const { return spawned_; }

    void start() override;

private:
    std::vector<Handle<GameObject>> spawned_;
};

}  // namespace sy
