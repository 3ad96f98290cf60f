// Recorded runs replayed headless: the expert bot (the parking bot in the parking scene) drives a level of
// each driving mode with the recorder on, then the recording is played in a fresh start of the level. The
// replay must reach the finish in the same physics step and leave the car where the run left it.
#include <cstdio>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/ghost_car.hpp"
#include "driving/replay/run_recorder.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/waypoint_path.hpp"
#include "tests/driving/modes_support.hpp"
#include "tests/driving/parking/parking_bot.hpp"

namespace sy::test {
namespace {

struct Case {
    GameMode mode;
    int level;
};

class ReplayTest : public ModesTest, public ::testing::WithParamInterface<Case> {
protected:
    Vela_GameController* gc = nullptr;
    RunRecorder* recorder() { return gc ? gc->game_object().get_component<RunRecorder>() : nullptr; }
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (const auto& l : app_->log().lines())
            if (l.level == LogLevel::Error || (l.level == LogLevel::Warning && l.text.find("Replay") != std::string::npos)) out.push_back(l.text);
        return out;
    }

    void start(const Case& c) {
        SaveData& save = SaveData::Instance();
        save.megarampModeLevel = save.GtStuntsModeLevel = save.ChallengeModeLevel = save.HardModeLevel = save.parkingModeLevel = 5;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = c.mode;
        gm().CurrentLevel = c.level;
        gm().CurrentPlayer = 0;
        ASSERT_TRUE(load_scene(c.mode == GameMode::Parking ? "ParkingMode" : "GamePlay")) << app().scenes().last_error();
        gc = app().find_object_of_type<Vela_GameController>();
        ASSERT_NE(gc, nullptr);
    }

    // Drives the level with the bot the mode's tests use, until the recording of the run is kept.
    void record(const Case& c) {
        start(c);
        if (c.mode != GameMode::Parking) obj("Autopilot")->get_component<Autopilot>()->drive = true;
        std::unique_ptr<ParkingBot> bot;
        ASSERT_TRUE(step_until([&] {
            if (c.mode == GameMode::Hard)
                if (GameObject* panel = obj("Canvas/OpponentPanel"); panel && panel->active_self() &&
                                                                     obj("Canvas/OpponentPanel/Card/Next")->get_component<Button>()->interactable)
                    click("Canvas/OpponentPanel/Card/Next");
            if (c.mode == GameMode::Parking && gc->playerVehicle.get() && gc->playerVehicle->can_control) {
                const std::string route = "Levels/Parking/Level " + std::to_string(c.level) + "/BotRoute";
                if (!bot) bot = std::make_unique<ParkingBot>(app(), *gc->player.get(), *obj(route)->get_component<WaypointPath>());
                if (!gm().GameStatus && bot->drive()) bot->release();
                if (gm().GameStatus) bot->release();
            }
            return RunRecorder::LastRun(app()) != nullptr;
        }, 150.0)) << "no recording; status " << gm().GameStatus.value_or("none");
    }
};

TEST_P(ReplayTest, TheReplayFinishesInTheSameStepWhereTheRunDid) {
    const Case c = GetParam();
    record(c);
    const Replay run = *RunRecorder::LastRun(app());
    ASSERT_GE(run.finishStep, 0) << "the bot did not finish";
    const glm::vec3 at = recorder()->finish_position().value();
    const glm::quat turned = recorder()->finish_rotation().value();
    // What a run leaves on disk reads back as the run.
    Replay from_disk;
    std::string error;
    ASSERT_TRUE(Replay::read(RunRecorder::LastRunPath(), from_disk, error)) << error;
    EXPECT_EQ(from_disk.steps, run.steps);
    EXPECT_EQ(from_disk.finishStep, run.finishStep);
    const std::string save = read_text(Vela_SaveLoad::GetSavePath());

    // The replay: a fresh start of the level, no bot, the keys ignored.
    obj("Autopilot")->get_component<Autopilot>()->drive = false;
    const std::string scene = RunRecorder::Prepare(app(), from_disk, "the test's run", false);
    ASSERT_TRUE(load_scene(scene));
    gc = app().find_object_of_type<Vela_GameController>();
    ASSERT_TRUE(step_until([&] { return recorder() && recorder()->replay_over(); }, 150.0));
    ASSERT_TRUE(recorder()->playing());
    ASSERT_TRUE(recorder()->finish_position()) << "the replay did not finish";
    const float off = glm::length(*recorder()->finish_position() - at);
    const float turn = glm::degrees(glm::angle(glm::inverse(turned) * *recorder()->finish_rotation()));
    std::printf("replay %s/%d: %zu steps (%zu bytes), finish in step %d, %.3f mm and %.4f degrees off\n", enum_name(c.mode).c_str(), c.level,
                run.steps.size(), run.encode().size(), run.finishStep, off * 1000.0, turn);
    EXPECT_TRUE(log_has("the recorded run finished in step " + std::to_string(run.finishStep) + " (")) << "no end line";
    EXPECT_TRUE(log_has("the replay in step " + std::to_string(run.finishStep))) << "the replay finished in another step";
    EXPECT_LT(off, 0.001f);
    const auto& played = recorder()->replayed_poses();
    for (size_t i = 0; i < played.size() && i < run.poses.size() && i * Replay::kPoseEvery <= static_cast<size_t>(run.finishStep); ++i)
        if (glm::length(played[i].position - run.poses[i].position) > 1e-5f) {
            ADD_FAILURE() << "the replay left the run at step " << i * Replay::kPoseEvery << " by " << glm::length(played[i].position - run.poses[i].position) * 1000.0f << " mm";
            break;
        }
    // The replay grants, times and saves nothing.
    EXPECT_EQ(read_text(Vela_SaveLoad::GetSavePath()), save) << "the replay wrote the save";
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplayTest,
                         ::testing::Values(Case{GameMode::MegaRamp, 1}, Case{GameMode::MegaRamp, 3}, Case{GameMode::GT_STUNTS, 1},
                                           Case{GameMode::Challege, 1}, Case{GameMode::Hard, 2}, Case{GameMode::TIME_TRIAL, 1},
                                           Case{GameMode::Parking, 1}),
                         [](const auto& info) { return enum_name(info.param.mode) + "_" + std::to_string(info.param.level); });

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// The time trial's card: Watch replay plays the run just driven (and times, grants and saves nothing);
// the run set the track's best, so the next run races its ghost, until the card's switch turns ghosts off.
class TimeTrialReplayTest : public ModesTest {};

TEST_F(TimeTrialReplayTest, WatchReplayPlaysTheRunAndTheGhostRacesTheNextUntilSwitchedOff) {
    SaveData::Instance().megarampModeLevel = 3;
    Vela_SaveLoad::SaveProgress();
    gm().Initialized = true;
    gm().currentGameMode = GameMode::TIME_TRIAL;
    gm().CurrentLevel = 1;
    ASSERT_TRUE(load_scene("GamePlay"));
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    const std::string card = "Canvas/Dialogs/TimeTrialComplete";
    ASSERT_TRUE(step_until([&] { return obj(card)->active_self(); }, 120.0));
    EXPECT_FALSE(log_has("Ghost of the best run")) << "a first run has no best to race";
    // The best run is kept when the recording ends, a moment after the finish.
    EXPECT_TRUE(step_until([&] { return std::filesystem::exists(RunRecorder::BestRunPath(GameMode::TIME_TRIAL, 1)); }, 5.0));
    const std::string best_times = read_text(BestTimes::GetPath()), save = read_text(Vela_SaveLoad::GetSavePath());
    EXPECT_EQ(obj(card + "/Card/Ghost/Label")->get_component<Text>()->text, "Ghost: on");

    ASSERT_TRUE(click(card + "/Card/WatchReplay"));
    ASSERT_TRUE(step_until([&] {
        auto* gc = app().find_object_of_type<Vela_GameController>();
        auto* r = gc ? gc->game_object().get_component<RunRecorder>() : nullptr;
        return r && r->playing() && r->replay_over();
    }, 120.0));
    EXPECT_TRUE(obj("ReplayControls/End")->active_self());
    EXPECT_FALSE(obj(card)->active_self()) << "a replay's finish shows no result card";
    EXPECT_EQ(read_text(BestTimes::GetPath()), best_times);
    EXPECT_EQ(read_text(Vela_SaveLoad::GetSavePath()), save);

    // Race it: the ghost of the best run is on the track; the card's switch turns it off for the next run.
    ASSERT_TRUE(click("ReplayControls/End/Retry"));
    ASSERT_TRUE(step_until([&] { return log_has("Ghost of the best run"); }, 60.0));
    EXPECT_NE(app().find_object_of_type<GhostCar>(true), nullptr);
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    ASSERT_TRUE(step_until([&] { return obj(card) && obj(card)->active_self(); }, 120.0));
    ASSERT_TRUE(click(card + "/Card/Ghost"));
    EXPECT_EQ(obj(card + "/Card/Ghost/Label")->get_component<Text>()->text, "Ghost: off");
    EXPECT_FALSE(RunRecorder::GhostsOn(app()));
    app().log().clear();
    ASSERT_TRUE(click(card + "/Card/Buttons/Retry"));
    ASSERT_TRUE(step_until([&] { return log_has("the player drives (retry)"); }, 60.0));
    step_seconds(1.0);
    EXPECT_EQ(app().find_object_of_type<GhostCar>(), nullptr);
    EXPECT_FALSE(log_has("Ghost of the best run"));
}

}  // namespace
}  // namespace sy::test
