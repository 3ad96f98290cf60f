// The level flow around the lot: a vehicle driven into a pedestrian fails the level and a revive paid by a
// reward video brings it back; a completion pays the level's coins once, however often the offers close;
// the last level wraps to the first; Home leads back to the landscape hub.
#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "menus/vela_main_menu.hpp"
#include "parkingjam/waypoints.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "tests/parkingjam/parkingjam_support.hpp"

namespace sy::test {
namespace {

// Plays levels by swiping vehicles and clicking buttons while stepping time, then checks the
// panels, the level's counters and the saved record. Tests on the lot begin with start_level and
// stop if it failed fatally, since an ASSERT inside a helper does not end the calling test. The ad
// test runs start_ads before that, because it restarts the app. For a collision,
// vehicle_with_room_ahead picks a vehicle, walker_in_front_of puts a pedestrian in its way, and a
// forward swipe brings them together. Coin checks compare with the balance read before play, at 50
// coins per vehicle.
class ParkingJamFlow : public ParkingJamTest {
protected:
    // The ad services running from an earlier scene, with reward videos that fill at once.
    void start_ads() {
        // Short delays keep the waits small, and a fill of 0 for Admob's app-open format is meant
        // to keep such an ad from covering the screen.
        const nlohmann::json sandbox = {{"latency", 0.2}, {"init_latency", 0.2}, {"duration", 1.0},
                                        {"Admob", {{"app_open", {{"fill", 0.0}}}}}};
        // Written before the restart, so that the new launch starts with these settings in place.
        write_text(data_.file("ad_sandbox.json"), sandbox.dump());
        restart_app();
        // A small scene that holds just the ad services; DontDestroyOnLoad keeps the remote config
        // object alive when the level's scene is loaded afterwards.
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        // Gives the services time to start and load a video before the ASSERT below asks for one.
        step_seconds(10);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        ASSERT_TRUE(MyAdsManager::Instance()->IsRewardedVideoesAvailable());
    }
    // Null while no ad is on screen, so tests poll it both for an ad's arrival and for its
    // closing.
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    // Plays the stored solution of the running level.
    void play_solution(const LevelData& rec) {
        // Swipes follow the stored order and each vehicle settles before the next moves, since a
        // later one may need the space an earlier one leaves.
        for (const LevelSwipe& s : rec.solution) {
            GameObject* v = vehicles[static_cast<size_t>(s.vehicle)].get();
            ASSERT_NE(v, nullptr);
            swipe(*v, s.swipe);
            ASSERT_TRUE(settle(vehicles[static_cast<size_t>(s.vehicle)]));
        }
        ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/CompletePanel"); }, 40.0));
    }
    // Where a pedestrian can stand right ahead of a vehicle: inside the lot, on a free spot.
    bool free_spot_ahead(GameObject& vehicle, glm::vec3& spot) {
        // Tries the point 3.3 units ahead of the vehicle. The walls are read by child order: top,
        // bottom, left, right. The spot is written even when the answer is false, so callers must
        // use it after true alone.
        GameObject* walls = app().find("PARKING WALLS");
        if (!walls) return false;
        spot = vehicle.position() + vehicle.forward() * 3.3f;
        const float top = walls->child(0)->position().z, bottom = walls->child(1)->position().z;
        const float left = walls->child(2)->position().x, right = walls->child(3)->position().x;
        // The 0.6 margin equals the radius of the sphere below: with the left wall at x = -5, a
        // spot at -4.5 is refused and one at -4.3 passes.
        if (spot.z > top - 0.6f || spot.z < bottom + 0.6f || spot.x < left + 0.6f || spot.x > right - 0.6f) return false;
        // Centred 0.8 up with radius 0.6, the sphere covers heights 0.2 to 1.4 above the spot and
        // so misses a floor at the spot's own height. Pedestrians do not count as obstacles, as
        // one of them is about to be moved here.
        for (Collider3D* c : app().system<Physics3D>().overlap_sphere(spot + glm::vec3(0, 0.8f, 0), 0.6f))
            if (!c->game_object().compare_tag("granny")) return false;
        return true;
    }
    // Takes the first match in list order. The tag test passes over a vehicle that has hit a
    // pedestrian, since the hit leaves it "Untagged".
    GameObject* vehicle_with_room_ahead() {
        glm::vec3 spot;
        for (auto& h : vehicles)
            if (GameObject* g = h.get(); g && g->compare_tag("Draggable") && free_spot_ahead(*g, spot)) return g;
        return nullptr;
    }
    // Puts the level's first pedestrian just ahead of `vehicle`, standing.
    GameObject* walker_in_front_of(GameObject& vehicle) {
        GameObject* people = obj("Gameplay/Level/Characters");
        if (!people || people->child_count() == 0) return nullptr;
        GameObject* walker = people->child(0)->child(0);
        Waypoints* w = walker->get_component<Waypoints>();
        glm::vec3 spot;
        if (!free_spot_ahead(vehicle, spot)) return nullptr;
        // The waypoints move to the same spot as the walker; left where they were, they would lead
        // it out of the vehicle's way.
        walker->set_position(spot);
        for (auto& wp : w->waypoints)
            if (GameObject* g = wp.get()) g->set_position(spot);
        return walker;
    }
};

TEST_F(ParkingJamFlow, APedestrianHitFailsAndAPaidReviveBringsTheLevelBack) {
    start_ads();
    start_level(3);
    if (HasFatalFailure()) return;
    GameObject* car = vehicle_with_room_ahead();
    ASSERT_NE(car, nullptr);
    // The vehicle is destroyed after the revive. The handle then gives null, where the plain
    // pointer would dangle.
    Handle<GameObject> car_h(car);
    GameObject* walker = walker_in_front_of(*car);
    ASSERT_NE(walker, nullptr);
    step(2);
    const LevelData rec = record(3);
    MovementScript* m = car->get_component<MovementScript>();
    // Picks the swipe that drives the vehicle nose first, towards the walker: one facing negative
    // x is swiped "left".
    swipe(*car, m->along_z() ? (m->forwardAlongPositiveZ ? "up" : "down") : (m->forwardAlongPositiveX ? "right" : "left"));
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/FailPanel"); }, 4.0)) << "the hit did not fail the level";
    EXPECT_TRUE(m->hasHitTheGranny);
    EXPECT_EQ(car->tag, "Untagged");
    EXPECT_EQ(sm->lastVehicle.get(), car);
    EXPECT_TRUE(sm->levelFailed);
    // The fail screen's interstitial comes first; the player closes it.
    if (step_until([&] { return overlay() != nullptr; }, 2.0)) {
        // The ad is closed once it reports having been watched, and the test waits for it to go
        // before clicking the panel beneath.
        ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 6.0));
        ASSERT_TRUE(click("AdOverlay/Panel/Close"));
        ASSERT_TRUE(step_until([&] { return overlay() == nullptr; }, 2.0));
    }

    ASSERT_TRUE(click("Canvas/FailPanel/Card/Buttons/Revive"));
    step(1);
    EXPECT_TRUE(panel_shown("Canvas/RevivePanel"));
    EXPECT_TRUE(panel_shown("Canvas/RevivePanel/Card/Snapshot"));
    EXPECT_TRUE(sm->isRevive);
    Button* watch = obj("Canvas/RevivePanel/Card/ResetButton")->get_component<Button>();
    // The button becomes clickable when a video is ready, so the test waits for that before
    // pressing it.
    ASSERT_TRUE(step_until([&] { return watch->is_interactable(); }, 5.0)) << "the revive video never became ready";
    ASSERT_TRUE(click("Canvas/RevivePanel/Card/ResetButton"));
    ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 4.0));
    ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 5.0));
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    ASSERT_TRUE(step_until([&] { return !panel_shown("Canvas/RevivePanel"); }, 3.0));
    step(3);
    // Others remain, so the vehicle counts as parked out and the lot plays on.
    EXPECT_FALSE(panel_shown("Canvas/FailPanel"));
    EXPECT_FALSE(sm->levelFailed);
    EXPECT_TRUE(sm->swipingEnabled);
    EXPECT_FALSE(level->flag);
    // The revive counts the hit vehicle as out: the counter reads 1 although nothing has driven
    // through the barrier.
    EXPECT_EQ(level->vehiclesParked, 1);
    EXPECT_EQ(obj("Canvas/HUD/CountBar/Counter")->get_component<Text>()->text,
              "1/" + std::to_string(rec.vehiclePrefabIndexArr.size()));
    step(2);
    EXPECT_EQ(car_h.get(), nullptr) << "the revived vehicle counts as gone";

    // A second hit fails the level again.
    GameObject* next = vehicle_with_room_ahead();
    // The first vehicle is gone, so this is another one; its hit shows that the failure state was
    // properly cleared by the revive.
    ASSERT_NE(next, nullptr);
    ASSERT_NE(walker_in_front_of(*next), nullptr);
    step(2);
    MovementScript* m2 = next->get_component<MovementScript>();
    swipe(*next, m2->along_z() ? (m2->forwardAlongPositiveZ ? "up" : "down") : (m2->forwardAlongPositiveX ? "right" : "left"));
    EXPECT_TRUE(step_until([&] { return panel_shown("Canvas/FailPanel"); }, 4.0));
}

TEST_F(ParkingJamFlow, ACompletionPaysTheLevelOnceAndTheOffersTheirOwnBonus) {
    start_level(1);
    if (HasFatalFailure()) return;
    const LevelData rec = record(1);
    const int before = SaveData::Instance().Coins;
    play_solution(rec);
    step_seconds(3.0);
    // Worked from the record's vehicle list: four vehicles would pay 200.
    const int reward = 50 * static_cast<int>(rec.vehiclePrefabIndexArr.size());
    EXPECT_EQ(SaveData::Instance().Coins, before + reward);
    // Declining or closing the offers runs the complete step again; it pays nothing more.
    sm->StartCountdownPanel();
    step(2);
    sm->SkipDoubleReward();
    step_seconds(1.0);
    sm->OnRewardedInterFailedToShow();
    step_seconds(1.0);
    sm->RewardSuccessCloseBtn();
    step_seconds(3.0);
    EXPECT_EQ(SaveData::Instance().Coins, before + reward);
    // The double-reward offer pays its bonus once.
    sm->DoubleRewardSuccessMethod();
    step(2);
    // The bonus equals the level's own reward: with 200 for the level, the total gain is now 400.
    EXPECT_EQ(SaveData::Instance().Coins, before + 2 * reward);
    const auto saved = read_text(data_.file("SavedGame.json"));
    // The search text has a space after the colon, matching the indented way the file is written.
    EXPECT_NE(saved.find("\"Coins\": " + std::to_string(before + 2 * reward)), std::string::npos) << saved.substr(0, 300);
}

// The raised level and the level's coins reach the disk in the same write, as the level completes: a game
// killed during the celebration that follows loses neither.
TEST_F(ParkingJamFlow, ACompletionSavesTheNextLevelAndItsCoinsAtOnce) {
    start_level(1);
    if (HasFatalFailure()) return;
    const LevelData rec = record(1);
    const int before = SaveData::Instance().Coins;
    const int reward = 50 * static_cast<int>(rec.vehiclePrefabIndexArr.size());
    // Plays the solution here instead of through play_solution, which would wait for the complete
    // panel; this test must read the file earlier, as soon as the level's flag is set.
    for (const LevelSwipe& s : rec.solution) {
        GameObject* v = vehicles[static_cast<size_t>(s.vehicle)].get();
        ASSERT_NE(v, nullptr);
        swipe(*v, s.swipe);
        ASSERT_TRUE(settle(vehicles[static_cast<size_t>(s.vehicle)]));
    }
    ASSERT_TRUE(step_until([&] { return level->flag; }, 40.0)) << "the level never completed";
    step(1);
    // Parsing and dumping again removes the file's spacing, so the searches below have no space
    // after the colon.
    const std::string saved = nlohmann::json::parse(read_text(data_.file("SavedGame.json"))).dump();
    EXPECT_NE(saved.find("\"ParkingJamLevel\":2"), std::string::npos) << saved.substr(0, 400);
    EXPECT_NE(saved.find("\"Coins\":" + std::to_string(before + reward)), std::string::npos) << saved.substr(0, 400);
    // The celebration and its count-up pay nothing more.
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/CompletePanel"); }, 10.0));
    step_seconds(3.0);
    EXPECT_EQ(SaveData::Instance().Coins, before + reward);
}

TEST_F(ParkingJamFlow, TheLastLevelWrapsToTheFirstAndReplaysItself) {
    start_level(30);
    if (HasFatalFailure()) return;
    play_solution(record(30));
    // After level 30 the stored number is 1 and not 31, while the completed flag remembers that
    // the mode was finished.
    EXPECT_EQ(SaveData::Instance().ParkingJamLevel, 1);
    EXPECT_TRUE(SaveData::Instance().ParkingJamModeCompleted);
    EXPECT_TRUE(panel_shown("Canvas/CompletePanel/Card/GameButtons"));
    ASSERT_TRUE(click("Canvas/CompletePanel/Card/LevelButtons/Replay"));
    // The wrap has already stored 1, so Replay has to put 30 back for the same level to be played
    // again.
    EXPECT_EQ(SaveData::Instance().ParkingJamLevel, 30);
}

TEST_F(ParkingJamFlow, AStoredLevelOutsideTheThirtyStartsAtOne) {
    // One past the end, zero and a negative number: each must be replaced by 1 in the record, in
    // the caption and in the lot that is built.
    for (int stored : {31, 0, -4}) {
        start_level(stored);
        if (HasFatalFailure()) return;
        EXPECT_EQ(SaveData::Instance().ParkingJamLevel, 1) << stored;
        EXPECT_EQ(obj("Canvas/HUD/LevelBadge/LevelText")->get_component<Text>()->text, "LEVEL #  1");
        EXPECT_EQ(level->totalVehicles, static_cast<int>(record(1).vehiclePrefabIndexArr.size()));
        // Drops the frame hooks of this pass, so that none of them runs during the next
        // start_level.
        app().frame_start_hooks().clear();
    }
}

TEST_F(ParkingJamFlow, TheHubsButtonTurnsTheScreenAndOpensTheSavedLevel) {
    SaveData::Instance().ParkingJamLevel = 3;
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
    step_seconds(0.5);
    GameObject* menu = obj("Menu");
    ASSERT_NE(menu, nullptr);
    // This 3 selects the mode that opens ParkingJam; it is separate from the stored level, which
    // also happens to be 3.
    menu->get_component<Vela_MainMenu>()->selectMode(3);
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "ParkingJam"; }, 10.0));
    EXPECT_TRUE(app().device().is_portrait());
    // The manager is looked up again at each step and tested for null, because it may not exist
    // yet while the scene starts.
    ASSERT_TRUE(step_until([&] {
        SwipeManager* s = SwipeManager::instance();
        return s && s->swipingEnabled;
    }, 5.0));
    EXPECT_EQ(obj("Canvas/HUD/LevelBadge/LevelText")->get_component<Text>()->text, "LEVEL #  3");
}

TEST_F(ParkingJamFlow, HomeTurnsTheScreenBackAndOpensTheHub) {
    start_level(2);
    if (HasFatalFailure()) return;
    // Set by hand so that finding it false later shows Home cleared it.
    GameManager::Instance().isPortrait = true;
    ASSERT_TRUE(click("Canvas/HUD/PauseButton"));
    step(1);
    // The pause stops game time, so Home has to work, and leave the scene, from a time scale of 0.
    EXPECT_EQ(app().time().time_scale, 0.0f);
    ASSERT_TRUE(click("Canvas/PausePanel/Card/Home"));
    // The way back passes through this scene first; the hub follows, and by then the device must
    // be out of portrait.
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "DummyPortrait"; }, 3.0));
    EXPECT_FALSE(GameManager::Instance().isPortrait);
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "MainMenu"; }, 8.0));
    EXPECT_FALSE(app().device().is_portrait());
}

}  // namespace
}  // namespace sy::test
