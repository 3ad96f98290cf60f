#pragma once
// Builds the current Parking Jam level from its record, a few objects per step while the loading screen
// shows: camera and lot, vehicles one by one, the first level's tutorial, obstacles, pedestrians, then the
// level state; physics stays off until the level is whole.
#include <optional>
#include <string>
#include <vector>

#include "parkingjam/level_data.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class SwipeManager;
class ParkingJamLevel;

class GenerateLevel : public Behaviour {
public:
    static void describe(Describe<GenerateLevel>& d);

    int levelNum = 0;
    Handle<GameObject> vehiclesContainerGO;
    Handle<GameObject> hurdlesContainerGO;
    Handle<GameObject> charactersContainerGO;
    std::string tutorialPrefab;
    std::vector<std::string> vehiclePrefabsArr;
    std::vector<std::string> hurdlesPrefabsArr;
    std::vector<std::string> characterPrefabsArr;
    std::vector<std::string> patchPrefabsArr;
    std::vector<Handle<GameObject>> camTransformsArr;
    std::vector<std::string> scrLevelsArr;  // record files below content/, in level order
    Handle<SwipeManager> _swipeManager;
    Handle<ParkingJamLevel> _parkingJamLevel;
    float delay1 = 0.1f;
    float delay01 = 0.01f;

    // The record being built (also read by tests and tools).
    std::optional<LevelData> record;
    bool generated = false;

    void on_enable() override;
    void DestroyGO();

    // Reads record `index` (0-based) of `scrLevelsArr` with the strict reader.
    std::optional<LevelData> LoadRecord(int index, std::string& error) const;

private:
    Routine Generate();
    LevelTemplateCounts counts() const;
    bool started_ = false;
};

}  // namespace sy
