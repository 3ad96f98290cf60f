/*
 * Defines the shared enums and, for each, an EnumTraits table of its value names. The tables are
 * matched by position, so an enum and its names must change together. scene_name uses the Scenes
 * table to turn a value into the name to load.
 */
#pragma once
// The game's vocabulary: modes, scenes, environments, reward kinds and unlock rules. Scene files name the
// values by their names, and a `Scenes` value's name is the scene it loads.
#include <array>
#include <string>

#include "platform/scene/describe.hpp"

namespace sy {

// Values count from 0, FREE = 0 to ParkingJam = 9, so a mode inserted in the middle shifts those
// after it.
enum class GameMode { FREE, MegaRamp, GT_STUNTS, Challege, TIME_TRIAL, Hard, Parking, DrawLine, ClearLot, ParkingJam };

enum class Scenes { SplashScreen, MainMenu, LevelSelection, PlayerSelection, GamePlay, ParkingMode, DrawLine, ClearLot };

// Starts at 1, unlike the other enums here, so its traits need the matching first.
enum class EnvironmentEnum { SUNNY = 1, NIGHT, MOUNTAINS, CITY, DESSERT };

enum class RewardType { COINS, PLAYER, REMOVE_ADS, UNLOCK_ALL_PLAYERS, UNLOCK_EVERYTHING };

enum class RewardTypes { Coins, car, ExtraDay, Other };

enum class ModeUnlockType { LevelPassed, RewardedVideo };

enum class LevelPassedType { CareerModeLevels, MultiplayerModeLevels };

template <>
struct EnumTraits<GameMode> {
    // The array takes its length from this list, so nothing in the declaration ties it to the
    // number of modes.
    static constexpr std::array names{"FREE",     "MegaRamp", "GT_STUNTS", "Challege", "TIME_TRIAL",
                                      "Hard",     "Parking",  "DrawLine",  "ClearLot", "ParkingJam"};
};
template <>
struct EnumTraits<Scenes> {
    // scene_name(Scenes::MainMenu) gives "MainMenu", so each string must equal the name of the
    // scene, not just describe it.
    static constexpr std::array names{"SplashScreen", "MainMenu",    "LevelSelection", "PlayerSelection",
                                      "GamePlay",     "ParkingMode", "DrawLine",       "ClearLot"};
};
template <>
struct EnumTraits<EnvironmentEnum> {
    static constexpr std::array names{"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
    // Offset between value and position: NIGHT is 2 and its name is at index 1.
    static constexpr int first = 1;
};
template <>
struct EnumTraits<RewardType> {
    static constexpr std::array names{"COINS", "PLAYER", "REMOVE_ADS", "UNLOCK_ALL_PLAYERS", "UNLOCK_EVERYTHING"};
};
template <>
struct EnumTraits<RewardTypes> {
    static constexpr std::array names{"Coins", "car", "ExtraDay", "Other"};
};
template <>
struct EnumTraits<ModeUnlockType> {
    static constexpr std::array names{"LevelPassed", "RewardedVideo"};
};
template <>
struct EnumTraits<LevelPassedType> {
    static constexpr std::array names{"CareerModeLevels", "MultiplayerModeLevels"};
};

// The scene a `Scenes` value stands for.
inline std::string scene_name(Scenes s) { return enum_name(s); }

}  // namespace sy
