#pragma once
// The session record: the player's current choices and a few per-run flags, carried from scene to scene
// and never saved. One instance per run of the App, created on first use.
#include <optional>
#include <string>

#include "core/game_enums.hpp"

namespace sy {

class GameManager {
public:
    static GameManager& Instance();

    bool Initialized = false;
    GameMode currentGameMode = GameMode::MegaRamp;
    EnvironmentEnum currentSelectedEnvironment = EnvironmentEnum::SUNNY;
    int CurrentLevel = 0;
    int CurrentPlayer = 0;
    int currentDrawLineLevel = 0;
    std::optional<std::string> GameStatus;  // none while playing, "Complete" or "Loose"
    bool randomizeVehicleInFreeMode = false;
    int Objectives = 0;
    bool SessionAd = false;
    int playerLifeParkingMode = 0;
    bool oneTimeTrigger = true;
    bool changeEnvironment = true;
    int currentParkingEnvironment = 0;
    bool isPortrait = false;
    int CurrentChallangeLevel = 0;
    bool isChallangeLevel = false;

    // Class-wide level counts of the driving level sets.
    static int& totalMegaRamppLevelsCount();
    static int& totalGtStuntLevelsCount();
    static int& totalChallegeLevelsCount();
    static int& totalHardLevelsCount();
    static int& totalParkingLevelsCount();

    // Level outcomes, reported by track objects to the driving controller of the scene.
    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();
};

}  // namespace sy
