#pragma once
// The player's own tracks: one file each in the folder "tracks" of the persistent data folder
// ("tracks/track_3.json"), written whole like the save (temporary file, fsync, rename; tried again once a
// second while the disk refuses it). A file holds the track's name, whether the expert autopilot proved it
// can be finished (and its time, the track's par), the level itself as a level file holds it, and a SHA-256
// of the rest, so a file changed by hand no longer counts as proven:
//
//   {"format": "StuntyardTrack", "version": 1, "id": 3, "name": "Loop de loop", "finishable": true,
//    "par": 24.5, "level": {"name": "Loop de loop", "spawn": {...}, "pieces": [...]}, "hash": "9f2c..."}
//
// A file that cannot be read (cut off, not a track file, its track breaks a rule of the builder, its hash
// does not match) is set aside as "track_3.json.broken" with one warning naming it and the fault; the other
// tracks load as before. A file of a newer version is left where it is, with a warning.
#include <string>
#include <vector>

namespace sy {

class App;

struct PlayerTrack {
    int id = 0;  // 0: not saved yet
    std::string name;
    std::string level;  // the level's JSON text
    bool finishable = false;
    float par = 0.0f;  // the expert's time when finishable
};

class PlayerTracks {
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxTracks = 500;

    explicit PlayerTracks(App& app) : app_(app) {}

    std::string Folder() const;
    std::string PathOf(int id) const;
    // Every readable track, by id.
    std::vector<PlayerTrack> LoadAll();
    // Writes the track's file; a new track (id 0) gets the next free id first. False when the disk refused it
    // (a warning says why, and the game writes it again when it can).
    bool Save(PlayerTrack& track);
    bool Delete(int id);

    static std::string WriteText(const PlayerTrack& track);
    // False with one line naming the file and the fault in `error`; `newer` when the file is a newer version's.
    static bool ReadText(const std::string& text, const std::string& label, PlayerTrack& out, std::string& error, bool* newer = nullptr);

private:
    bool write(const PlayerTrack& track);
    App& app_;
};

}  // namespace sy
