#pragma once
// Places the computer opponents of a race: one copy of each listed car template at its spawn point. The
// level sets how each one drives: its `skill` (the share of the racing line's speeds it dares) and its
// `topSpeed` (km/h), each 0 to keep the template's, and for all of them the `catchUp` share that keeps the
// field together (negative: the template's).
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

struct SpawnInfo {
    std::string objectToSpawn;  // a car template of content/prefabs
    Handle<GameObject> spawnPoint;
    float skill = 0.0f;
    float topSpeed = 0.0f;
    static void describe(Describer<SpawnInfo, SpawnInfo>& d) {
        d.field("objectToSpawn", &SpawnInfo::objectToSpawn).field("spawnPoint", &SpawnInfo::spawnPoint)
            .field("skill", &SpawnInfo::skill).field("topSpeed", &SpawnInfo::topSpeed);
    }
};

class AiCarsSpawner : public Behaviour {
public:
    static void describe(Describe<AiCarsSpawner>& d) {
        d.field("ObjectsSpawnInfo", &AiCarsSpawner::ObjectsSpawnInfo).field("catchUp", &AiCarsSpawner::catchUp);
    }
    std::vector<SpawnInfo> ObjectsSpawnInfo;
    float catchUp = -1.0f;
    const std::vector<Handle<GameObject>>& spawned() const { return spawned_; }

    void start() override;

private:
    std::vector<Handle<GameObject>> spawned_;
};

}  // namespace sy
