/*
 * Decides which environments are open in the current game mode and records the picked one in the
 * GameManager. Opening the panel first recomputes the locks, since the choice that follows reads
 * them, and then selects through the same method the op exposes. gate_for() pairs the saved
 * progress with an entry's threshold for the mode.
 */
#include "driving/level/environment_selection.hpp"

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void GameplayEnvironment::describe(Describer<GameplayEnvironment, GameplayEnvironment>& d) {
    d.field("environmentType", &GameplayEnvironment::environmentType)
        .field("environmentSelectBtn", &GameplayEnvironment::environmentSelectBtn)
        .field("locked", &GameplayEnvironment::locked)
        .field("unlockAfterMegaRampLevels", &GameplayEnvironment::unlockAfterMegaRampLevels)
        .field("unlockAfterGtStuntsLevels", &GameplayEnvironment::unlockAfterGtStuntsLevels)
        .field("unlockAfterChallengeLevels", &GameplayEnvironment::unlockAfterChallengeLevels)
        .field("unlockAfterHardLevels", &GameplayEnvironment::unlockAfterHardLevels)
        .field("unlockAfterTimeTrialLevels", &GameplayEnvironment::unlockAfterTimeTrialLevels);
}

void EnvironmentSelection::describe(Describe<EnvironmentSelection>& d) {
    d.field("environments", &EnvironmentSelection::environments)
        .op("SelectEnvironment", &EnvironmentSelection::SelectEnvironment)
        .op("RefreshLocks", &EnvironmentSelection::RefreshLocks);
}

namespace {

struct Gate {
    int progress = 0;
    int threshold = 0;
    int shown = 0;  // the level named on a locked button
};

Gate gate_for(const GameplayEnvironment& e, GameMode mode, const SaveData& save) {
    switch (mode) {
    case GameMode::GT_STUNTS: return {save.GtStuntsModeLevel, e.unlockAfterGtStuntsLevels, e.unlockAfterGtStuntsLevels};
    case GameMode::Challege: return {save.ChallengeModeLevel, e.unlockAfterChallengeLevels, e.unlockAfterChallengeLevels};
    case GameMode::Hard: return {save.HardModeLevel, e.unlockAfterHardLevels, e.unlockAfterHardLevels};
    case GameMode::TIME_TRIAL: return {save.megarampModeLevel, e.unlockAfterTimeTrialLevels, e.unlockAfterTimeTrialLevels};
    case GameMode::MegaRamp: return {save.megarampModeLevel, e.unlockAfterMegaRampLevels, e.unlockAfterMegaRampLevels};
    default: return {save.megarampModeLevel, e.unlockAfterMegaRampLevels, 0};  // the info names no level here
    }
}

}  // namespace

void EnvironmentSelection::on_enable() {
    RefreshLocks();
    // The panel opens on the session's environment; one this mode has not opened yet (chosen in another
    // mode) gives way to the first open one, so the next level never plays a locked environment.
    const int current = static_cast<int>(GameManager::Instance().currentSelectedEnvironment);
    // -1 stands for "none found yet", which relies on the open environments having no negative
    // enum values.
    int chosen = -1;
    for (const auto& e : environments)
        if (!e.locked && static_cast<int>(e.environmentType) == current) chosen = current;
    // The first open entry in list order wins, and only if the session's own was not open. With A
    // locked, B and C open and the session on A, the result is B.
    for (const auto& e : environments)
        if (chosen < 0 && !e.locked) chosen = static_cast<int>(e.environmentType);
    // If every entry is locked, the stored environment and the highlights stay as they were.
    if (chosen >= 0) SelectEnvironment(chosen);
}

// The locks are a snapshot of the mode and the saved progress, so this has to run again after
// either changes. It leaves the selection alone.
void EnvironmentSelection::RefreshLocks() {
    const GameMode mode = GameManager::Instance().currentGameMode;
    const SaveData& save = SaveData::Instance();
    for (auto& e : environments) {
        const Gate g = gate_for(e, mode, save);
        // Reaching the threshold is enough: with a threshold of 5, progress 4 is locked and
        // progress 5 is open.
        e.locked = g.progress < g.threshold;
        Button* button = e.environmentSelectBtn.get();
        // The flag is already set here, so an entry without a button still counts when on_enable()
        // looks for an open one.
        if (!button) continue;
        GameObject& go = button->game_object();
        if (GameObject* lock = go.find_child("Lock")) lock->set_active(e.locked);
        button->set_interactable(!e.locked);
        if (GameObject* info = go.find_child("TextInfo"))
            if (auto* t = info->get_component<Text>()) t->set_text(e.locked ? "Unlock after Level " + std::to_string(g.shown) : "");
    }
}

// Takes the numeric value of an EnvironmentEnum, not an index into the list. The locks are not
// consulted here: on_enable() passes open entries only, and RefreshLocks() makes locked buttons
// non-interactable.
void EnvironmentSelection::SelectEnvironment(int env) {
    GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(env);
    for (auto& e : environments) {
        Button* button = e.environmentSelectBtn.get();
        if (!button) continue;
        // Every button is visited, not just the picked one, so that the previous highlight goes
        // out.
        const bool selected = static_cast<int>(e.environmentType) == env;
        if (auto* a = button->game_object().get_component<Animator>()) a->set_enabled(selected);
        if (GameObject* mark = button->game_object().find_child("Selected")) mark->set_active(selected);
    }
}

}  // namespace sy
