// Every shipped level of the stunt, challenge, race and parking modes, played in its real scene from the
// loading screen to the completion dialog by a bot pressing the controls; the coins and the raised level
// must reach the save file.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/car/barrel_roller.hpp"
#include "driving/car/enforced_anti_roll.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/track/track_level.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/driving/level/par_check.hpp"
#include "tests/driving/modes_support.hpp"
#include "tests/driving/parking/parking_bot.hpp"

namespace sy::test {
namespace {

struct Mode {
    GameMode mode;
    const char* parent;  // below Levels/
    const char* dialog;  // below Canvas/Dialogs/
    const char* save_field;
    int count;
};

const Mode kGt{GameMode::GT_STUNTS, "GtStunts", "GtStuntsComplete", "GtStuntsModeLevel", 15};
const Mode kChallenge{GameMode::Challege, "Challenge", "ChallengeComplete", "ChallengeModeLevel", 15};
const Mode kHard{GameMode::Hard, "Hard", "HardComplete", "HardModeLevel", 15};
const Mode kParking{GameMode::Parking, "Parking", "ParkingComplete", "parkingModeLevel", 20};

class ModeScenesTest : public ModesTest {
protected:
    Vela_GameController* gc = nullptr;
    void start_level(const Mode& m, int level, const std::string& scene) {
        SaveData& save = SaveData::Instance();
        if (m.mode == GameMode::GT_STUNTS) save.GtStuntsModeLevel = level;
        if (m.mode == GameMode::Challege) save.ChallengeModeLevel = level;
        if (m.mode == GameMode::Hard) save.HardModeLevel = level;
        if (m.mode == GameMode::Parking) save.parkingModeLevel = level;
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
    bool ended(const Mode& m, int level) {
        return obj(dialog(m, level))->active_self() || obj("Canvas/Dialogs/LevelFailed")->active_self();
    }
    // The dialog, the reward and the save file after a won level.
    void check_saved(const Mode& m, int level, int reward) {
        const std::string d = dialog(m, level);
        ASSERT_TRUE(obj(d)->active_self()) << "lost, not won";
        step_seconds(8.0);  // the counters count up
        EXPECT_EQ(gc->total_reward(), reward + gc->collected_coins());
        const auto saved = nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath()));
        EXPECT_EQ(saved["Coins"].get<int>(), 500 + gc->total_reward());
        EXPECT_EQ(saved[m.save_field].get<int>(), level + 1);  // the last level too: recorded as passed
    }
    // Plays the level by the autopilot and checks that its stunt pieces did their work on the way: the car
    // rolled at a roll jump, the game slowed down at a camera cut, a platform carried the car, the car
    // turned itself for a landing where a jump asked it to, crates fell.
    void drive_track_level(const Mode& m, int level) {
        start_level(m, level, "GamePlay");
        obj("Autopilot")->get_component<Autopilot>()->drive = true;
        const auto* track = obj(std::string("Levels/") + m.parent + "/Level " + std::to_string(level))->get_component<TrackLevel>();
        bool rolled = false, slowed = false, carried = false, fixed = false;
        ASSERT_TRUE(step_until([&] {
            if (GameObject* car = gc->player.get()) {
                if (auto* roller = car->get_component<BarrelRoller>()) rolled |= roller->isDoingBarrelRoll;
                carried |= car->parent() && car->parent()->get_component<MovingPlatform>();
                if (auto* fixer = car->get_component<EnforcedAntiRoll>()) fixed |= fixer->fixingRot;
            }
            slowed |= app().time().time_scale < 0.5f;
            return ended(m, level);
        }, 300.0)) << "no dialog; status " << gm().GameStatus.value_or("none");
        const TrackBuild& b = track->build();
        EXPECT_EQ(rolled, !b.rolls.empty());
        EXPECT_EQ(slowed, !b.slow_motions.empty());
        EXPECT_EQ(carried, !b.platforms.empty());
        EXPECT_EQ(fixed, !b.fix_rotations.empty());
        for (const auto* body : obj(std::string("Levels/") + m.parent + "/Level " + std::to_string(level))->get_components_in_children<Rigidbody>(true))
            if (body->game_object().name.rfind("Crate", 0) == 0) EXPECT_FALSE(body->is_kinematic) << body->game_object().path();
        check_saved(m, level, b.coinsReward);
        expect_expert_takes_par(m.mode, level, b.par);
    }
};

class StuntModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {};
TEST_P(StuntModeLevels, GtStuntsLevelIsWonAndSaved) { drive_track_level(kGt, GetParam()); }
TEST_P(StuntModeLevels, ChallengeLevelIsWonAndSaved) { drive_track_level(kChallenge, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Shipped, StuntModeLevels, ::testing::Range(1, 16));

class HardModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {
protected:
    // How far along the track's driving line a car is, by the nearest line point: a judge of the race order
    // that shares nothing with the waypoints the ranking counts.
    static float along_line(const TrackBuild& b, const glm::vec3& p, int& hint) {
        float best = 1e9f, at = 0.0f;
        const int n = static_cast<int>(b.line.size());
        for (int i = std::max(0, hint - 20); i < std::min(n, hint + 80); ++i) {
            const float d = glm::length(b.line[static_cast<size_t>(i)].position - p);
            if (d < best) best = d, at = b.line[static_cast<size_t>(i)].distance, hint = i;
        }
        return at;
    }
};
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
    const auto* track = obj("Levels/Hard/Level " + std::to_string(level))->get_component<TrackLevel>();
    const TrackBuild& build = track->build();
    const auto opponents = app().find_objects_of_type<AIDriver>();
    ASSERT_EQ(opponents.size(), 3u);
    const Text* hud = obj("Canvas/Hud/Rank")->get_component<Text>();
    VehicleStats* me = nullptr;
    std::vector<int> hints(4, 0);
    int checked = 0, wrong = 0, overtakes = 0;
    std::string first_wrong;
    std::vector<float> last_lead;  // opponent minus opponent along the line, for counting passes among them
    int frame = 0;
    ASSERT_TRUE(step_until([&] {
        if (!me)
            if (GameObject* p = gc->player.get()) me = p->get_component<VehicleStats>();
        ++frame;
        // The race is over the moment the player crosses the line (the results table and the dialog come later).
        if (!me || !me->game_object().get_component<VehicleController>()->can_control || frame % 15 != 0) return gm().GameStatus.has_value();
        // The player's place as the HUD shows it against the place by the line, where the gaps are clear
        // (the waypoints the ranking counts lie 12 m apart).
        const float mine = along_line(build, me->game_object().position(), hints[0]);
        std::vector<float> theirs;
        int ahead = 0;
        bool clear = true;
        for (size_t i = 0; i < opponents.size(); ++i) {
            theirs.push_back(along_line(build, opponents[i]->game_object().position(), hints[i + 1]));
            if (theirs.back() > mine) ++ahead;
            if (std::abs(theirs.back() - mine) < 30.0f) clear = false;
        }
        if (clear && mine > 40.0f) {
            ++checked;
            const std::string want = "POS " + std::to_string(ahead + 1) + "/4";
            if (hud->text.rfind(want, 0) != 0 && wrong++ == 0) first_wrong = hud->text + " where " + want + " at " + std::to_string(mine) + " m";
        }
        if (!last_lead.empty())
            for (size_t i = 0; i < theirs.size(); ++i)
                for (size_t j = i + 1; j < theirs.size(); ++j)
                    if ((theirs[i] - theirs[j]) * last_lead[i * 3 + j] < 0.0f) ++overtakes;
        last_lead.assign(9, 0.0f);
        for (size_t i = 0; i < theirs.size(); ++i)
            for (size_t j = i + 1; j < theirs.size(); ++j) last_lead[i * 3 + j] = theirs[i] - theirs[j];
        return gm().GameStatus.has_value();
    }, 300.0));
    ASSERT_NE(me, nullptr);
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0) << "the HUD showed " << first_wrong;
    ASSERT_NE(RankManager::Instance(), nullptr);
    EXPECT_EQ(RankManager::Instance()->TotalRacers(), 4);
    EXPECT_EQ(me->rank, 1);
    // The margin: how far the nearest opponent is behind when the player crosses the line, and how long it
    // takes to get there.
    const float finish = along_line(build, me->game_object().position(), hints[0]);
    float metres = 1e9f;
    for (size_t i = 0; i < opponents.size(); ++i)
        metres = std::min(metres, finish - along_line(build, opponents[i]->game_object().position(), hints[i + 1]));
    const double crossed = app().time().time;
    const bool arrived = step_until([&] {
        for (size_t i = 0; i < opponents.size(); ++i)
            if (opponents[i]->finished() || along_line(build, opponents[i]->game_object().position(), hints[i + 1]) >= finish) return true;
        return false;
    }, 30.0);
    const double seconds = app().time().time - crossed;
    int recoveries = 0;
    for (AIDriver* a : opponents) recoveries += a->recoveries();
    std::printf("hard level %d: first, the nearest opponent %.0f m and %s%.1f s behind; %d passes among the opponents, %d put back\n", level,
                metres, arrived ? "" : "more than ", seconds, overtakes, recoveries);
    for (const auto& line : app().log().lines())
        if (line.text.find("put back on the path") != std::string::npos) std::printf("  %s\n", line.text.c_str());
    EXPECT_GT(metres, 0.0f);
    ASSERT_TRUE(step_until([&] { return ended(kHard, level); }, 20.0));
    check_saved(kHard, level, build.coinsReward);
    expect_expert_takes_par(GameMode::Hard, level, build.par);
    // After the finish the opponents come to rest in the finish area, none off its end.
    const float pad = obj("Levels/Hard/Level " + std::to_string(level) + "/Finish")->position().y;
    step_until([&] {
        for (AIDriver* a : opponents)
            if (!a->finished()) return false;
        return true;
    }, 90.0);
    step_seconds(3.0);
    for (AIDriver* a : opponents) {
        const GameObject& o = a->game_object();
        EXPECT_TRUE(a->finished()) << o.name << " never reached the finish: " << a->progress() << " of " << build.line.back().distance << " m";
        EXPECT_GT(o.position().y, pad - 2.0f) << o.name << " fell off the end of the finish area";
        EXPECT_LT(std::abs(o.get_component<VehicleController>()->forward_speed()), 1.0f) << o.name << " still moving";
    }
}
INSTANTIATE_TEST_SUITE_P(Shipped, HardModeLevels, ::testing::Range(1, 16));

class ParkingModeLevels : public ModeScenesTest, public ::testing::WithParamInterface<int> {};
TEST_P(ParkingModeLevels, TheBotParksWithAtMostThreeTouchesAndItIsSaved) {
    const int level = GetParam();
    start_level(kParking, level, "ParkingMode");
    // The car appears at once (no cut-scene) and takes control 2 s later.
    ASSERT_TRUE(step_until([&] { return gc->player.get() && gc->playerVehicle.get() && gc->playerVehicle->can_control; }, 10.0));
    EXPECT_FALSE(VehicleSettings::of(app()).auto_reverse);
    GameObject* car = gc->player.get();
    ParkingBot bot(app(), *car, *obj("Levels/Parking/Level " + std::to_string(level) + "/BotRoute")->get_component<WaypointPath>());
    int most = 0;
    ASSERT_TRUE(step_until([&] {
        if (!gm().GameStatus && bot.drive()) bot.release();
        if (gm().GameStatus) bot.release();
        most = std::max(most, gm().playerLifeParkingMode);
        return ended(kParking, level);
    }, 120.0)) << "status " << gm().GameStatus.value_or("none") << " touches " << most << " car at " << car->position().x << ", "
                 << car->position().z << " spawn " << obj("Levels/Parking/Level " + std::to_string(level) + "/SpawnPoint")->position().z;
    EXPECT_LE(most, 3);
    std::printf("parking level %d: parked with %d touches\n", level, most);
    check_saved(kParking, level, 100 + 20 * (level - 1));
}
INSTANTIATE_TEST_SUITE_P(Shipped, ParkingModeLevels, ::testing::Range(1, 21));

}  // namespace
}  // namespace sy::test
