#pragma once
// Writes the shared save record to "SavedGame.json" in the persistent data folder and reads it back,
// guarded by a SHA-256 hash of the record's hash copy stored inside the file. The hash copy is the whole
// record but the hash; a save written when it held fifteen fields only still loads, and is written back
// in the whole form.
#include <string>

#include "core/save_data.hpp"

namespace sy {

class Vela_SaveLoad {
public:
    static void SaveProgress();
    static void LoadProgress();
    static void DeleteProgress();
    static SaveData SaveObjectCreator();
    // The hash copy of saves written before the hash covered every field: the fifteen fields it held.
    static SaveData OldSaveObjectCreator();
    static std::string SaveObjectJSON();
    static std::string HashGenerator(const std::string& saveContent);
    static std::string GetSavePath();

    // Whether a save waits for the data to reach the disk (on by default; benchmarks turn it off).
    static void set_sync_writes(bool on);
};

}  // namespace sy
