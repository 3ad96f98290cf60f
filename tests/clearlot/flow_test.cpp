// The Clear Lot level flow: the stored level, the hold area and the queue, the gate zone, completion
// and the crash that cancels it, the rewards (paid once), the system pause and the broken level files.
#include "core/delayed_counter.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/text.hpp"
#include "tests/clearlot/clearlot_support.hpp"

namespace sy::test {
namespace {

class ClearLotFlow : public ClearLotTest {
protected:
    // A key as the platform reports it: applied when the next frame starts.
    void key(const char* name, bool down) {
        PendingInput e;
        e.kind = PendingInput::Kind::Key;
        e.text = name;
        e.down = down;
        // Only queued here, so a step must follow before isTapped can change. A key sent down
        // stays held until it is sent again with down false.
        app().input().enqueue(e);
    }
};

TEST_F(ClearLotFlow, LevelOneStartsWithItsHintAndOnlyItsLevelActive) {
    // Has to come before start_level, because it restarts the app and loads a scene of its own.
    // The logger survives the next load through DontDestroyOnLoad.
    enable_analytics();
    start_level(1);
    EXPECT_EQ(lm->currentLevel, 0);
    EXPECT_EQ(lm->levelTextShown, "Level 1");
    EXPECT_TRUE(active("Levels/Level 1/Hint"));
    EXPECT_FALSE(active("Levels/Level 2"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_EQ(app().time().time_scale, 1.0f);
    step_seconds(0.7);
    EXPECT_TRUE(analytics_has("clearlot_level_started1"));
}

TEST_F(ClearLotFlow, AStoredLevelBeyondTheLastPlaysLevelOneAndKeepsTheSaveValid) {
    // One number above the 24 levels, zero, and a negative one.
    for (int stored : {99, 0, -3}) {
        restart_app();
        start_level(stored);
        EXPECT_EQ(lm->currentLevel, 0) << stored;
        EXPECT_TRUE(active("Levels/Level 1")) << stored;
        EXPECT_EQ(lm->levelTextShown, "Level 1") << stored;
        // Restarting and loading again checks the stored save, not only the values in memory: the
        // bad number must have been replaced by 1 there.
        restart_app();
        Vela_SaveLoad::LoadProgress();
        EXPECT_EQ(SaveData::Instance().ClearLotLevel, 1) << stored;
    }
}

TEST_F(ClearLotFlow, TheFrontCarWaitsAtTheGateUntilTheScreenIsHeld) {
    start_level(2);
    // Keeps crashes out of the test, so only the press decides when a car leaves.
    park_traffic_far_away();
    ASSERT_TRUE(front_at_gate());
    LotVehicle* first = front();
    Text* left = obj("Canvas/Hud/CarsLeft")->get_component<Text>();
    EXPECT_EQ(left->text, "3 cars to go");
    step_seconds(1.0);
    EXPECT_EQ(front(), first) << "left without a press";
    // ID is the place in the queue, 0 being next to leave; a released car gets -1.
    EXPECT_EQ(first->ID, 0);
    press();
    step(1);
    EXPECT_TRUE(lm->isTapped);
    EXPECT_EQ(first->ID, -1) << "a press releases a waiting car at once";
    EXPECT_TRUE(first->particles->active_self());
    // Held on: the next cars leave one after another as they reach the gate zone.
    ASSERT_TRUE(step_until([&] { return lm->lotCars.empty(); }, 5.0));
    release();
    step(1);
    EXPECT_FALSE(lm->isTapped);
    EXPECT_EQ(left->text, "Lot cleared!");
    ASSERT_TRUE(step_until([&] { return completed(); }, 3.0));
    // Level 2 pays 2 * 100 coins, and the stored level moves on to 3.
    EXPECT_EQ(SaveData::Instance().Coins, 200);
    EXPECT_EQ(SaveData::Instance().ClearLotLevel, 3);
}

TEST_F(ClearLotFlow, SpaceAndTheMouseHoldTheScreenToo) {
    start_level(2);
    park_traffic_far_away();
    ASSERT_TRUE(front_at_gate());
    key("Space", true);
    step(1);
    EXPECT_TRUE(lm->isTapped);
    // Level 2 has three cars. The hold lasts a single frame here, too short for the next car to
    // reach the gate, so exactly one leaves.
    EXPECT_EQ(static_cast<int>(lm->lotCars.size()), 2);
    key("Space", false);
    step(1);
    EXPECT_FALSE(lm->isTapped);
    // The second car must arrive first, otherwise the mouse press would find nobody to release.
    ASSERT_TRUE(front_at_gate());
    app().input().mouse_button(0, true, {200.0f, 200.0f});
    step(1);
    EXPECT_TRUE(lm->isTapped);
    EXPECT_EQ(static_cast<int>(lm->lotCars.size()), 1);
    app().input().mouse_button(0, false, {200.0f, 200.0f});
    step(1);
    EXPECT_FALSE(lm->isTapped);
}

TEST_F(ClearLotFlow, ASystemPauseWhileHoldingStopsReleasesUntilTheNextPress) {
    start_level(2);
    park_traffic_far_away();
    press();
    step(1);
    ASSERT_TRUE(lm->isTapped);
    // Losing focus ends the hold although the finger never sent its Ended phase. Getting the focus
    // back must not restore the hold, or the car reaching the gate would be sent into traffic
    // unasked.
    app().input().focus(false);
    step(1);
    EXPECT_FALSE(lm->isTapped);
    app().input().focus(true);
    step(1);
    ASSERT_TRUE(front_at_gate());
    LotVehicle* waiting = front();
    step_seconds(1.0);
    EXPECT_EQ(waiting->ID, 0) << "released without a new press";
    // The finger still counts as down from before the pause, so it is lifted first to make the
    // following touch a new press.
    release();
    step(1);
    press();
    step(1);
    EXPECT_EQ(waiting->ID, -1);
}

TEST_F(ClearLotFlow, ATrafficCarTouchingAReleasedCarCrashesOnlyInItsFirstHalfSecond) {
    // One value on each side of the half second. With the frame stepped after the press, the cars
    // meet about 0.62 s and 0.22 s after the release.
    for (double after : {0.6, 0.2}) {
        restart_app();
        start_level(2);
        park_traffic_far_away();
        ASSERT_TRUE(front_at_gate());
        LotVehicle* car = front();
        press();
        step(1);
        // Lifted after one frame so that only this car leaves and the others stay behind the gate.
        release();
        step_seconds(after);
        Vehicle* t = traffic().front();
        // Put right on top of the released car, so contact is certain and only the time since the
        // release decides the outcome.
        t->game_object().set_position(car->game_object().position());
        // Leaves time for the fail panel, which is checked together with the crash flags.
        step_seconds(1.5);
        if (after > 0.5) {
            EXPECT_FALSE(lm->isLevelFailed) << after;
            EXPECT_FALSE(failed());
        } else {
            EXPECT_TRUE(lm->isLevelFailed) << after;
            EXPECT_TRUE(car->isCrashed);
            EXPECT_TRUE(t->isCrashed);
            // The cars are moved kinematically until they crash; then both bodies are handed over
            // to the physics.
            EXPECT_FALSE(car->game_object().get_component<Rigidbody>()->is_kinematic) << "thrown about by the physics";
            EXPECT_FALSE(t->game_object().get_component<Rigidbody>()->is_kinematic);
            EXPECT_NE(app().find("CrashBurst(Clone)"), nullptr) << "no crash effect";
            EXPECT_TRUE(failed());
        }
    }
}

TEST_F(ClearLotFlow, AQueuedCarWaitsWhileAReleasedCarIsInFrontOfItAndThenGoesOn) {
    start_level(2);
    park_traffic_far_away();
    ASSERT_TRUE(front_at_gate());
    LotVehicle* released = front();
    press();
    step(1);
    release();
    // The manager's list no longer holds the released car, so front() below already gives the one
    // behind it.
    ASSERT_EQ(released->ID, -1);
    LotVehicle* next = front();
    ASSERT_NE(next, released);
    // The released car cuts in just ahead of the next one (as it would drive past a queue beside its route).
    GameObject& n = next->game_object();
    released->game_object().set_position(n.position() + n.forward() * 1.5f);
    step(3);
    EXPECT_TRUE(next->brake);
    const glm::vec3 held_at = n.position();
    step(2);
    // Compared exactly: a braking car stands still and does not creep.
    EXPECT_EQ(n.position(), held_at) << "moved while braking";
    // The released car drives on along its route; the queued car follows on to the gate.
    ASSERT_TRUE(step_until([&] { return !next->brake; }, 3.0));
    EXPECT_TRUE(front_at_gate());
    EXPECT_EQ(front(), next);
}

TEST_F(ClearLotFlow, ACrashWithinTwoSecondsOfTheLastCarEndsInTheFailPanelWithoutReward) {
    enable_analytics();
    start_level(1);
    park_traffic_far_away();
    ASSERT_TRUE(front_at_gate());
    press();
    // The held screen lets every car go. From here the completion is pending, and the crash has to
    // come before it takes effect.
    ASSERT_TRUE(step_until([&] { return lm->lotCars.empty(); }, 5.0));
    release();
    // The manager's queue is empty by now, so the car is looked up in the level's own list: the
    // last entry that is still active and has not exited, or the back of the list if there is
    // none.
    LotVehicle* last = level(1)->lotCars.back().get();
    for (const auto& c : level(1)->lotCars)
        if (c->game_object().active_self() && !c->isExited) last = c.get();
    // Two frames are about 0.03 s, well inside both the half second in which a released car can
    // crash and the two seconds before completion.
    step(2);
    traffic().front()->game_object().set_position(last->game_object().position());
    // Longer than the two seconds, so a completion that was not cancelled would have shown its
    // panel and paid by now.
    step_seconds(3.0);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(completed());
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_EQ(SaveData::Instance().ClearLotLevel, 1);
    EXPECT_TRUE(analytics_has("clearlot_level_complete1")) << "logged when the last car left";
    // Both events are logged for the same attempt; the crash does not take back the first.
    EXPECT_TRUE(analytics_has("clearlot_level_failed1"));
}

TEST_F(ClearLotFlow, TheLastLevelStoresLevelOneAndNextReloadsThroughTheLoadingPanel) {
    start_level(24);
    // The bot plays while frames are stepped and needs no further calls, but it must stay in scope
    // until the level has ended.
    bot::LotBot player(app());
    ASSERT_TRUE(step_until([&] { return completed(); }, 120.0));
    EXPECT_EQ(SaveData::Instance().ClearLotLevel, 1);
    // 24 * 100 coins; after the last level the stored number wraps to 1 instead of becoming 25.
    EXPECT_EQ(SaveData::Instance().Coins, 2400);
    // A crash after the level was paid changes nothing.
    lm->LevelFail();
    step(2);
    EXPECT_FALSE(failed());
    ASSERT_TRUE(click("Canvas/LevelComplete/Card/Next"));
    step(1);
    EXPECT_TRUE(active("Canvas/Loading"));
    EXPECT_EQ(lm->fillShown, 0.0f);
    step_seconds(1.5);
    // The count is still 1, from start_level: about 1.5 s have passed since the click.
    EXPECT_EQ(app().scenes().loads_completed(), 1) << "waits 2 s before loading";
    ASSERT_TRUE(step_until([&] { return app().scenes().loads_completed() == 2; }, 3.0));
    step(2);
    // The reload brings a new manager, so the pointer kept by start_level must be fetched again
    // before use.
    lm = LotManager::instance();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->currentLevel, 0);
}

TEST_F(ClearLotFlow, TheCompletePanelsBonusPaysTheLevelOnceAndCountsUp) {
    start_level(4);
    bot::LotBot player(app());
    ASSERT_TRUE(step_until([&] { return completed(); }, 60.0));
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    lm->RrewardedInterCompleted();
    // The bonus adds the level's 400 a second time but leaves levelReward as it was, so the total
    // goes from 400 to 800.
    EXPECT_EQ(lm->levelReward, 400);
    EXPECT_EQ(SaveData::Instance().Coins, 800);
    Text* shown = obj("Canvas/LevelComplete/Card/CoinsReward")->get_component<Text>();
    // The label must be seen at the old total before it is seen at the new one; a label that
    // jumped straight to 800 would fail here.
    EXPECT_TRUE(step_until([&] { return shown->text == "400"; }, 0.5)) << shown->text;
    EXPECT_TRUE(step_until([&] { return shown->text == "800"; }, 6.0)) << shown->text;
    lm->RrewardedInterCompleted();
    EXPECT_EQ(SaveData::Instance().Coins, 800) << "paid twice";
    // Reads the coins back in a new run, which shows that the bonus was saved and not just added
    // in memory.
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 800);
}

TEST_F(ClearLotFlow, PauseStopsTheLotAndResumeGoesOn) {
    start_level(3);
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    step(1);
    EXPECT_EQ(app().time().time_scale, 0.0f);
    EXPECT_TRUE(active("Canvas/PausePanel"));
    const glm::vec3 at = traffic().front()->game_object().position();
    // Frames go on during this second, but with a time scale of 0 no car may move, hence the exact
    // comparison.
    step_seconds(1.0);
    EXPECT_EQ(traffic().front()->game_object().position(), at);
    ASSERT_TRUE(click("Canvas/PausePanel/Card/Resume"));
    step(2);
    EXPECT_EQ(app().time().time_scale, 1.0f);
    EXPECT_FALSE(active("Canvas/PausePanel"));
    EXPECT_NE(traffic().front()->game_object().position(), at);
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    step(1);
    ASSERT_TRUE(click("Canvas/PausePanel/Card/Menu"));
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "MainMenu"; }, 4.0));
    // Leaving through the pause menu must put the time scale back, or the hub would start frozen.
    EXPECT_EQ(app().time().time_scale, 1.0f);
}

TEST_F(ClearLotFlow, ARowNumberedFromTheMiddleEmptiesMiddleLeftRight) {
    start_level(3);  // three cars in a row
    ClearLotLevel* l = level(3);
    ASSERT_EQ(l->lotCars.size(), 3u);
    // The stored numbers are what SetIDs gives the row in its list order.
    std::vector<int> stored;
    for (const auto& c : l->lotCars) stored.push_back(c->ID);
    lm->lotCars = l->lotCars;
    // Overwrites the numbers with one no car can be given, so an entry that SetIDs skips shows up
    // in the comparison.
    for (const auto& c : lm->lotCars) c->ID = 99;
    lm->SetIDs();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(l->lotCars[i]->ID, stored[i]) << i;
    // In list order left, middle, right: the middle car has 0 and leaves first, then the left with
    // 1, then the right with 2.
    EXPECT_EQ(stored, (std::vector<int>{1, 0, 2}));
    // Both outer cars follow the middle one, not each other.
    EXPECT_EQ(l->lotCars[0]->target.get(), &l->lotCars[1]->game_object());
    EXPECT_EQ(l->lotCars[2]->target.get(), &l->lotCars[1]->game_object());
    // Played: the middle car leaves first, then the left one, then the right one.
    restart_app();
    start_level(3);
    std::vector<LotVehicle*> order;
    bot::LotBot player(app());
    // The condition also records: on every check it adds cars whose ID has become -1. A released
    // car keeps that ID, so the search in `order` stops it from being added again.
    ASSERT_TRUE(step_until([&] {
        for (const auto& c : level(3)->lotCars)
            if (c->ID == -1 && std::find(order.begin(), order.end(), c.get()) == order.end()) order.push_back(c.get());
        return completed();
    }, 30.0));
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], level(3)->lotCars[1].get());
    EXPECT_EQ(order[1], level(3)->lotCars[0].get());
    EXPECT_EQ(order[2], level(3)->lotCars[2].get());
}

TEST_F(ClearLotFlow, AnOpenRoadsTrafficJumpsBackToItsStart) {
    start_level(1);
    // The jump applies to open roads only, so the level must really have one.
    ASSERT_FALSE(lm->loopInTrack);
    Vehicle* t = traffic().front();
    const glm::vec3 first = lm->vehicleWaypoints.front()->position();
    const glm::vec3 last = lm->vehicleWaypoints.back()->position();
    t->game_object().set_position(last + glm::vec3(-0.5f, 0, 0));
    // Aims the car at the last waypoint, half a unit away, so it arrives within a few frames.
    t->current = static_cast<int>(lm->vehicleWaypoints.size()) - 1;
    ASSERT_TRUE(step_until([&] { return t->current == 0; }, 2.0));
    // An index of 0 alone could also mean the car is driving back to the start. Being near the
    // first point shows that it was moved there; the half unit allows for driving on since.
    EXPECT_LT(glm::length(t->game_object().position() - first), 0.5f);
}

TEST_F(ClearLotFlow, ALevelWithoutGateOrRouteFailsTheLoadNamingLevelAndField) {
    // Has a route but no gate, while the second document has a gate but no route. With one fault
    // each, the field named in the error can only be the one left out.
    const char* doc = R"({"objects": [{"name": "Levels", "children": [{"name": "Level 7", "components": [
        {"type": "ClearLotLevel", "exitPath": [], "lotVehicleWaypoints": ["Levels/Level 7"]}]}]}]})";
    EXPECT_FALSE(load_scene_json(doc, "Broken"));
    const std::string err = app().scenes().last_error();
    EXPECT_NE(err.find("Levels/Level 7"), std::string::npos) << err;
    EXPECT_NE(err.find("ClearLotLevel.exitPath"), std::string::npos) << err;
    const char* no_route = R"({"objects": [{"name": "Level 2", "children": [{"name": "Gate"}], "components": [
        {"type": "ClearLotLevel", "exitPath": ["Level 2/Gate"]}]}]})";
    EXPECT_FALSE(load_scene_json(no_route, "Broken"));
    // The error gives the object's path in the scene, here a root object, followed by component
    // and field.
    EXPECT_NE(app().scenes().last_error().find("Level 2: ClearLotLevel.lotVehicleWaypoints"), std::string::npos)
        << app().scenes().last_error();
}

}  // namespace
}  // namespace sy::test
