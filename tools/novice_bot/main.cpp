// Plays driving levels headless with the novice bot (or the expert autopilot) and prints one JSON line per
// run: {"mode": "megaramp", "level": 1, "seed": 3, "won": true, "outcome": "won", "seconds": 21.4, "piece": 6}.
// tools/difficulty_curve.py runs it over every level and many seeds and draws the curve.
//   novice_bot [--content DIR] [--mode NAME]... [--level N]... [--seeds N] [--first-seed K] [--expert]
// Modes: megaramp, gt_stunts, challege, hard (all four when none is named); levels 1..15 when none is named.
// Seeds K..K+N-1 (default 1..5); --expert plays each level once with the autopilot instead. --race adds to
// each race's line how it went (tools/race_bench.py): "overtakes" (passes among all cars) and "finish" (every
// racer's name and time from "GO!", null for one that had not crossed the line 30 s after the player), with
// "player" the bot's index in it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/novice_bot/level_run.hpp"

int main(int argc, char** argv) {
    using namespace sy;
    std::string content;
    std::vector<const bot::DrivingMode*> modes;
    std::vector<int> levels;
    int seeds = 5, first = 1;
    bool expert = false, race = false;
    auto usage = [] {
        std::fprintf(stderr, "usage: novice_bot [--content DIR] [--mode megaramp|gt_stunts|challege|hard]... [--level N]... "
                             "[--seeds N] [--first-seed K] [--expert] [--race]\n");
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--content" && more) content = argv[++i];
        else if (a == "--mode" && more) {
            const bot::DrivingMode* m = bot::driving_mode(argv[++i]);
            if (!m) return usage();
            modes.push_back(m);
        } else if (a == "--level" && more) {
            const int n = std::atoi(argv[++i]);
            if (n < 1 || n > 15) return usage();
            levels.push_back(n);
        } else if (a == "--seeds" && more) seeds = std::atoi(argv[++i]);
        else if (a == "--first-seed" && more) first = std::atoi(argv[++i]);
        else if (a == "--expert") expert = true;
        else if (a == "--race") race = true;
        else return usage();
    }
    if (seeds < 1 || first < 1) return usage();
    if (modes.empty())
        for (const bot::DrivingMode& m : bot::kDrivingModes) modes.push_back(&m);
    if (levels.empty())
        for (int n = 1; n <= 15; ++n) levels.push_back(n);
    for (const bot::DrivingMode* m : modes)
        for (int level : levels)
            for (int k = 0; k < (expert ? 1 : seeds); ++k) {
                const int seed = expert ? 0 : first + k;
                bot::RaceStats stats;
                const bool watched = race && m->mode == GameMode::Hard;
                const bot::LevelRun r = bot::play_level_fresh(*m, level, seed, content, watched ? &stats : nullptr);
                std::string extra;
                if (watched) {
                    extra = ", \"overtakes\": " + std::to_string(stats.overtakes) + ", \"amongOpponents\": " + std::to_string(stats.among_opponents) + ", \"player\": " + std::to_string(stats.player) + ", \"finish\": [";
                    for (size_t i = 0; i < stats.names.size(); ++i) {
                        char time[32];
                        if (stats.finish[i] >= 0.0) std::snprintf(time, sizeof time, "%.2f", stats.finish[i]);
                        else std::snprintf(time, sizeof time, "null");
                        extra += std::string(i ? ", " : "") + "[\"" + stats.names[i] + "\", " + time + "]";
                    }
                    extra += "]";
                }
                std::printf("{\"mode\": \"%s\", \"level\": %d, \"seed\": %d, \"driver\": \"%s\", \"won\": %s, \"outcome\": \"%s\", "
                            "\"seconds\": %.2f, \"piece\": %d%s}\n",
                            m->name, level, seed, expert ? "expert" : "novice", r.won ? "true" : "false", r.outcome.c_str(), r.seconds, r.piece,
                            extra.c_str());
                std::fflush(stdout);
            }
    return 0;
}
