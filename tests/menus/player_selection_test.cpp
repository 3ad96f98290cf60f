// The garage as shipped: the catalog's vehicles on the stand, buying with coins, career-level locks and where
// play leads.
#include "menus/vela_player_selection.hpp"

#include "core/vehicle_catalog.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// Runs the shipped garage scene in a test app and checks that three views of a vehicle agree: the
// garage component's own Players list, the save (in memory and in its JSON file) and what the
// canvas shows. Tests open the scene through the fixture, step time past the typing and tweens,
// then act by clicking canvas paths or by calling the component directly. Direct calls reach
// actions whose button is hidden. Scene changes are awaited with a time limit, while refusals are
// checked by the state staying as it was.
class GarageTest : public MenuTest {
protected:
    void open_garage() {
        // ASSERT macros need a function that returns void, and a failure here leaves only this
        // helper, so the calling test still goes on.
        ASSERT_TRUE(load_scene("PlayerSelection")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
        step_seconds(0.6);  // name typing and bar tweens
    }
    // The component is looked up on each call, so it stays right after restart_app() and a fresh
    // open_garage(). The scene must be loaded first, as the result is dereferenced at once.
    Vela_PlayerSelection& garage() { return *obj("Selection")->get_component<Vela_PlayerSelection>(); }
    // An unknown name gives -1, which go_to() treats as already reached, so the selection stays
    // where it is.
    int index_of(const std::string& name) {
        const auto& v = VehicleCatalog::shipped(app()).vehicles;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Moves forward only: an index at or below the current one just lets 0.6 s pass. The wait lets
    // the name and bars settle before they are read.
    void go_to(int index) {
        while (garage().current < index) garage().Next();
        step_seconds(0.6);
    }
    float fill(const std::string& bar) { return obj("Canvas/Stats/" + bar + "/Fill")->get_component<Image>()->fillAmount; }
};

TEST_F(GarageTest, TheCatalogsVehiclesAreOnTheStandAndWrittenToTheSave) {
    open_garage();
    const VehicleCatalog& cat = VehicleCatalog::shipped(app());
    ASSERT_GE(cat.player_vehicle_count(), 8);
    ASSERT_EQ(static_cast<int>(garage().Players.size()), cat.player_vehicle_count()) << "the test-drive vehicle is not for sale";
    const auto players = saved()["players"];
    ASSERT_EQ(static_cast<int>(players.size()), cat.player_vehicle_count());
    EXPECT_EQ(players[0]["Name"], cat.at(0).name);
    EXPECT_EQ(players[0]["Locked"], false);
    EXPECT_EQ(players[1]["Locked"], true);

    EXPECT_EQ(text_of("Canvas/Stats/Name"), cat.at(0).name);
    // The bars are fractions of a fixed full scale, 500 for speed and 360 for handling, so a speed
    // of 250 would fill half the bar.
    EXPECT_NEAR(fill("Speed"), static_cast<float>(garage().Players[0].Speed) / 500.0f, 1e-4);
    EXPECT_NEAR(fill("Handling"), static_cast<float>(garage().Players[0].Handling) / 360.0f, 1e-4);
    EXPECT_FALSE(active("Canvas/Prev"));
    EXPECT_TRUE(active("Canvas/Next"));
    EXPECT_TRUE(active("Canvas/Play"));
    EXPECT_FALSE(active("Canvas/Buy"));
    EXPECT_TRUE(active("Turntable/Vehicle 0"));
    EXPECT_FALSE(active("Turntable/Vehicle 1"));

    garage().Next();
    // 0.25 s falls inside the animation, so the name must still be partly typed; the further 0.4 s
    // brings the total to 0.65 s, when it must be complete.
    step_seconds(0.25);
    EXPECT_GT(fill("Speed"), 0.0f);
    EXPECT_LT(text_of("Canvas/Stats/Name").size(), cat.at(1).name.size()) << "the name types itself in";
    step_seconds(0.4);
    EXPECT_EQ(text_of("Canvas/Stats/Name"), cat.at(1).name);
    EXPECT_TRUE(active("Turntable/Vehicle 1"));
    EXPECT_FALSE(active("Turntable/Vehicle 0"));
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
    go_to(cat.player_vehicle_count() - 1);
    EXPECT_FALSE(active("Canvas/Next"));
    EXPECT_TRUE(active("Canvas/Prev"));
}

TEST_F(GarageTest, PlayLeadsToADrivingModeEvenWhenAPuzzleGamesModeIsStillSet) {
    GameManager::Instance().currentGameMode = GameMode::DrawLine;
    open_garage();
    ASSERT_TRUE(click("Canvas/Play"));
    step_seconds(1.0);
    EXPECT_FALSE(log_has("Invalid Game Mode Selected"));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MegaRamp);
}

TEST_F(GarageTest, BuyingTakesExactlyThePriceAndATooDearCarIsRefused) {
    open_garage();
    const int price = garage().Players[1].cashPrice;
    ASSERT_GE(price, 2000);
    // One coin short is the closest refusal, which pins the comparison at the exact price.
    SaveData::Instance().Coins = price - 1;
    go_to(1);
    EXPECT_TRUE(active("Canvas/Buy"));
    EXPECT_EQ(text_of("Canvas/PriceTag/Price"), std::to_string(price));
    // Taken after go_to(), so anything saved while browsing is already in it and a refused
    // purchase must leave the file's text identical.
    const std::string before = read_text(data_.file("SavedGame.json"));
    ASSERT_TRUE(click("Canvas/Buy"));
    EXPECT_EQ(text_of("Canvas/InfoText"), "You don't have enough coins yet!");
    EXPECT_TRUE(active("Canvas/InfoText"));
    EXPECT_EQ(SaveData::Instance().Coins, price - 1);
    EXPECT_TRUE(garage().Players[1].Locked);
    EXPECT_EQ(read_text(data_.file("SavedGame.json")), before);
    step_seconds(3.0);
    EXPECT_FALSE(active("Canvas/InfoText")) << "the toast fades away";

    // With exactly the price in hand the first purchase leaves 0, so a second charge would show up
    // as a changed total.
    SaveData::Instance().Coins = price;
    ASSERT_TRUE(click("Canvas/Buy"));
    garage().BuyCurrentPlayerWithCashPrice();  // a second tap
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_FALSE(garage().Players[1].Locked);
    EXPECT_EQ(saved()["Coins"], 0);
    EXPECT_EQ(saved()["players"][1]["Locked"], false);
    EXPECT_TRUE(active("Canvas/Play"));
    EXPECT_FALSE(active("Canvas/Buy"));

    // The restart drops the state in memory, so the open lock afterwards has to come from the
    // save.
    restart_app();
    open_garage();
    EXPECT_FALSE(garage().Players[1].Locked);
}

TEST_F(GarageTest, ACareerLevelVehicleOpensWithProgressAndIsNeverSold) {
    int levelled = -1;
    const VehicleCatalog& cat = VehicleCatalog::shipped(app());
    // The last vehicle with a level requirement wins when there are several; -1 remains when there
    // is none.
    for (int i = 0; i < cat.player_vehicle_count(); ++i)
        if (cat.at(i).unlockLevel > 0) levelled = i;
    ASSERT_GE(levelled, 0) << "the catalog has a vehicle unlocked by career level";
    const int need = cat.at(levelled).unlockLevel;
    // One level below the requirement keeps the vehicle locked; setting the level to exactly the
    // requirement later must open it.
    SaveData::Instance().megarampModeLevel = need - 1;
    SaveData::Instance().Coins = 100000;
    GameManager::Instance().Initialized = true;
    open_garage();
    go_to(levelled);
    EXPECT_TRUE(garage().Players[static_cast<size_t>(levelled)].Locked);
    EXPECT_FALSE(active("Canvas/Buy"));
    EXPECT_FALSE(active("Canvas/Play"));
    EXPECT_TRUE(active("Canvas/Locked"));
    EXPECT_NE(text_of("Canvas/InfoText").find(std::to_string(need)), std::string::npos);
    // Buy is hidden here, so the purchase is called directly to show that the method itself
    // refuses and takes no coins.
    garage().BuyCurrentPlayerWithCashPrice();
    EXPECT_EQ(SaveData::Instance().Coins, 100000);

    SaveData::Instance().megarampModeLevel = need;
    // The lock is worked out again on a refresh, without reloading the scene.
    garage().UpdateUI();
    EXPECT_FALSE(garage().Players[static_cast<size_t>(levelled)].Locked);
    EXPECT_TRUE(active("Canvas/Play"));
    EXPECT_FALSE(active("Canvas/Locked"));
}

TEST_F(GarageTest, PlayOpensTheLevelGridWithTheChosenVehicle) {
    open_garage();
    // The save and the open garage hold separate lock flags, so both are cleared to keep them in
    // agreement.
    SaveData::Instance().players[2].Locked = false;
    garage().Players[2].Locked = false;
    go_to(2);
    GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
    ASSERT_TRUE(click("Canvas/Play"));
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 3.0));
}

TEST_F(GarageTest, FreeRideGoesStraightToTheDrivingSceneOrSaysComingSoon) {
    open_garage();
    ASSERT_TRUE(click("Canvas/FreeRide"));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::FREE);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    // Either outcome is accepted, depending on whether the driving scene exists in the app.
    if (!app().scenes().exists("GamePlay")) {
        EXPECT_EQ(text_of("Canvas/Toast"), "Coming soon!");
        step_seconds(1.0);
        EXPECT_EQ(app().scenes().active_name(), "PlayerSelection");
    } else {
        ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "GamePlay"; }, 3.0));
    }
}

// PLAY, FREE RIDE and TIME TRIAL on a locked vehicle are refused with a toast and leave the mode as it was, so
// the next PLAY on an open vehicle still goes where the hub's mode leads.
TEST_F(GarageTest, ALockedVehicleIsRefusedAndTheModeStays) {
    // Three buttons on two vehicles make six runs, each with a restarted app so that no toast,
    // selection or mode carries over.
    for (const char* button : {"Canvas/Play", "Canvas/FreeRide", "Canvas/TimeTrial"}) {
        for (const char* car : {"Dune Hopper", "Cargo King"}) {  // bought with coins; opened by career level
            SCOPED_TRACE(std::string(button) + " on " + car);
            restart_app();
            // FREE RIDE on an open vehicle sets the mode to FREE, so a mode still at MegaRamp
            // shows that the press was refused before changing it.
            GameManager::Instance().currentGameMode = GameMode::MegaRamp;
            open_garage();
            go_to(index_of(car));
            ASSERT_TRUE(garage().Players[static_cast<size_t>(garage().current)].Locked);
            obj(button)->set_active(true);  // PLAY is hidden on a locked car; a press that still comes must do nothing
            ASSERT_TRUE(click(button));
            EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MegaRamp);
            EXPECT_TRUE(active("Canvas/Toast"));
            EXPECT_NE(text_of("Canvas/Toast").find(std::string(car) == "Cargo King" ? "career level 5" : "Buy this car"), std::string::npos)
                << text_of("Canvas/Toast");
            // A scene change may come some time after the click, so a second passes before
            // checking that none did.
            step_seconds(1.0);
            EXPECT_EQ(app().scenes().active_name(), "PlayerSelection");
            // Goes back to vehicle 0, which is open from the start, to press PLAY with the mode
            // left by the refusal.
            garage().Previous();
            while (garage().current > 0) garage().Previous();
            step_seconds(0.6);
            ASSERT_TRUE(click("Canvas/Play"));
            ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 3.0)) << "PLAY opened free roam";
        }
    }
}

}  // namespace
}  // namespace sy::test
