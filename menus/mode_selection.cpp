/*
 * Holds the lock state of each mode tile in `_gameModes` and mirrors it to the save record and the
 * screen. Enabling the panel merges the saved state into the entries, then the lock check
 * evaluates the rules, writes the entries back and redraws the tiles; a consumed video goes
 * through the same check. The entries are the working copy and each check replaces the saved list,
 * so the load has to come before the first check. The hint methods only read the entries.
 */
#include "menus/mode_selection.hpp"

#include "core/helper.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {

// Gives the first rule of that type in list order, or null. The texts and the saved video count
// rest on this one rule. The pointer aims into the entry's own vector, so it must not be kept
// across a change to that vector.
const ModeUnlockMechanism* first_rule(const GameModeEntry& e, ModeUnlockType type) {
    for (const auto& m : e.unlockMechanisms)
        if (m.unlockType == type) return &m;
    return nullptr;
}

// Depth-first search: the object itself, then each child's whole subtree in order. A caption is
// therefore found however deep it is nested, and the first branch that holds a text wins.
Text* first_text_below(GameObject& g) {
    if (Text* t = g.get_component<Text>()) return t;
    for (const auto& c : g.children())
        if (Text* t = first_text_below(*c)) return t;
    return nullptr;
}

}  // namespace

void ModeUnlockMechanism::describe(Describer<ModeUnlockMechanism, ModeUnlockMechanism>& d) {
    d.field("unlockType", &ModeUnlockMechanism::unlockType)
        .field("levelPassedType", &ModeUnlockMechanism::levelPassedType)
        .field("value", &ModeUnlockMechanism::value);
}

void GameModeEntry::describe(Describer<GameModeEntry, GameModeEntry>& d) {
    d.field("mode", &GameModeEntry::mode)
        .field("modeBtn", &GameModeEntry::modeBtn)
        .field("rewardedVideoButton", &GameModeEntry::rewardedVideoButton)
        .field("isLocked", &GameModeEntry::isLocked)
        .field("unlockMechanisms", &GameModeEntry::unlockMechanisms);
}

// "HideHint" is also the string ShowHowToUnlock hands to invoke and cancel_invoke, so the two
// spellings have to change together.
void ModeSelection::describe(Describe<ModeSelection>& d) {
    d.field("_gameModes", &ModeSelection::_gameModes)
        .field("messageText", &ModeSelection::messageText)
        .op("ConsumeRewardedVideoForMode", &ModeSelection::ConsumeRewardedVideoForMode)
        .op("ShowHowToUnlock", &ModeSelection::ShowHowToUnlock)
        .op("HideHint", &ModeSelection::HideHint)
        .op("CheckGameModesLockStatus", &ModeSelection::CheckGameModesLockStatus)
        .op("UpdateUi", &ModeSelection::UpdateUi);
}

// Opening the panel brings back the video progress of earlier launches and shows the current locks.
void ModeSelection::on_enable() {
    LocalLoadGameModesData();
    CheckGameModesLockStatus();
}

// Takes one watched video off the mode at this position in `_gameModes`, then lets the lock check
// decide. With 2 videos to watch, the first call leaves 1 and the mode stays locked; the second
// leaves 0 and the check opens it.
void ModeSelection::ConsumeRewardedVideoForMode(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= static_cast<int>(_gameModes.size())) {
        app().log().error("No game mode at index " + std::to_string(modeIndex));
        return;
    }
    GameModeEntry& e = _gameModes[static_cast<size_t>(modeIndex)];
    // An open mode ignores further videos, so its count stops falling once it is unlocked.
    if (!e.isLocked) return;
    for (auto& m : e.unlockMechanisms)
        if (m.unlockType == ModeUnlockType::RewardedVideo) m.value -= 1;
    CheckGameModesLockStatus();
}

std::string ModeSelection::GetDisplayableModeName(GameMode mode) {
    switch (mode) {
        case GameMode::FREE: return "Free Mode";
        case GameMode::MegaRamp: return "Career Mode";
        case GameMode::TIME_TRIAL: return "Time Trial Mode";
        case GameMode::Hard: return "Multiplayer Mode";
        default: return "";
    }
}

std::string ModeSelection::HowToUnlock(int modeIndex) const {
    // An empty string means there is nothing to explain, for a bad index as for an open mode;
    // ShowHowToUnlock relies on that to stay silent.
    if (modeIndex < 0 || modeIndex >= static_cast<int>(_gameModes.size())) return "";
    const GameModeEntry& e = _gameModes[static_cast<size_t>(modeIndex)];
    if (!e.isLocked) return "";
    // The tile's own caption names the mode.
    std::string name = enum_name(e.mode);
    // The enum name stays as the fallback when the button, its "Name" child, the text on it or the
    // caption itself is missing.
    if (Button* btn = e.modeBtn.get())
        if (GameObject* n = Helper::FindChildByName(&btn->game_object(), "Name"))
            if (Text* t = n->get_component<Text>(); t && !t->text.empty()) name = t->text;
    // Holds at most two ways, the level before the videos. A mode with just a video rule of 1 ends
    // up as "To open X: watch 1 video."
    std::vector<std::string> ways;
    if (const ModeUnlockMechanism* level = first_rule(e, ModeUnlockType::LevelPassed))
        ways.push_back("reach level " + std::to_string(level->value) + " of " + GetDisplayableModeName(GameMode::MegaRamp));
    if (const ModeUnlockMechanism* video = first_rule(e, ModeUnlockType::RewardedVideo))
        ways.push_back("watch " + std::to_string(video->value) + (video->value == 1 ? " video" : " videos"));
    if (ways.empty()) return name + " is locked.";
    return "To open " + name + ": " + ways[0] + (ways.size() > 1 ? " or " + ways[1] : "") + ".";
}

void ModeSelection::ShowHowToUnlock(int modeIndex) {
    const std::string hint = HowToUnlock(modeIndex);
    if (hint.empty()) return;
    app().log().log("ModeSelection: " + hint);
    Text* t = messageText.get();
    // Without a toast text the hint has still reached the log above.
    if (!t) return;
    // The text's parent is its plate.
    if (GameObject* plate = t->game_object().parent()) plate->set_active(true);
    Helper::ShowMessage(*t, hint, Color(1.0f, 0.88f, 0.4f, 1.0f), 2.5f);
    // The message fades in over 0.3 s, stays 2.5 s and fades out over 0.3 s.
    cancel_invoke("HideHint");
    // 3.1 is the sum 0.3 + 2.5 + 0.3, so it must follow the duration given to ShowMessage.
    // Cancelling first restarts the countdown: with taps at 0 s and 2 s, the first timer would
    // otherwise hide the plate at 3.1 s, in the middle of the second hint.
    invoke("HideHint", 3.1f);
}

void ModeSelection::HideHint() {
    if (Text* t = messageText.get())
        if (GameObject* plate = t->game_object().parent()) plate->set_active(false);
}

// One satisfied rule is enough, and nothing here sets `isLocked` back to true. An entry without
// rules keeps the state it came with. The result is saved and redrawn on each call, changed or
// not.
void ModeSelection::CheckGameModesLockStatus() {
    const SaveData& r = SaveData::Instance();
    for (auto& e : _gameModes) {
        for (const auto& m : e.unlockMechanisms) {
            if (m.unlockType == ModeUnlockType::RewardedVideo) {
                if (m.value <= 0) e.isLocked = false;
            } else {
                app().log().log(std::to_string(r.megarampModeLevel) + "========================" + std::to_string(m.value) +
                                "=============" + (e.isLocked ? "True" : "False"));
                // The level itself counts: a rule of 3 opens at career level 3, not at 2.
                if (r.megarampModeLevel >= m.value) e.isLocked = false;
            }
        }
    }
    LocalSaveGameModesData();
    UpdateUi();
}

// Writes one record per entry in panel order, because the loader pairs records and entries by
// position before it compares their names.
void ModeSelection::LocalSaveGameModesData() {
    std::vector<ModeSelectionSaveableAttributes> saved;
    saved.reserve(_gameModes.size());
    for (const auto& e : _gameModes) {
        const ModeUnlockMechanism* video = first_rule(e, ModeUnlockType::RewardedVideo);
        // A mode without a video rule stores 0, which the loader never applies, since it copies
        // the count into RewardedVideo rules only.
        saved.push_back({enum_name(e.mode), e.isLocked, video ? video->value : 0});
    }
    SaveData::Instance().gameModes = std::move(saved);
    Vela_SaveLoad::SaveProgress();
}

void ModeSelection::LocalLoadGameModesData() {
    const auto& saved = SaveData::Instance().gameModes;
    // With nothing saved yet, the entries keep their configured locks and counts.
    if (!saved) return;
    // Stops at the shorter list, so modes added behind the saved ones keep their configured
    // values.
    for (size_t i = 0; i < saved->size() && i < _gameModes.size(); ++i) {
        const ModeSelectionSaveableAttributes& s = (*saved)[i];
        GameModeEntry& e = _gameModes[i];
        // A panel whose modes were reordered by an update must not hand one mode's progress to another.
        if (s.modeName != enum_name(e.mode)) continue;
        // Nothing locks a mode again: a saved lock does not close a mode this build opens from the start.
        e.isLocked = e.isLocked && s.isLocked;
        // The saved number is what is left to watch, so it replaces the configured one: 3
        // configured and one watched was saved as 2, and 2 is restored.
        for (auto& m : e.unlockMechanisms)
            if (m.unlockType == ModeUnlockType::RewardedVideo) m.value = s.rewardedVideosToWatch;
    }
}

// Redraws the tiles from the entries alone. The tile's parts are looked up by child name and a
// missing one is skipped; an entry without a button is passed over together with its watch button.
void ModeSelection::UpdateUi() {
    // The rule the explanation describes always counts career progress.
    const std::string career = GetDisplayableModeName(GameMode::MegaRamp);
    for (const auto& e : _gameModes) {
        Button* btn = e.modeBtn.get();
        if (!btn) continue;
        GameObject& root = btn->game_object();
        GameObject* lock = Helper::FindChildByName(&root, "Lock");
        GameObject* desc = Helper::FindChildByName(&root, "Description");
        Text* desc_text = desc ? desc->get_component<Text>() : nullptr;
        GameObject* watch = e.rewardedVideoButton.get();
        if (e.isLocked) {
            btn->set_interactable(false);
            if (lock) lock->set_active(true);
            const ModeUnlockMechanism* level = first_rule(e, ModeUnlockType::LevelPassed);
            if (desc_text)
                desc_text->set_text(level ? "Unlocks after\n level " + std::to_string(level->value) + " of\n" + career : "");
            if (watch) {
                watch->set_active(true);
                const ModeUnlockMechanism* video = first_rule(e, ModeUnlockType::RewardedVideo);
                const int left = video ? video->value : 0;
                if (Text* t = first_text_below(*watch))
                    t->set_text("WATCH <color=red>" + std::to_string(left) + "</color> " + (left == 1 ? "VIDEO" : "VIDEOS") + "\nTO UNLOCK");
            }
        } else {
            // Undoes each thing the locked branch sets, so a tile that opens while the panel is
            // showing changes over completely.
            btn->set_interactable(true);
            if (lock) lock->set_active(false);
            if (desc_text) desc_text->set_text("");
            if (watch) watch->set_active(false);
        }
    }
}

}  // namespace sy
