#include "core/game_manager.hpp"

#include "core/game_controller_base.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

struct LevelCounts {
    int megaRamp = 15;
    int gtStunt = 15;
    int challege = 15;
    int hard = 15;
    int parking = 20;
};

// The public count accessors return references into this record, so a caller can change a total as
// well as read it.
LevelCounts& counts() { return App::current().state<LevelCounts>(); }

// The controller on the object tagged "GameController".
GameControllerBase* tagged_controller() {
    App& app = App::current();
    GameObject* go = app.find_with_tag("GameController");
    // An untagged scene and a tagged object without a controller both end as null with the same
    // warning.
    GameControllerBase* c = go ? go->get_component<GameControllerBase>() : nullptr;
    if (!c) app.log().warning("GameManager: no game controller in the scene");
    return c;
}

}  // namespace

GameManager& GameManager::Instance() { return App::current().state<GameManager>(); }

int& GameManager::totalMegaRamppLevelsCount() { return counts().megaRamp; }
int& GameManager::totalGtStuntLevelsCount() { return counts().gtStunt; }
int& GameManager::totalChallegeLevelsCount() { return counts().challege; }
int& GameManager::totalHardLevelsCount() { return counts().hard; }
int& GameManager::totalParkingLevelsCount() { return counts().parking; }

void GameManager::TaskComplete() {
    if (Objectives > 0) --Objectives;
    App& app = App::current();
    app.log().log("game manager Task Complete called");
    // One outcome per attempt: a finish reached after a fall (or a second finish) changes nothing.
    if (GameStatus) {
        app.log().warning("GameManager: the level has already ended (" + *GameStatus + "); the completion is ignored");
        return;
    }
    if (auto* c = app.find_object_of_type<GameControllerBase>()) c->OnLevelCheck(0);
    else app.log().warning("GameManager: no game controller in the scene");
}

void GameManager::GameLoose(int reasonIndex) {
    if (GameStatus == "Loose") {
        App::current().log().warning("Game loose being called multiple times !");
        return;
    }
    // A fall after the finish loses nothing: the level was won first.
    if (GameStatus == "Complete") {
        App::current().log().warning("GameManager: the level has already been completed; the failure is ignored");
        return;
    }
    GameStatus = "Loose";
    if (auto* c = tagged_controller()) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    if (auto* c = tagged_controller()) c->TimerPaused = true;
}

void GameManager::ResumeTimer() {
    if (auto* c = tagged_controller()) c->TimerPaused = false;
}

}  // namespace sy
