#include "core/vela_save_load.hpp"

#include <openssl/evp.h>

#include <filesystem>
#include <set>

#include "core/save_json.hpp"
#include "platform/device/device.hpp"
#include "platform/device/pending_writes.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

struct SaveLoadSettings {
    bool sync_writes = true;
    std::set<int> warned;  // kinds of write failure reported in this run
};

constexpr const char* kRetryKey = "SavedGame.json";

std::string hash_copy_json() { return to_save_json(Vela_SaveLoad::SaveObjectCreator()); }

// A file we cannot use is kept beside the save under another name, so nothing the player had is lost,
// and the game goes on with a new record. When the bytes could be read they are copied, and the save
// itself is then replaced whole; when they could not, the file is moved aside as it is.
void recover_from_unreadable(App& app, const std::string& path, const std::string* bytes, const std::string& why) {
    const std::string kept = path + ".corrupt";
    bool saved_copy = false;
    if (bytes) {
        saved_copy = write_file_atomic(kept, *bytes, true);
    } else {
        std::error_code ec;
        std::filesystem::rename(path, kept, ec);
        saved_copy = !ec;
    }
    app.log().warning("Save file " + path + " " + why + "; " +
                      (saved_copy ? "kept it as " + kept : "could not keep a copy") + " and started a new game");
    SaveData::Instance() = SaveData{};
    Vela_SaveLoad::SaveProgress();
}

}  // namespace

void Vela_SaveLoad::set_sync_writes(bool on) { App::current().state<SaveLoadSettings>().sync_writes = on; }

std::string Vela_SaveLoad::GetSavePath() {
    return (std::filesystem::path(App::current().device().persistent_data_path()) / "SavedGame.json").string();
}

SaveData Vela_SaveLoad::SaveObjectCreator() {
    // Every saved value but the hash itself, so an edit of any field shows at the next load.
    SaveData copy = SaveData::Instance();
    copy.hashOfSaveData.reset();
    return copy;
}

SaveData Vela_SaveLoad::OldSaveObjectCreator() {
    // Saves written before the hash covered every field hashed these fifteen only; the rest stay at
    // their new-record values, as they were in that copy.
    const SaveData& live = SaveData::Instance();
    SaveData copy;
    copy.playerName = live.playerName;
    copy.playerAvatarIndex = live.playerAvatarIndex;
    copy.RemoveAds = live.RemoveAds;
    copy.megarampModeLevel = live.megarampModeLevel;
    copy.GtStuntsModeLevel = live.GtStuntsModeLevel;
    copy.HardModeLevel = live.HardModeLevel;
    copy.parkingModeLevel = live.parkingModeLevel;
    copy.Coins = live.Coins;
    copy.players = live.players;
    copy.gameModes = live.gameModes;
    copy.environments = live.environments;
    copy.dailyRewardsData = live.dailyRewardsData;
    copy.DrawLineLevel = live.DrawLineLevel;
    copy.ClearLotLevel = live.ClearLotLevel;
    copy.ParkingJamLevel = live.ParkingJamLevel;
    return copy;
}

std::string Vela_SaveLoad::SaveObjectJSON() { return hash_copy_json(); }

std::string Vela_SaveLoad::HashGenerator(const std::string& saveContent) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

namespace {

// One write of the whole record. A failed write leaves the last good file as it was (the writer goes
// through a temporary file and a rename) and is tried again once a second of real time, with whatever
// the record holds by then, until the folder takes it.
bool write_save(App& app) {
    SaveData& record = SaveData::Instance();
    record.hashOfSaveData = Vela_SaveLoad::HashGenerator(hash_copy_json());
    const std::string path = Vela_SaveLoad::GetSavePath();
    auto& settings = app.state<SaveLoadSettings>();
    std::error_code why;
    if (write_file_atomic(path, to_save_json(record), settings.sync_writes, &why)) return true;
    // A folder that takes no files at all is the device's to report, once for every file of it.
    if (!app.device().report_folder_failure(why) && settings.warned.insert(why.value()).second)
        app.log().warning("Could not write the save file " + path + ": " + why.message() +
                          "; the last good save is kept and the game saves again when it can");
    app.system<PendingWrites>().retry(kRetryKey, [&app] { return write_save(app); }, [&app] {
        app.log().log("Save file written again --> " + Vela_SaveLoad::GetSavePath());
    });
    return false;
}

}  // namespace

void Vela_SaveLoad::SaveProgress() {
    App& app = App::current();
    if (write_save(app))
        if (auto* pending = app.find_system<PendingWrites>(); pending && pending->waiting(kRetryKey)) {
            pending->cancel(kRetryKey);
            app.log().log("Save file written again --> " + GetSavePath());
        }
}

void Vela_SaveLoad::LoadProgress() {
    App& app = App::current();
    const std::string path = GetSavePath();
    remove_stale_temp(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A save that cannot even be looked at (a loop of links) is moved aside like any unreadable one;
        // a data folder that cannot be looked into has been reported already, and the game plays on a new record.
        if (ec && holding_folder_usable(path)) {
            recover_from_unreadable(app, path, nullptr, "could not be read (" + ec.message() + ")");
            return;
        }
        app.log().log("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }
    std::string text;
    if (!std::filesystem::is_regular_file(path, ec) || !read_file(path, text)) {
        recover_from_unreadable(app, path, nullptr, "could not be read");
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        recover_from_unreadable(app, path, &text, doc.is_discarded() ? "is not valid JSON" : "does not hold a save record");
        return;
    }
    SaveData& record = SaveData::Instance();
    int refused = 0;
    SaveJsonReader reader([&app, &path, &refused](const std::string& key) {
        ++refused;
        app.log().warning("Save file " + path + ": \"" + key + "\" has a value of the wrong type; keeping the current value");
    });
    reader.read_fields(record, doc);

    const bool whole_form = HashGenerator(hash_copy_json()) == record.hashOfSaveData;
    const bool old_form = !whole_form && HashGenerator(to_save_json(OldSaveObjectCreator())) == record.hashOfSaveData;
    if (!whole_form && !old_form) {
        // Kept as it was, so the player or support can put it back; the game starts again from a new record.
        const std::string kept = path + ".corrupt";
        const bool saved_copy = write_file_atomic(kept, text, true);
        app.log().warning("Save file modification detected, Resetting your progress ! " +
                          (saved_copy ? "The modified save is kept as " + kept : "No copy of the modified save could be kept"));
        record = SaveData{};
        SaveProgress();
    } else if (refused > 0) {
        // The record passed its check without the refused values, so it is what the game plays on; the
        // file is written again from it (the original kept beside it), or it would warn at every start.
        const std::string kept = path + ".corrupt";
        const bool saved_copy = write_file_atomic(kept, text, true);
        app.log().warning("Save file " + path + " held values the game cannot use; " +
                          (saved_copy ? "kept it as " + kept : "could not keep a copy") + " and wrote the save again");
        SaveProgress();
    } else if (old_form) {
        // Written back at once with the hash over every field, so later edits of those fields show too.
        app.log().log("Save file hashed over every field now --> " + path);
        SaveProgress();
    }
    app.log().log("Game Load Successful --> " + path);
}

void Vela_SaveLoad::DeleteProgress() {
    // A save still waiting to be written must not bring the file back.
    if (auto* pending = App::current().find_system<PendingWrites>()) pending->cancel(kRetryKey);
    std::error_code ec;
    std::filesystem::remove(GetSavePath(), ec);
}

}  // namespace sy
