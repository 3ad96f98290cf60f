/*
 * Defines the save record and the smaller records nested in it. They share one shape: a static
 * visit() hands every key and field to a callable, and the JSON writer and reader both walk a
 * record through it, going down into nested records and lists. Code elsewhere reads and changes
 * the one record returned by SaveData::Instance(); changing it does not write anything to disk.
 */
#pragma once
// The one persisted record: coins, progress of every mode, vehicle and mode locks, the daily-reward
// calendar, the player's name and avatar, the ad-removal flag. Declared order is the key order of the
// save file; `visit` lists the keys.
#include <optional>
#include <string>
#include <vector>

namespace sy {

// The earliest date and time, in the general date-and-time form the daily-reward calendar writes.
inline constexpr const char* kMinDateTimeText = "1/1/0001 12:00:00 AM";

// One vehicle's entry in SaveData::players.
struct PlayerSaveableAttributes {
    std::string Name;
    // Open by default: an entry loaded without this key, and with none in memory at its index,
    // stays unlocked.
    bool Locked = false;

    // `S` is const when the writer walks the record and mutable when the reader fills it, so one
    // list of keys serves both directions.
    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("Name", s.Name);
        v("Locked", s.Locked);
    }
    // Compares member by member, so a field added later is included without further work.
    bool operator==(const PlayerSaveableAttributes&) const = default;
};

// One game mode's entry in SaveData::gameModes.
struct ModeSelectionSaveableAttributes {
    std::string modeName;
    bool isLocked = false;
    int rewardedVideosToWatch = 0;

    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("modeName", s.modeName);
        v("isLocked", s.isLocked);
        v("rewardedVideosToWatch", s.rewardedVideosToWatch);
    }
    bool operator==(const ModeSelectionSaveableAttributes&) const = default;
};

// One environment's entry in SaveData::environments. The key here is `locked`, while players use
// `Locked` and modes `isLocked`; the reader looks keys up by exact spelling.
struct EnvironmentSaveableAttributes {
    std::string name;
    bool locked = false;

    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("name", s.name);
        v("locked", s.locked);
    }
    bool operator==(const EnvironmentSaveableAttributes&) const = default;
};

struct Vela_DailyRewardSaveableAttributes {
    std::string name;
    bool isClaimed = false;

    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("name", s.name);
        v("isClaimed", s.isClaimed);
    }
    bool operator==(const Vela_DailyRewardSaveableAttributes&) const = default;
};

// The calendar's entries together with its two time stamps, stored as one nested object.
struct Vela_DailyRewardsSaveableData {
    std::vector<Vela_DailyRewardSaveableAttributes> rewards;
    // Starts as the earliest date, so a new record holds a complete date text and not an empty
    // one.
    std::string lastRewardClaimTime = kMinDateTimeText;
    std::string lastTimeExtraReward = kMinDateTimeText;

    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("rewards", s.rewards);
        v("lastRewardClaimTime", s.lastRewardClaimTime);
        v("lastTimeExtraReward", s.lastTimeExtraReward);
    }
    bool operator==(const Vela_DailyRewardsSaveableData&) const = default;
};

// A field has to be both declared and listed in visit() to be saved; one that is just declared
// falls back to its initial value in the next run.
class SaveData {
public:
    // The shared record of this run, with the new-record values until the save is loaded.
    static SaveData& Instance();

    std::string playerName = "(No Name)";
    int playerAvatarIndex = 0;
    bool RemoveAds = false;
    // Level progress starts at 1. Helper::UnlockEverything sets the mega ramp, GT stunts,
    // challenge, hard and parking levels to their level counts and leaves the other modes alone.
    int megarampModeLevel = 1;
    int GtStuntsModeLevel = 1;
    int ChallengeModeLevel = 1;
    int HardModeLevel = 1;
    int parkingModeLevel = 1;
    int DrawLineLevel = 1;
    int ClearLotLevel = 1;
    int Coins = 0;
    int ParkingJamLevel = 1;
    bool usevibration = true;
    int currentVehiclePack = 0;
    int currentTrailPack = 0;
    int BarrierPowerUps = 0;
    int CharacterPowerUps = 0;
    int HammerPowerUps = 0;
    int CrusherPowerUps = 0;
    bool BarrierPowerUpTutorial = false;
    bool CharacterPowerUpTutorial = false;
    bool HammerPowerUpTutorial = false;
    bool CrusherPowerUpTutorial = false;
    bool ParkingJamModeCompleted = false;
    // Loading resizes the list to the length of the array in the file; one entry of the wrong type
    // makes the reader keep the whole old list.
    std::vector<PlayerSaveableAttributes> players;
    // No value and an empty list are different states: the first is written as null, the second as
    // []. Reading null clears the field.
    std::optional<std::vector<ModeSelectionSaveableAttributes>> gameModes;
    std::optional<std::vector<EnvironmentSaveableAttributes>> environments;
    std::optional<Vela_DailyRewardsSaveableData> dailyRewardsData;
    // Visited last, so it is the final key of the written record. It also takes part in
    // operator==, so records that differ just in their hash are unequal.
    std::optional<std::string> hashOfSaveData;

    // The key strings are the file format. After a key is renamed, the value in an existing save
    // is no longer found and the field keeps what it held, for example 0 coins in a new record.
    template <class S, class V>
    static void visit(S& s, V&& v) {
        v("playerName", s.playerName);
        v("playerAvatarIndex", s.playerAvatarIndex);
        v("RemoveAds", s.RemoveAds);
        v("megarampModeLevel", s.megarampModeLevel);
        v("GtStuntsModeLevel", s.GtStuntsModeLevel);
        v("ChallengeModeLevel", s.ChallengeModeLevel);
        v("HardModeLevel", s.HardModeLevel);
        v("parkingModeLevel", s.parkingModeLevel);
        v("DrawLineLevel", s.DrawLineLevel);
        v("ClearLotLevel", s.ClearLotLevel);
        v("Coins", s.Coins);
        v("ParkingJamLevel", s.ParkingJamLevel);
        v("usevibration", s.usevibration);
        v("currentVehiclePack", s.currentVehiclePack);
        v("currentTrailPack", s.currentTrailPack);
        v("BarrierPowerUps", s.BarrierPowerUps);
        v("CharacterPowerUps", s.CharacterPowerUps);
        v("HammerPowerUps", s.HammerPowerUps);
        v("CrusherPowerUps", s.CrusherPowerUps);
        v("BarrierPowerUpTutorial", s.BarrierPowerUpTutorial);
        v("CharacterPowerUpTutorial", s.CharacterPowerUpTutorial);
        v("HammerPowerUpTutorial", s.HammerPowerUpTutorial);
        v("CrusherPowerUpTutorial", s.CrusherPowerUpTutorial);
        v("ParkingJamModeCompleted", s.ParkingJamModeCompleted);
        v("players", s.players);
        v("gameModes", s.gameModes);
        v("environments", s.environments);
        v("dailyRewardsData", s.dailyRewardsData);
        v("hashOfSaveData", s.hashOfSaveData);
    }
    bool operator==(const SaveData&) const = default;
};

}  // namespace sy
