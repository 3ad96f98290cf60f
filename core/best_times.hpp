#pragma once
// The player's best time on every track, kept in "BestTimes.json" in the persistent data folder beside the
// save (never inside it, so a save from before best times loads as it always did). A track is a mode and a
// level ("TIME_TRIAL/3", "GT_STUNTS/5"): a time trial and a career run on the same track are kept apart.
//
// The file is written whole like the save (temporary file, fsync, rename) and tried again once a second
// while the disk refuses it. A file the game cannot use (cut off, not a best-times file, written by a newer
// version, a value out of range) is refused with one warning that names it and the fault; the game then
// starts from no best times and, at the first new best, keeps the refused file as "BestTimes.json.refused"
// before writing its own.
//
//   {"format": "BestTimes", "version": 1, "times": {"TIME_TRIAL/3": 41.26, "Hard/2": 63.5}}
#include <map>
#include <optional>
#include <string>

#include "core/game_enums.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class BestTimes {
public:
    static constexpr int kVersion = 1;
    // Times outside this range are not runs anyone drove, and are refused in the file.
    static constexpr float kShortest = 0.01f;
    static constexpr float kLongest = 86400.0f;

    struct Result {
        bool newBest = false;
        std::optional<float> previous;  // the best before this run, when there was one
    };

    static std::string TrackKey(GameMode mode, int level);
    static std::string GetPath();
    // The best time of a track, read from the file at first use.
    static std::optional<float> Best(GameMode mode, int level);
    // Records a finished run; a new best is written to the file at once.
    static Result Record(GameMode mode, int level, float seconds);
    // Drops what was read, so the next use reads the file again (a test or a new data folder).
    static void Forget();

    // The result card's line: "New best!" or how far the run was from the best ("+1.24 s behind your best 00:41.26").
    static std::string CardText(const Result& r, float seconds);
    // A time as the HUD clock shows it ("01:07.25").
    static std::string ClockText(float seconds);

    // The level grid's medal of a best time against the level's par (its gold time): gold within par, silver
    // within 15 % over it, bronze within 35 %; none beyond, or when the level has no par (0).
    enum class Medal { None, Gold, Silver, Bronze };
    static Medal MedalFor(float best, float par);
    static Color MedalColor(Medal m);

    // Reads the text of a best-times file; false with one line naming the file and the fault in `error`.
    static bool ReadText(const std::string& text, const std::string& label, std::map<std::string, float>& out,
                         std::string& error);
    static std::string WriteText(const std::map<std::string, float>& times);
};

}  // namespace sy
