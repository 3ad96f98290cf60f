// Plays every Clear Lot level headless with the traffic-watching bot and prints one JSON line per level:
// {"level": n, "won": true, "seconds": 31.2, "closest": 0.8}. The level generator runs it with
// --cautious to keep only levels that leave room to spare.
// With --hold it holds the screen the whole time instead (a level with traffic should be lost), from S
// seconds after the start with --hold-after S. With --tap-every S it taps blind, a press of three frames
// every S seconds whatever the traffic does.
//   clearlot_bot [--content DIR] [--cautious | --hold | --hold-after S | --tap-every S] [--level N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"
#include "tools/clearlot_bot/lot_bot.hpp"

int main(int argc, char** argv) {
    using namespace sy;
    std::string content;
    bool cautious = false;
    bool hold = false;  // hold the screen the whole time instead of watching the traffic
    double hold_after = 0.0;  // from this many seconds after the start
    double tap_every = 0.0;   // a blind tap this often instead (0: no tapping)
    int only = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--cautious") cautious = true;
        else if (a == "--level" && i + 1 < argc) only = std::atoi(argv[++i]);
        else if (a == "--hold") hold = true;
        else if (a == "--tap-every" && i + 1 < argc) tap_every = std::atof(argv[++i]);
        else if (a == "--hold-after" && i + 1 < argc) {
            hold = true;
            hold_after = std::atof(argv[++i]);
        }
        else {
            std::fprintf(stderr, "usage: clearlot_bot [--content DIR] [--cautious | --hold | --hold-after S | --tap-every S] [--level N]\n");
            return 2;
        }
    }
    const auto data = std::filesystem::temp_directory_path() / ("clearlot-bot-" + std::to_string(::getpid()));
    int count = 0;
    for (int n = only ? only : 1;; ++n) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        AppOptions o;
        o.headless = true;
        o.data_dir = data.string();
        o.content_dir = content;
        o.log_to_stderr = false;
        App app(o);
        register_all_types(app.types());
        SaveData::Instance().ClearLotLevel = n;
        GameManager::Instance().Initialized = true;
        if (!app.scenes().load_now("ClearLot")) {
            std::fprintf(stderr, "%s\n", app.scenes().last_error().c_str());
            return 1;
        }
        app.step_frame();
        LotManager* m = LotManager::instance();
        if (!m) return 1;
        count = static_cast<int>(m->levels.size());
        if (n > count) break;
        bot::LotBotOptions opts;
        if (cautious) {
            opts.clearance = 0.7f;
            opts.exposure = 0.8f;
        }
        bot::LotBot player(app, opts);
        if (hold || tap_every > 0.0) app.frame_start_hooks().clear();
        double t = 0.0;
        bool pressed = false;
        int frame = 0, tap_frames = 0;
        const int tap_period = tap_every > 0.0 ? std::max(1, static_cast<int>(std::lround(tap_every * 60.0))) : 0;
        while (t < 240.0 && !m->isCompleted() && !m->failFlag) {
            if (hold && !pressed && t >= hold_after) {
                app.input().touch(0, TouchPhase::Began, opts.finger);
                pressed = true;
            }
            if (tap_period > 0) {
                if (frame % tap_period == 0) {
                    app.input().touch(0, TouchPhase::Began, opts.finger);
                    tap_frames = 3;
                } else if (tap_frames > 0 && --tap_frames == 0) {
                    app.input().touch(0, TouchPhase::Ended, opts.finger);
                }
            }
            app.step_frame();
            t += 1.0 / 60.0;
            ++frame;
        }
        std::printf("{\"level\": %d, \"won\": %s, \"seconds\": %.2f, \"closest\": %.2f, \"presses\": %d}\n", n,
                    m->isCompleted() ? "true" : "false", t, player.closest() > 1e8f ? 99.0 : player.closest(), player.presses());
        std::fflush(stdout);
        if (only) break;
    }
    std::filesystem::remove_all(data);
    return 0;
}
