#include "platform/runner.hpp"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/input/gamepads.hpp"
#include "platform/input/timeline.hpp"
#include "platform/scene/content_dir.hpp"
#include "platform/scene/launch_track.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

ReplayStarter& replay_starter() {
    static ReplayStarter starter;
    return starter;
}

// Being a function-local static, the factory is constructed on the first call, so another module
// can assign it through this reference even during static initialisation. While it is empty, run()
// falls back to headless.
PresentationFactory& presentation_factory() {
    static PresentationFactory factory;  // set once by the presentation module at start-up
    return factory;
}

std::string usage_text() {
    return "usage: stuntyard [--headless] [--data-dir DIR] [--content-dir DIR] [--start-scene NAME] [--seconds S]\n"
           "                 [--input FILE] [--screenshot T:FILE]... [--log FILE] [--device-memory MB] [--offline]\n"
           "                 [--window WxH] [--clock-offset S] [--fixed-step] [--seed N] [--track CODE] [--replay FILE]\n"
           "                 [--help] [--version]\n";
}

std::string help_text() {
    return usage_text() +
           "\n"
           "  --headless            no window and no audio device; fixed 1/60 s frames, as fast as the machine allows\n"
           "  --data-dir DIR        persistent data folder (default: the per-user preference folder)\n"
           "  --content-dir DIR     the game's content folder (default: share/stuntyard beside the executable's folder)\n"
           "  --start-scene NAME    first scene (default: Consent)\n"
           "  --seconds S           quit after S seconds of real game time\n"
           "  --input FILE          a scripted input timeline (JSON)\n"
           "  --screenshot T:FILE   write a PNG of the frame shown at game time T; may be given several times\n"
           "  --log FILE            also write the debug log to FILE\n"
           "  --device-memory MB    the device memory size the game sees\n"
           "  --offline             no internet reachability\n"
           "  --window WxH          landscape window size (default 1280x720; portrait swaps it)\n"
           "  --clock-offset S      move the device's clock by S seconds\n"
           "  --fixed-step          in a window too: fixed 1/60 s frames, as fast as the machine allows (pictures\n"
           "                        at a game time that do not depend on how busy the machine is)\n"
           "  --seed N              seed of the run's random picks (default: from the clock, so each launch differs;\n"
           "                        the log names it, and the same seed repeats a run)\n"
           "  --track CODE          play the track of a share code (the track builder's SHARE) straight away\n"
           "  --replay FILE         play a recorded run (Replays/last.replay in the data folder); headless, quit at its end\n"
           "  --help                print this and exit\n"
           "  --version             print the version and exit\n";
}

std::string version_text() { return std::string("stuntyard ") + SY_VERSION + "\n"; }

namespace {
// The end pointer must reach the end of the string, so "1.5" passes while "1.5s" and an empty
// string fail. The output is written even on failure.
bool parse_double(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}
// Accepts decimal 0 to 16777216 and leaves the output alone on failure. The range is checked on
// the long before the cast; text too large for a long comes back from strtol as its limit and is
// refused here as well.
bool parse_int(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size() || v < 0 || v > 1 << 24) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

bool parse_flags(int argc, char** argv, RunOptions& out, std::string& error) {
    out.app.headless = false;
    // Each launch makes its own random picks (environments, parking surroundings, ad fills) unless a seed is named.
    out.app.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bool start_scene_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            out.show_help = true;
        } else if (flag == "--version") {
            out.show_version = true;
        } else if (flag == "--headless") {
            out.app.headless = true;
        } else if (flag == "--offline") {
            out.app.offline = true;
        } else if (flag == "--fixed-step") {
            out.fixed_step = true;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            out.app.data_dir = v;
        } else if (flag == "--content-dir") {
            if (!value(v)) return false;
            out.app.content_dir = v;
        } else if (flag == "--start-scene") {
            if (!value(v)) return false;
            out.start_scene = v;
            start_scene_given = true;
        } else if (flag == "--track") {
            // Only its size is checked here: the track builder reads the code strictly and says what is wrong.
            if (!value(v)) return false;
            if (v.empty() || v.size() > 16384) {
                error = "--track needs a track code (\"SY1....\"), got " + std::to_string(v.size()) + " characters";
                return false;
            }
            out.track_code = v;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!parse_double(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, got \"" + v + "\"";
                return false;
            }
            out.seconds = s;
        } else if (flag == "--replay") {
            if (!value(v)) return false;
            out.replay_file = v;
        } else if (flag == "--input") {
            if (!value(v)) return false;
            out.input_file = v;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            const auto colon = v.find(':');
            double t = 0;
            if (colon == std::string::npos || !parse_double(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size()) {
                error = "--screenshot needs T:FILE, got \"" + v + "\"";
                return false;
            }
            out.screenshots.push_back({t, v.substr(colon + 1)});
        } else if (flag == "--log") {
            if (!value(v)) return false;
            out.app.log_file = v;
        } else if (flag == "--device-memory") {
            int mb = 0;
            if (!value(v)) return false;
            if (!parse_int(v, mb) || mb <= 0) {
                error = "--device-memory needs megabytes, got \"" + v + "\"";
                return false;
            }
            out.app.device_memory_mb = mb;
        } else if (flag == "--clock-offset") {
            double s = 0;
            if (!value(v)) return false;
            if (!parse_double(v, s)) {
                error = "--clock-offset needs a number of seconds, got \"" + v + "\"";
                return false;
            }
            out.app.clock_offset_seconds = s;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || v.front() == '-' || end != v.c_str() + v.size() || errno == ERANGE) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
                return false;
            }
            out.app.seed = seed;
            out.seed_given = true;
        } else if (flag == "--window") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parse_int(v.substr(0, x), w) || !parse_int(v.substr(x + 1), h) || w < 64 || h < 64) {
                error = "--window needs WxH, got \"" + v + "\"";
                return false;
            }
            out.app.window_width = w;
            out.app.window_height = h;
        } else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    // A shared track plays in the track builder's scene, unless another first scene is named.
    if (!out.track_code.empty() && !start_scene_given) out.start_scene = "TrackEditor";
    return true;
}

void RunLoop::lap(const char* what) {
    // Where the start-up's time goes, for the start-up bench: each step's share up to the first frame shown.
    const auto now = clock::now();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%s %.1f ms", split_.empty() ? "" : ", ", what,
                  std::chrono::duration<double, std::milli>(now - mark_).count());
    split_ += buf;
    mark_ = now;
}

bool RunLoop::open_window() {
    App& app = *app_;
    std::string err;
    if (!presentation_->open(app, err)) {
        std::fprintf(stderr, "stuntyard: %s\n", err.c_str());
        return false;
    }
    lap("window");
    // A pad plugged in before or during the run plays; a headless run opens pads only for its timeline.
    app.system<Gamepads>();
    lap("pads");
    return true;
}

RunLoop::RunLoop() = default;

int RunLoop::start(const RunOptions& options, const std::function<void(TypeRegistry&)>& register_types) {
    started_ = mark_ = clock::now();
    std::vector<InputEvent> timeline;
    if (!options.input_file.empty()) {
        std::string err;
        if (!load_timeline_file(options.input_file, timeline, err)) {
            std::fprintf(stderr, "stuntyard: bad input timeline: %s\n", err.c_str());
            return 2;
        }
    }
    RunOptions opts = options;
    if (opts.app.content_dir.empty()) {
        std::string looked;
        opts.app.content_dir = find_content_dir(&looked);
        if (opts.app.content_dir.empty()) {
            std::fprintf(stderr, "stuntyard: no content folder found (looked in %s); name one with --content-dir\n", looked.c_str());
            return 1;
        }
    } else if (!is_content_dir(opts.app.content_dir)) {
        std::fprintf(stderr, "stuntyard: no content folder at %s (it has no scenes/ folder)\n", opts.app.content_dir.c_str());
        return 1;
    }
    if (!opts.app.headless) {
        if (presentation_factory()) presentation_ = presentation_factory()();
        if (!presentation_) opts.app.headless = true;  // a build without a window still plays
    }
    app_ = std::make_unique<App>(opts.app);
    App& app = *app_;
    lap("engine");
    // A seed taken from the clock is named, so a run that went wrong can be repeated.
    if (!opts.seed_given) app.log().log("Random seed " + std::to_string(opts.app.seed) + " (start with --seed to repeat this run)");
    if (opts.fixed_step) app.time().deterministic = true;
    app.state<LaunchTrack>().code = opts.track_code;
    register_types(app.types());
    // A run on the clock opens its window after the first scene has loaded and run its first frame, so
    // the scene's real-time waits (the hub's pause before its first windows) run while the window and the
    // GL driver start instead of after them. A fixed-step run counts game time by frames: it opens the
    // window first, so each of its frames is drawn.
    window_open_ = !presentation_ || opts.fixed_step;
    if (presentation_ && window_open_ && !open_window()) return 1;
    player_ = std::make_unique<TimelinePlayer>(app, std::move(timeline));
    app.frame_start_hooks().push_back([player = player_.get()] { player->feed(); });

    if (!opts.replay_file.empty()) {
        // A file that is not a replay this build can play ends the run before any scene (or the save) is touched.
        std::string scene, err;
        if (!replay_starter()) err = opts.replay_file + ": this build plays no replays";
        else if (replay_starter()(app, opts.replay_file, opts.app.headless, scene, err)) opts.start_scene = scene;
        if (!err.empty()) {
            std::fprintf(stderr, "stuntyard: replay refused: %s\n", err.c_str());
            return 1;
        }
    }
    if (!app.scenes().exists(opts.start_scene)) {
        std::fprintf(stderr, "stuntyard: no scene named \"%s\" (%s)\n", opts.start_scene.c_str(),
                     app.scenes().scene_path(opts.start_scene).c_str());
        return 1;
    }
    if (!app.scenes().load_now(opts.start_scene)) {
        std::fprintf(stderr, "stuntyard: %s\n", app.scenes().last_error().c_str());
        return 1;
    }
    lap("scene");
    shots_ = opts.screenshots;
    seconds_ = opts.seconds;
    if (!presentation_ && !shots_.empty()) {
        app.log().warning("Screenshots need a window; a headless run writes none");
        shots_.clear();
    }
    last_ = deadline_ = clock::now();
    return 0;
}

bool RunLoop::frame() {
    App& app = *app_;
    if (app.quit_requested()) return false;
    if (seconds_ && app.time().unscaled_time + 1e-9 >= *seconds_) return false;
    if (presentation_ && window_open_ && !presentation_->pump(app)) return false;
    double dt = 1.0 / 60.0;
    if (!app.time().deterministic) {
        const auto now = clock::now();
        dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        if (dt <= 0.0) dt = 1e-4;
    }
    app.step(dt);
    if (!window_open_) {
        lap("first update");
        if (!open_window()) {
            exit_code_ = 1;
            return false;
        }
        window_open_ = true;
        skip_pace_ = true;  // nothing was drawn yet: the next frame is the first on the screen
        return !app.quit_requested();
    }
    if (first_frame_) lap("first frame");
    // Every screenshot whose time has come shows this frame; a long frame may pass several at once.
    std::vector<std::string> due;
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (app.time().unscaled_time + 1e-9 >= it->t) {
            due.push_back(it->file);
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
    if (presentation_) {
        presentation_->present(app, due.empty() ? std::string() : due.front());
        for (size_t i = 1; i < due.size(); ++i) {
            std::error_code ec;
            std::filesystem::copy_file(due.front(), due[i], std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) app.log().warning("Could not write the screenshot " + due[i] + ": " + ec.message());
            else app.log().log("Screenshot written to " + due[i]);
        }
    }
    if (first_frame_ && presentation_) {
        lap("shown");
        // The bench subtracts its own clock reading at launch from "main at" (the same monotonic clock)
        // to see the time spent before main: loading the program and its libraries.
        char at[64];
        std::snprintf(at, sizeof at, "Start-up split: main at %.6f s; ",
                      std::chrono::duration<double>(started_.time_since_epoch()).count());
        app.log().log(at + split_);
    }
    first_frame_ = false;
    return !app.quit_requested();
}

void RunLoop::pace() {
    // Frame pacing where the swap does not wait for the display (Xvfb, a driver with vsync off): sleep
    // out the rest of the frame. The limit lies a little above the target rate, so a display that
    // paces the swaps at that rate already is never held back by it; -1 (the platform default) is 60.
    if (skip_pace_) {
        skip_pace_ = false;
        return;
    }
    if (app_->time().deterministic) return;
    const int target_fps = app_->time().target_frame_rate;
    const double fps = (target_fps > 0 ? target_fps : 60) * 1.02;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    deadline_ += period;
    const auto now = clock::now();
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    else if (now - deadline_ > period) deadline_ = now;  // far behind: start counting again from here
}

void RunLoop::finish() {
    if (app_) app_->shutdown();
}

RunLoop::~RunLoop() {
    // The App (and with it the renderer's GL objects) goes before the window it draws in.
    player_.reset();
    app_.reset();
    presentation_.reset();
}

int run(const RunOptions& options, const std::function<void(TypeRegistry&)>& register_types) {
    RunLoop loop;
    if (const int code = loop.start(options, register_types)) return code;
    while (loop.frame()) loop.pace();
    if (loop.exit_code() != 0) return loop.exit_code();
    loop.finish();
    return 0;
}

}  // namespace sy
