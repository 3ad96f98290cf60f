#pragma once
// The player binary's engine flags and its frame loop.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/app.hpp"

namespace sy {

struct Screenshot {
    double t = 0.0;
    std::string file;
};

struct RunOptions {
    AppOptions app;
    std::string start_scene = "Consent";
    std::optional<double> seconds;
    std::string input_file;
    std::string replay_file;    // --replay FILE: plays a recorded run (headless: then quits)
    std::vector<Screenshot> screenshots;
    bool fixed_step = false;    // --fixed-step: in a window too, every frame lasts 1/60 s and none waits for the clock
    bool seed_given = false;    // --seed N named the seed; otherwise it came from the clock
    bool show_help = false;     // --help: print the flags and stop
    bool show_version = false;  // --version: print the version and stop
    std::string track_code;     // --track CODE: a shared track to play at start (platform/scene/launch_track.hpp)
};

// Parses the engine flags. On a wrong flag returns false with the reason in `error`.
bool parse_flags(int argc, char** argv, RunOptions& out, std::string& error);
std::string usage_text();
// --help: the usage line and what each flag does.
std::string help_text();
std::string version_text();

// What the windowed build adds to a run (window, renderer, audio device, event pump); null when headless.
struct Presentation {
    virtual ~Presentation() = default;
    // Opens the window; false with one line in `error` on failure.
    virtual bool open(App& app, std::string& error) = 0;
    // Reads platform events into the App's input; false when the player closed the window.
    virtual bool pump(App& app) = 0;
    // Shows the frame just rendered; writes a screenshot when asked.
    virtual void present(App& app, const std::string& screenshot_file) = 0;
};

// Set by the game: reads the replay file `file` and readies its level (quitting when it is over with
// `quit_at_end`); gives the scene to start, or false with one line naming the file and the fault in `error`.
using ReplayStarter = std::function<bool(App& app, const std::string& file, bool quit_at_end, std::string& scene, std::string& error)>;
ReplayStarter& replay_starter();

// Set by the presentation module when it is linked in.
using PresentationFactory = std::function<std::unique_ptr<Presentation>()>;
PresentationFactory& presentation_factory();

class TimelinePlayer;

// One run of the game, a frame at a time: the desktop loop below calls `frame` and `pace` until the run
// ends; a browser calls `frame` from its animation frames instead, and never sleeps.
class RunLoop {
public:
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Opens the window and loads the first scene: 0 when the run can begin, else the exit code `run` gives.
    int start(const RunOptions& options, const std::function<void(TypeRegistry&)>& register_types);
    // Reads input, steps, draws and shows one frame; false once the run is over (quit, --seconds, the
    // window closed).
    bool frame();
    // Sleeps out the rest of the frame where the display does not pace the swaps.
    void pace();
    // Ends the run (the App's shutdown: saves and services).
    void finish();
    // After `frame` said the run is over: 0, or 1 when the window could not open.
    int exit_code() const { return exit_code_; }
    App& app() { return *app_; }

private:
    using clock = std::chrono::steady_clock;
    bool open_window();
    void lap(const char* what);  // one step of the start-up split

    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<App> app_;
    std::unique_ptr<TimelinePlayer> player_;
    std::vector<Screenshot> shots_;
    std::optional<double> seconds_;
    clock::time_point started_;
    clock::time_point mark_;
    std::string split_;
    clock::time_point last_;
    clock::time_point deadline_;
    bool window_open_ = false;
    bool first_frame_ = true;
    bool skip_pace_ = false;
    int exit_code_ = 0;
};

// Runs the game: 0 on a normal end, 1 when there is no content folder, the first scene cannot be loaded
// or the window cannot open.
// `register_types` lists the behaviours of the build.
int run(const RunOptions& options, const std::function<void(TypeRegistry&)>& register_types);

}  // namespace sy
