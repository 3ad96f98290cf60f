/*
 * Drives the game manager through losses, completions and timer calls and checks what reaches the
 * level's controller. The fixture loads a one-object scene whose tagged controller records the
 * reason index of each level check, so a test can compare the whole list, including calls that
 * must not arrive. The manager's state outlives a scene load and is reset by an app restart, while
 * the recorder belongs to the scene it was loaded with. The enum checks at the end need no app.
 */
#include <gtest/gtest.h>

#include "core/game_controller_base.hpp"
#include "core/game_manager.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class CheckRecorder : public GameControllerBase {
public:
    // Reason indices in the order they arrived; an empty list means that no check got through.
    std::vector<int> checks;
    void OnLevelCheck(int reasonIndex) override { checks.push_back(reasonIndex); }
    static void describe(Describe<CheckRecorder>& d) { d.inherit<GameControllerBase>(); }
};

class GameManagerTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The type must be registered before the scene loads, because the scene's JSON names it as
        // a component.
        app().types().add<CheckRecorder>("CheckRecorder");
        ASSERT_TRUE(load_scene_json(R"({"objects": [
            {"name": "Controller", "tag": "GameController", "components": [{"type": "CheckRecorder"}]}]})"));
        controller = obj("Controller")->get_component<CheckRecorder>();
    }
    // Points into the scene loaded by SetUp, so a test that loads another scene has to look its
    // controller up again.
    CheckRecorder* controller = nullptr;
};

TEST_F(GameManagerTest, FirstAccessHasTheInitialValues) {
    const GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.Initialized);
    EXPECT_EQ(gm.currentGameMode, GameMode::MegaRamp);
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::SUNNY);
    EXPECT_EQ(gm.CurrentLevel, 0);
    EXPECT_EQ(gm.CurrentPlayer, 0);
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_TRUE(gm.oneTimeTrigger);
    EXPECT_TRUE(gm.changeEnvironment);
    EXPECT_FALSE(gm.isPortrait);
    EXPECT_EQ(GameManager::totalMegaRamppLevelsCount(), 15);
    EXPECT_EQ(GameManager::totalParkingLevelsCount(), 20);
}

TEST_F(GameManagerTest, SessionStateLastsOneRunOfTheApp) {
    GameManager::Instance().CurrentLevel = 4;
    // The function returns a reference, so this overwrites the count itself; the restart below
    // must bring back 15.
    GameManager::totalHardLevelsCount() = 9;
    ASSERT_TRUE(load_scene_json(R"({"objects": []})", "Other"));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
    restart_app();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 0);
    EXPECT_EQ(GameManager::totalHardLevelsCount(), 15);
}

TEST_F(GameManagerTest, SecondLossOnlyWarns) {
    GameManager::Instance().GameLoose(2);
    GameManager::Instance().GameLoose(3);
    // Only the first loss is passed on: a forwarded second one would make the list 2, 3.
    EXPECT_EQ(controller->checks, std::vector<int>{2});
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(log().contains("Game loose being called multiple times !", LogLevel::Warning));
}

// One outcome per attempt: once the level is won a failure is ignored, and once it is lost a completion.
TEST_F(GameManagerTest, AnEndedLevelTakesNoSecondOutcome) {
    GameManager& gm = GameManager::Instance();
    // The outcome is set directly rather than by playing to it, so the recorder stays empty unless
    // one of the refused calls gets through.
    gm.GameStatus = "Complete";
    gm.GameLoose(1);
    EXPECT_EQ(gm.GameStatus, "Complete");
    gm.GameStatus = "Loose";
    gm.TaskComplete();
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_TRUE(controller->checks.empty());
    EXPECT_TRUE(log().contains("GameManager: the level has already been completed; the failure is ignored", LogLevel::Warning));
    EXPECT_TRUE(log().contains("GameManager: the level has already ended (Loose); the completion is ignored", LogLevel::Warning));
}

TEST_F(GameManagerTest, TaskCompleteNeverGoesBelowZeroAndStillChecks) {
    GameManager::Instance().Objectives = 1;
    GameManager::Instance().TaskComplete();
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
    // The first call takes Objectives from 1 to 0 and the second leaves it there, yet both send a
    // check with index 0.
    EXPECT_EQ(controller->checks, (std::vector<int>{0, 0}));
    EXPECT_EQ(log().count("game manager Task Complete called"), 2);
}

TEST_F(GameManagerTest, TimerFlagAndDemoButtons) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Controller", "tag": "GameController", "components": [{"type": "CheckRecorder"}]},
        {"name": "Demo", "components": [{"type": "VelaDemo"}]}]})"));
    auto* c = obj("Controller")->get_component<CheckRecorder>();
    // The demo component is reached through its base type, and its methods are called by name.
    auto* demo = obj("Demo")->components().front().get();
    demo->call("PauseTimer");
    EXPECT_TRUE(c->TimerPaused);
    demo->call("ResumeTimer");
    EXPECT_FALSE(c->TimerPaused);
    demo->call("GameLoose", 1);
    EXPECT_EQ(c->checks, std::vector<int>{1});
}

TEST_F(GameManagerTest, WithoutControllerNothingBreaks) {
    ASSERT_TRUE(load_scene_json(R"({"objects": []})", "Empty"));
    GameManager::Instance().TaskComplete();
    GameManager::Instance().GameLoose(0);
    GameManager::Instance().PauseTimer();
    // The loss is still recorded with no controller to tell, and the completion before it, made
    // with no objectives left, has not ended the level.
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

TEST(GameEnums, ScenesNameTheirScene) {
    EXPECT_EQ(scene_name(Scenes::LevelSelection), "LevelSelection");
    EXPECT_EQ(scene_name(Scenes::GamePlay), "GamePlay");
    EXPECT_EQ(scene_name(Scenes::SplashScreen), "SplashScreen");
    EXPECT_EQ(enum_name(EnvironmentEnum::SUNNY), "SUNNY");
    EXPECT_EQ(enum_name(EnvironmentEnum::DESSERT), "DESSERT");
    EXPECT_EQ(enum_name(GameMode::Challege), "Challege");
    // Pins the enumerator's number, so inserting or reordering modes before it fails here.
    EXPECT_EQ(static_cast<int>(GameMode::ParkingJam), 9);
}

}  // namespace
}  // namespace sy
