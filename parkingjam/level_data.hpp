#pragma once
// One Parking Jam level as the game ships it: which vehicle, obstacle and pedestrian templates stand
// where, which lot and camera to use, and the shortest known way to clear it (a list of swipes). Records
// are JSON files in content/levels/parkingjam/, read by a strict reader that names the file, the level
// and the field of the first fault it finds.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sy {

struct WaypointInfo {
    int waypointsCount = 0;
    std::vector<glm::vec3> waypointPOSArr;
    std::vector<glm::vec3> waypointROTArr;
};

// One swipe of a stored solution: the vehicle's index in the record and the direction on screen.
struct LevelSwipe {
    int vehicle = 0;
    std::string swipe;  // "up", "down", "left" or "right"
};

// How deep a level is, as the level generator's solver measured it (figures for the designers; the game
// plays without them).
struct LevelDepth {
    int shortestSwipes = 0;
    int repositioningMoves = 0;  // swipes of the shortest solution that move a vehicle without sending it out
    int dependencyDepth = 0;     // rounds of vehicles that can leave together
    float deadEndFirstMoves = 0.0f;  // share of the first swipes after which the level cannot be won
    float losingFirstMoves = 0.0f;   // share of the first swipes that drive into a walker's line
};

struct LevelData {
    bool dataAlreadyStored = true;
    std::string gridSize;
    int envPatchIndex = 0;
    int envNum = 0;
    bool hasCharactersInIt = false;
    bool isCarOutLevel = false;
    bool isBossLevel = false;
    int totalMoves = 0;
    glm::vec3 CameraPosition{0.0f};
    glm::vec3 CameraRotation{0.0f};
    std::vector<int> vehiclePrefabIndexArr;
    std::vector<glm::vec3> vehiclePOSArr;
    std::vector<glm::vec3> vehicleROTArr;
    std::vector<int> hurdlePrefabIndexArr;
    std::vector<glm::vec3> hurdlePOSArr;
    std::vector<glm::vec3> hurdleROTArr;
    std::vector<glm::vec3> hurdleSCLArr;
    std::vector<int> characterPrefabIndexArr;
    std::vector<glm::vec3> characterPOSArr;
    std::vector<glm::vec3> characterROTArr;
    std::vector<WaypointInfo> characterWPArr;
    std::vector<LevelSwipe> solution;
    std::optional<LevelDepth> depth;
};

// How many templates of each kind the generator holds; indices in a record must stay inside them. With the
// sizes, vehicles must also stand inside their lot's walls and clear of each other.
struct LevelTemplateCounts {
    int vehicles = 0;
    int hurdles = 0;
    int characters = 0;
    int patches = 0;
    std::vector<glm::vec2> vehicleSizes;  // per vehicle template: collider width (x) and length (z)
    std::vector<glm::vec2> lotHalfSizes;  // per lot template: half its size inside the walls (x, z)
};

// Parses a record. On a fault returns nothing and sets `error` to one line: file, level, field, reason.
std::optional<LevelData> ParseLevelData(const std::string& text, const std::string& file, int level_number,
                                        const LevelTemplateCounts& counts, std::string& error);
// Reads and parses the file at `path`.
std::optional<LevelData> ReadLevelData(const std::string& path, int level_number, const LevelTemplateCounts& counts,
                                       std::string& error);

}  // namespace sy
