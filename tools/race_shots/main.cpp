// Plays one race in a window (under xvfb-run on a machine without a display) and writes pictures of it, to
// see what a player sees: a frame every `--every` seconds of racing ("race_012.5.png"), a frame 0.4 s after
// each pass that the player's car is part of ("pass_NN.png"), and the results table after the finish
// ("results.png"). The bot drives: the novice with `--seed N`, the expert autopilot with `--seed 0`.
// `--environment E` (1 sunny .. 5 desert) races in that environment, as the level grid's panel would set it.
//   xvfb-run -a -s '-screen 0 1280x720x24' build/tools/race_shots --level 4 --seed 3 --out /tmp/race
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/register_all.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "tools/novice_bot/level_run.hpp"

// Each frame steps the game first, then decides whether a picture is due, then hands that
// picture's path to the presentation. Driving is left to a bot component on the scene's Autopilot
// object, while RaceWatch, shared with the headless bot runs, reports the passes. The times go,
// finished and pass_shot act as the loop's state, moving it from waiting for control to racing to
// waiting for the results table. The exit status is 0 only once the results picture has been
// requested.
int main(int argc, char** argv) {
    using namespace sy;
    int level = 1, seed = 0, width = 1280, height = 720, environment = 1;
    double every = 2.0;
    std::string out = "/tmp/race_shots";
    // Every option takes a value, so the arguments are read in pairs.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--level") level = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = std::atoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--every") every = std::atof(argv[i + 1]);
        else if (a == "--environment") environment = std::atoi(argv[i + 1]);
        else if (a == "--window") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: race_shots [--level N] [--seed N] [--out DIR] [--every S] [--window WxH] [--environment 1..5]\n");
            return 2;
        }
    }
    if (level < 1 || level > 15 || every <= 0.0 || environment < 1 || environment > 5) return 2;
    std::filesystem::create_directories(out);
    // The process id keeps runs going on at the same time out of each other's save data.
    const auto data = std::filesystem::temp_directory_path() / ("race-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    AppOptions o;
    o.headless = false;
    o.data_dir = data.string();
    o.log_to_stderr = false;
    o.window_width = width;
    o.window_height = height;
    // The same formula as play_level_fresh: level 4 with seed 3 gives 4003.
    o.seed = static_cast<std::uint64_t>(seed) + 1000u * static_cast<std::uint64_t>(level);
    auto presentation = make_sdl_presentation();
    int status = 0;
    {
        App app(o);
        register_all_types(app.types());
        std::string error;
        if (!presentation->open(app, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        app.system<Renderer>().on_demand_frames = false;
        const bot::DrivingMode& mode = *bot::driving_mode("hard");
        // The same preparation as open_level, done before the scene loads, with the environment
        // added.
        SaveData::Instance().HardModeLevel = level;
        Vela_SaveLoad::SaveProgress();
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = mode.mode;
        gm.CurrentLevel = level;
        gm.currentSelectedEnvironment = static_cast<EnvironmentEnum>(environment);
        if (!app.scenes().load_now("GamePlay")) return 1;
        app.step_frame();
        GameObject* holder = app.find_by_path("Autopilot");
        GameObject* lv = app.find_by_path("Levels/Hard/Level " + std::to_string(level));
        const TrackLevel* track = lv ? lv->get_component<TrackLevel>() : nullptr;
        if (!holder || !track) return 1;
        if (seed == 0) holder->get_component<Autopilot>()->drive = true;
        else {
            auto* n = holder->add_component<NoviceBot>();
            n->seed = seed;
            n->drive = true;
        }
        bot::RaceWatch watch;
        // Negative means not yet, or for pass_shot that none is pending. All are loop times except
        // next, which counts from go.
        double go = -1.0, next = 0.0, finished = -1.0, pass_shot = -1.0;
        int passes = 0, shots = 0;
        for (double t = 0.0; t < 400.0; t += 1.0 / 60.0) {
            if (GameObject* b = app.find_by_path("Canvas/OpponentPanel/Card/Next"); go < 0.0 && b && b->active_in_hierarchy())
                if (auto* btn = b->get_component<Button>(); btn && btn->interactable) click_object(app, "Canvas/OpponentPanel/Card/Next");
            app.step(1.0 / 60.0);
            std::string shot;
            VehicleController* car = VehicleSettings::of(app).active_player.get();
            if (go < 0.0 && car && car->can_control) go = t;
            // Passes are watched only until the finish, and RaceWatch counts none in its first 3
            // s.
            if (go >= 0.0 && finished < 0.0) {
                const int before = watch.overtakes_with_player;
                watch.step(app, track->build());
                // A further pass while a picture is pending neither delays it nor adds another.
                if (watch.overtakes_with_player > before && pass_shot < 0.0) pass_shot = t + 0.4;
                if (pass_shot >= 0.0 && t >= pass_shot) {
                    char name[64];
                    std::snprintf(name, sizeof name, "/pass_%02d.png", ++passes);
                    shot = out + name;
                    std::printf("%.1f s: %s\n", t - go, watch.last_pass.c_str());
                    pass_shot = -1.0;
                } else if (t - go >= next) {
                    char name[64];
                    std::snprintf(name, sizeof name, "/race_%05.1f.png", t - go);
                    shot = out + name;
                    next += every;
                }
            }
            // Any outcome ends the racing phase, not just a completed race.
            if (finished < 0.0 && gm.GameStatus) finished = t;
            GameObject* table = app.find_by_path("Canvas/Dialogs/RaceResults");
            // If the table never shows, the loop runs to its 400 s limit and the status becomes 1.
            if (finished >= 0.0 && table && table->active_self() && t - finished > 4.5 && shots == 0) {
                shot = out + "/results.png";
                ++shots;
            }
            presentation->present(app, shot);
            if (!shot.empty()) std::printf("wrote %s\n", shot.c_str());
            if (shots && t - finished > 5.0) break;
        }
        if (!shots) status = 1;
    }
    // The App has already ended with the block above, so the presentation outlives it and the data
    // folder goes last.
    presentation.reset();
    std::filesystem::remove_all(data);
    return status;
}
