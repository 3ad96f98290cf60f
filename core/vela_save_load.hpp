#pragma once
// Writes the shared save record to "SavedGame.json" in the persistent data folder and reads it back,
// guarded by a SHA-256 hash of the record's hash copy stored inside the file.
#include <string>

#include "core/save_data.hpp"

namespace sy {

class Vela_SaveLoad {
public:
    static void SaveProgress();
    static void LoadProgress();
    static void DeleteProgress();
    static SaveData SaveObjectCreator();
    static std::string SaveObjectJSON();
    static std::string HashGenerator(const std::string& saveContent);
    static std::string GetSavePath();

    // Whether a save waits for the data to reach the disk (on by default; benchmarks turn it off).
    static void set_sync_writes(bool on);
};

}  // namespace sy
