// Every shipped level of the stunt, challenge, race and parking modes, played in its real scene from the
// loading screen to the completion dialog by a bot pressing the controls; the coins and the raised level
// must reach the save file.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/autopilot.hpp"
#include "driving/barrel_roller.hpp"
#include "driving/moving_platform.hpp"
#include "driving/rank_manager.hpp"
#include "driving/track_level.hpp"
#include "driving/vehicle_stats.hpp"
#include "driving/vela_game_controller.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/driving/modes_support.hpp"
#include "tests/driving/parking_bot.hpp"

namespace sy::test {
namespace {

// What differs between the modes, so that one set of helpers can play them all. The strings are
// pieces of object paths and a key of the saved JSON, so they must match the scene and the save
// file letter for letter.
struct Mode {
    GameMode mode;
    const char* parent;  // below Levels/
    const char* dialog;  // below Canvas/Dialogs/
    const char* save_field;
    // The last level's number. Winning it opens "FinalComplete" instead of the mode's own dialog
    // and leaves the saved level where it is.
    int count;
};

const Mode kGt{GameMode::GT_STUNTS, "GtStunts", "GtStuntsComplete", "GtStuntsModeLevel", 15};
const Mode kChallenge{GameMode::Challege, "Challenge", "ChallengeComplete", "ChallengeModeLevel", 15};
const Mode kHard{GameMode::Hard, "Hard", "HardComplete", "HardModeLevel", 15};
const Mode kParking{GameMode::Parking, "Parking", "ParkingComplete", "parkingModeLevel", 20};

class ModeScenesTest : public ModesTest {
protected:
    // Set by start_level once the scene is loaded; check_saved and the waiting loops dereference
    // it, so start_level has to come first.
    Vela_GameController* gc = nullptr;
    // Sets both the saved progress and the session's choice of mode and level before the scene
    // loads, then finds the scene's controller.
    void start_level(const Mode& m, int level, const std::string& scene) {
        SaveData& save = SaveData::Instance();
        if (m.mode == GameMode::GT_STUNTS) save.GtStuntsModeLevel = level;
        if (m.mode == GameMode::Challege) save.ChallengeModeLevel = level;
        if (m.mode == GameMode::Hard) save.HardModeLevel = level;
        if (m.mode == GameMode::Parking) save.parkingModeLevel = level;
        // A known starting balance: check_saved expects exactly this plus the level's total
        // reward.
        save.Coins = 500;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = m.mode;
        gm().CurrentLevel = level;
        gm().CurrentPlayer = 0;
        ASSERT_TRUE(load_scene(scene)) << app().scenes().last_error();
        gc = app().find_object_of_type<Vela_GameController>();
        ASSERT_NE(gc, nullptr);
    }
    std::string dialog(const Mode& m, int level) { return std::string("Canvas/Dialogs/") + (level == m.count ? "FinalComplete" : m.dialog); }
    // A loss ends the wait too, so a failed level stops at once instead of running to the time
    // limit; check_saved then tells a win from a loss.
    bool ended(const Mode& m, int level) {
        return obj(dialog(m, level))->active_self() || obj("Canvas/Dialogs/LevelFailed")->active_self();
    }
    // The dialog, the reward and the save file after a won level.
    void check_saved(const Mode& m, int level, int reward) {
        const std::string d = dialog(m, level);
        ASSERT_TRUE(obj(d)->active_self()) << "lost, not won";
        step_seconds(8.0);  // the counters count up
        EXPECT_EQ(gc->total_reward(), reward + gc->collected_coins());
        // Read back from the disk, not from SaveData in memory, so a reward that was never written
        // fails here.
        const auto saved = nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath()));
        EXPECT_EQ(saved["Coins"].get<int>(), 500 + gc->total_reward());
        // With 15 levels, winning level 14 saves 15, and winning level 15 saves 15 again.
        EXPECT_EQ(saved[m.save_field].get<int>(), level == m.count ? level : level + 1);
    }
    // Plays the level by the autopilot and checks that its stunt pieces did their work on the way: the car
    // rolled at a roll jump, the game slowed down at a camera cut, a platform carried the car, crates fell.
    void drive_track_level(const Mode& m, int level) {
        start_level(m, level, "GamePlay");
        obj("Autopilot")->get_component<Autopilot>()->drive = true;
        const auto* track = obj(std::string("Levels/") + m.parent + "/Level " + std::to_string(level))->get_component<TrackLevel>();
        // These states pass while driving, so each is sampled every step and stays true once seen.
        bool rolled = false, slowed = false, carried = false;
        ASSERT_TRUE(step_until([&] {
            if (GameObject* car = gc->player.get()) {
                if (auto* roller = car->get_component<BarrelRoller>()) rolled |= roller->isDoingBarrelRoll;
                // A platform that carries the car shows as the car's parent.
                carried |= car->parent() && car->parent()->get_component<MovingPlatform>();
            }
            slowed |= app().time().time_scale < 0.5f;
            return ended(m, level);
        }, 300.0)) << "no dialog; status " << gm().GameStatus.value_or("none");
        const TrackBuild& b = track->build();
        // Checked both ways: a level with roll jumps must roll the car, and a level without any
        // must not. The next two lines do the same for slow motion and platforms.
        EXPECT_EQ(rolled, !b.rolls.empty());
        EXPECT_EQ(slowed, !b.slow_motions.empty());
        EXPECT_EQ(carried, !b.platforms.empty());
        // A crate that is still kinematic was never set loose. The name is matched by its
        // beginning, and a level without crates checks nothing here.
        for (const auto* body : obj(std::string("Levels/") + m.parent + "/Level " + std::to_string(level))->get_components_in_children<Rigidbody>(true))
            if (body->game_object().name.rfind("Crate", 0) == 0) EXPECT_FALSE(body->is_kinematic) << body->game_object().path();
        check_saved(m, level, b.coinsReward);
    }
};

// The parameter is the level number. Both modes have 15 levels, so they share one range.
class StuntModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {};
TEST_P(StuntModeLevels, GtStuntsLevelIsWonAndSaved) { drive_track_level(kGt, GetParam()); }
TEST_P(StuntModeLevels, ChallengeLevelIsWonAndSaved) { drive_track_level(kChallenge, GetParam()); }
// The end of Range is excluded: this runs 1 to 15, and must grow together with the modes' count.
INSTANTIATE_TEST_SUITE_P(Shipped, StuntModeLevels, ::testing::Range(1, 16));

class HardModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {};
TEST_P(HardModeLevels, TheRaceIsWonInFirstPlaceAndSaved) {
    const int level = GetParam();
    start_level(kHard, level, "GamePlay");
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    // The opponent panel comes after the cut-scene; the player starts the race from it.
    ASSERT_TRUE(step_until([&] {
        GameObject* next = obj("Canvas/OpponentPanel/Card/Next");
        return obj("Canvas/OpponentPanel")->active_self() && next->get_component<Button>()->interactable;
    }, 30.0)) << "no opponent panel";
    EXPECT_EQ(obj("Canvas/OpponentPanel/Card/MeName")->get_component<Text>()->text, "(No Name) (You)");
    EXPECT_FALSE(obj("Canvas/OpponentPanel/Card/ThemName")->get_component<Text>()->text.empty());
    ASSERT_TRUE(click("Canvas/OpponentPanel/Card/Next"));
    VehicleStats* me = nullptr;
    ASSERT_TRUE(step_until([&] {
        // The player's stats are taken once, at the first step that has a game status, and kept
        // for the ranking checks below.
        if (gm().GameStatus && !me)
            if (GameObject* p = gc->player.get()) me = p->get_component<VehicleStats>();
        return ended(kHard, level);
    }, 300.0));
    ASSERT_NE(me, nullptr);
    ASSERT_NE(RankManager::Instance(), nullptr);
    EXPECT_EQ(RankManager::Instance()->TotalRacers(), 4);
    EXPECT_EQ(me->rank, 1);
    float margin = 1e9f;
    // The distance shrinks towards the finish: an opponent with 80 m left against the player's 5 m
    // is 75 m behind. The smallest gap is only printed, not checked.
    for (VehicleStats* s : RankManager::Instance()->GetRacerVehicles())
        if (s != me) margin = std::min(margin, s->GetDistanceFromLastPoint() - me->GetDistanceFromLastPoint());
    std::printf("hard level %d: first, the nearest opponent %.0f m behind at the end\n", level, margin);
    const auto* track = obj("Levels/Hard/Level " + std::to_string(level))->get_component<TrackLevel>();
    check_saved(kHard, level, track->build().coinsReward);
}
INSTANTIATE_TEST_SUITE_P(Shipped, HardModeLevels, ::testing::Range(1, 16));

class ParkingModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {};
TEST_P(ParkingModeLevels, TheBotParksWithAtMostThreeTouchesAndItIsSaved) {
    const int level = GetParam();
    start_level(kParking, level, "ParkingMode");
    // The car appears at once (no cut-scene) and takes control 2 s later.
    ASSERT_TRUE(step_until([&] { return gc->player.get() && gc->playerVehicle.get() && gc->playerVehicle->can_control; }, 10.0));
    // Reverse is left to the gear button, which the bot never presses, so each BotRoute has to be
    // drivable forwards.
    EXPECT_FALSE(VehicleSettings::of(app()).auto_reverse);
    GameObject* car = gc->player.get();
    ParkingBot bot(app(), *car, *obj("Levels/Parking/Level " + std::to_string(level) + "/BotRoute")->get_component<WaypointPath>());
    // The game's touch counter returns to 0 when the third touch loses the level, so the highest
    // value seen is kept, not the last.
    int most = 0;
    ASSERT_TRUE(step_until([&] {
        // Once stopped at the route's end, the bot lets go of the gas and holds the brake, which
        // keeps the car in the bay while the bar fills. After the outcome it no longer steers.
        if (!gm().GameStatus && bot.drive()) bot.release();
        if (gm().GameStatus) bot.release();
        most = std::max(most, gm().playerLifeParkingMode);
        return ended(kParking, level);
    }, 120.0)) << "status " << gm().GameStatus.value_or("none") << " touches " << most << " car at " << car->position().x << ", "
                 << car->position().z << " spawn " << obj("Levels/Parking/Level " + std::to_string(level) + "/SpawnPoint")->position().z;
    EXPECT_LE(most, 3);
    std::printf("parking level %d: parked with %d touches\n", level, most);
    // The reward grows by 20 a level: 100 for level 1, 480 for level 20.
    check_saved(kParking, level, 100 + 20 * (level - 1));
}
INSTANTIATE_TEST_SUITE_P(Shipped, ParkingModeLevels, ::testing::Range(1, 21));

}  // namespace
}  // namespace sy::test
