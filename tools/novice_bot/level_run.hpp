#pragma once
// One driving level played headless by a bot through the keys, in the real GamePlay scene from the loading
// screen, the cut-scene and the countdown to the outcome: the novice (driving/level/novice_bot.hpp) with a
// seed, or the expert autopilot. In a race the bot taps the opponent panel's Next as a player does, and a
// race counts as won only in first place. The novice_bot tool and the tests share it. With NOVICE_TRACE set
// in the environment it prints the drive ten times a second on stderr (speed, place across the road, keys).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/novice_bot.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "driving/track/track_level.hpp"
#include "platform/input/timeline.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy::bot {

struct DrivingMode {
    const char* name;  // the level folder below content/levels/
    GameMode mode;
    const char* parent;  // below Levels/ in the scene
};

inline const DrivingMode kDrivingModes[] = {
    {"megaramp", GameMode::MegaRamp, "MegaRamp"},
    {"gt_stunts", GameMode::GT_STUNTS, "GtStunts"},
    {"challege", GameMode::Challege, "Challenge"},
    {"hard", GameMode::Hard, "Hard"},
};

inline const DrivingMode* driving_mode(const std::string& name) {
    for (const DrivingMode& m : kDrivingModes)
        if (name == m.name) return &m;
    return nullptr;
}

struct LevelRun {
    bool won = false;
    bool finished = false;   // reached the finish (in a race, in any place)
    int rank = 0;            // a race's place at the finish
    double seconds = 0.0;    // of driving, from "GO!" to the outcome
    int piece = -1;          // where the car was when the level ended
    std::string outcome;     // "won", "fell", "second place", "stuck", "timeout", "no level"
};

// What a race looked like, for the race bench: how often the order of any two cars changed for good, and when
// each racer crossed the line (seconds from "GO!", negative when it had not within 30 s of the player).
struct RaceStats {
    int overtakes = 0;
    int among_opponents = 0;  // of those, passes between two computer cars
    std::vector<std::string> names;
    std::vector<double> finish;  // in the racers' scene order
    int player = -1;             // the player's index in names and finish
};

// Watches every racer's place along the track's driving line. A pass counts once the car behind is ahead by
// `margin` metres, so two cars side by side that swap a nose's length back and forth count nothing. With
// RACE_TRACE set in the environment it prints each pass on stderr.
class RaceWatch {
public:
    static constexpr float margin = 3.0f;
    void step(App& app, const TrackBuild& track) {
        const auto& line = track.line;
        if (line.empty()) return;
        // The grid sorts itself out in the first seconds (cars side by side pull away in some order): the
        // order is taken 3 s after "GO!", and passes count from then on.
        if (started_ < 0.0) started_ = app.time().time;
        if (app.time().time - started_ < 3.0) return;
        if (cars_.empty()) {
            for (VehicleStats* s : app.find_objects_of_type<VehicleStats>()) cars_.push_back({Handle<VehicleStats>(s), 0, 0.0f});
            for (Car& c : cars_) locate(c, line, true);
            order_.assign(cars_.size() * cars_.size(), 0);
            for (size_t i = 0; i < cars_.size(); ++i)
                for (size_t j = 0; j < cars_.size(); ++j) order_[i * cars_.size() + j] = cars_[i].at > cars_[j].at ? 1 : -1;
            return;
        }
        for (Car& c : cars_) locate(c, line, false);
        for (size_t i = 0; i < cars_.size(); ++i)
            for (size_t j = i + 1; j < cars_.size(); ++j) {
                VehicleStats* a = cars_[i].stats.get();
                VehicleStats* b = cars_[j].stats.get();
                if (!a || !b || a->IsRaceCompleted() || b->IsRaceCompleted()) continue;
                const float d = cars_[i].at - cars_[j].at;
                int& o = order_[i * cars_.size() + j];
                if ((o < 0 && d > margin) || (o > 0 && d < -margin)) {
                    o = -o;
                    ++overtakes;
                    if (!a->game_object().compare_tag("Player") && !b->game_object().compare_tag("Player")) ++among_opponents;
                    else ++overtakes_with_player;
                    const bool a_ahead = d > 0.0f;
                    last_pass = (a_ahead ? a : b)->racerName + " passes " + (a_ahead ? b : a)->racerName;
                    if (std::getenv("RACE_TRACE"))
                        std::fprintf(stderr, "t %.2f pass %s/%s at %.0f m, %.1f m\n", app.time().time, a->racerName.c_str(), b->racerName.c_str(), cars_[i].at, d);
                }
            }
    }
    int overtakes = 0, among_opponents = 0, overtakes_with_player = 0;
    std::string last_pass;

private:
    struct Car {
        Handle<VehicleStats> stats;
        size_t index;
        float at;
    };
    static void locate(Car& c, const std::vector<TrackLinePoint>& line, bool whole) {
        VehicleStats* s = c.stats.get();
        if (!s) return;
        const glm::vec3 p = s->game_object().position();
        const size_t from = whole ? 0 : (c.index > 20 ? c.index - 20 : 0);
        const size_t to = whole ? line.size() : std::min(line.size(), c.index + 40);
        float best = 1e30f;
        for (size_t k = from; k < to; ++k) {
            const glm::vec3 d = line[k].position - p;
            const float dd = glm::dot(d, d);
            if (dd < best) best = dd, c.index = k;
        }
        c.at = line[c.index].distance;
    }
    std::vector<Car> cars_;
    std::vector<int> order_;
    double started_ = -1.0;
};

// Opens level `level` of `mode` in the GamePlay scene as the level grid does, at its first frame; the level's
// track, or null with the reason in `r.outcome`.
inline const TrackLevel* open_level(App& app, const DrivingMode& mode, int level, LevelRun& r) {
    SaveData& save = SaveData::Instance();
    if (mode.mode == GameMode::MegaRamp) save.megarampModeLevel = level;
    if (mode.mode == GameMode::GT_STUNTS) save.GtStuntsModeLevel = level;
    if (mode.mode == GameMode::Challege) save.ChallengeModeLevel = level;
    if (mode.mode == GameMode::Hard) save.HardModeLevel = level;
    Vela_SaveLoad::SaveProgress();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = mode.mode;
    gm.CurrentLevel = level;
    gm.CurrentPlayer = 0;
    if (!app.scenes().load_now("GamePlay")) {
        r.outcome = "no scene: " + app.scenes().last_error();
        return nullptr;
    }
    app.step_frame();
    GameObject* level_object = app.find_by_path(std::string("Levels/") + mode.parent + "/Level " + std::to_string(level));
    const TrackLevel* track = level_object ? level_object->get_component<TrackLevel>() : nullptr;
    if (!app.find_by_path("Autopilot") || !track) {
        r.outcome = "no level";
        return nullptr;
    }
    return track;
}

// Steps an opened level until its outcome (or `limit` seconds, or 25 s without headway): the cut-scene, the
// countdown and the drive. `index()` says where the driver is on the track's driving line; `before_step`, when
// given, runs before each frame with the seconds driven so far (-1 before control). In a race the opponent
// panel's Next is tapped as a player does, and the race counts as won only in first place; with `race` the
// drive is watched (passes) and runs on after the player's finish until every racer has crossed the line (at
// most 30 s), for their times.
inline void run_level(App& app, const DrivingMode& mode, const TrackLevel& track, LevelRun& r, const std::function<int()>& index,
                      const std::function<void(double driving)>& before_step = {}, double limit = 300.0, RaceStats* race = nullptr) {
    GameManager& gm = GameManager::Instance();
    const double dt = 1.0 / 60.0;
    double t = 0.0, driving_from = -1.0, progress_at = 0.0;
    float best = -1.0f;
    bool tapped = false;
    RaceWatch watch;
    while (t < limit && !gm.GameStatus) {
        if (mode.mode == GameMode::Hard && !tapped) {
            GameObject* next = app.find_by_path("Canvas/OpponentPanel/Card/Next");
            GameObject* panel = app.find_by_path("Canvas/OpponentPanel");
            if (panel && next && panel->active_self() && next->get_component<Button>() && next->get_component<Button>()->interactable)
                tapped = click_object(app, "Canvas/OpponentPanel/Card/Next");
        }
        if (before_step) before_step(driving_from < 0.0 ? -1.0 : t - driving_from);
        app.step(dt);
        t += dt;
        VehicleController* car = VehicleSettings::of(app).active_player.get();
        if (car && car->can_control && driving_from < 0.0) driving_from = progress_at = t;
        if (driving_from < 0.0) continue;
        if (race && mode.mode == GameMode::Hard) watch.step(app, track.build());
        const int at = index();
        const auto& line = track.build().line;
        if (at >= 0 && at < static_cast<int>(line.size())) {
            r.piece = line[static_cast<size_t>(at)].piece;
            if (std::getenv("NOVICE_TRACE") && static_cast<int>(t * 60.0) % 6 == 0 && car) {
                const auto& p = line[static_cast<size_t>(at)];
                const glm::vec3 rr = glm::normalize(glm::cross(p.up, p.forward));
                std::fprintf(stderr, "t %.2f yaw %.2f wheels %d v %.1f want %.1f lat %.2f steer %.2f keys %s%s%s%s\n", t - driving_from, glm::dot(car->game_object().get_component<Rigidbody>()->angular_velocity(), car->game_object().up()), car->wheels_on_ground(), car->forward_speed(), p.speed,
                             glm::dot(car->game_object().position() - p.position, rr), car->steer_input(), app.input().get_key("Left") ? "L" : "",
                             app.input().get_key("Right") ? "R" : "", app.input().get_key("Up") ? "U" : "", app.input().get_key("Down") ? "D" : "");
            }
            if (line[static_cast<size_t>(at)].distance > best + 1.0f) best = line[static_cast<size_t>(at)].distance, progress_at = t;
        }
        // No headway for 25 s (or standing waiting at a hazard that long): given up.
        if (t - progress_at > 25.0) {
            r.outcome = "stuck";
            break;
        }
    }
    r.seconds = driving_from < 0.0 ? 0.0 : t - driving_from;
    if (race && mode.mode == GameMode::Hard && driving_from >= 0.0) {
        // The others drive on to the line; the time they cross it is their race time.
        const double go = app.time().time - r.seconds;
        auto all_in = [&app] {
            for (VehicleStats* s : app.find_objects_of_type<VehicleStats>())
                if (!s->IsRaceCompleted()) return false;
            return true;
        };
        for (double extra = 0.0; extra < 30.0 && !all_in(); extra += 1.0 / 60.0) {
            app.step(1.0 / 60.0);
            watch.step(app, track.build());
        }
        race->overtakes = watch.overtakes;
        race->among_opponents = watch.among_opponents;
        VehicleController* car = VehicleSettings::of(app).active_player.get();
        for (VehicleStats* s : app.find_objects_of_type<VehicleStats>()) {
            if (car && &s->game_object() == &car->game_object()) race->player = static_cast<int>(race->names.size());
            race->names.push_back(s->racerName);
            race->finish.push_back(s->IsRaceCompleted() ? s->FinishedAt() - go : -1.0);
        }
    }
    if (gm.GameStatus == "Complete") {
        r.finished = true;
        if (mode.mode == GameMode::Hard) {
            if (auto* gc = app.find_object_of_type<Vela_GameController>())
                if (GameObject* p = gc->player.get())
                    if (auto* stats = p->get_component<VehicleStats>()) r.rank = stats->rank;
            r.won = r.rank == 1;
            r.outcome = r.won ? "won" : "place " + std::to_string(r.rank);
        } else {
            r.won = true;
            r.outcome = "won";
        }
    } else if (gm.GameStatus == "Loose") {
        r.outcome = "fell";
    } else if (r.outcome.empty()) {
        r.outcome = "timeout";
    }
}

// Plays level `level` of `mode`; `seed` 0 is the expert autopilot, any other the novice with that seed. With
// `race`, a race's drive is watched as run_level says.
inline LevelRun play_level(App& app, const DrivingMode& mode, int level, int seed, double limit = 300.0, RaceStats* race = nullptr) {
    LevelRun r;
    const TrackLevel* track = open_level(app, mode, level, r);
    if (!track) return r;
    GameObject* holder = app.find_by_path("Autopilot");
    NoviceBot* novice = nullptr;
    Autopilot* expert = nullptr;
    if (seed == 0) {
        expert = holder->get_component<Autopilot>();
        expert->drive = true;
    } else {
        novice = holder->add_component<NoviceBot>();
        novice->seed = seed;
        novice->drive = true;
    }
    run_level(app, mode, *track, r, [&] { return novice ? novice->line_index() : expert->line_index(); }, {}, limit, race);
    return r;
}

// A fresh App for one run: headless, an empty data folder of its own (removed with the App), the game's random
// draws seeded by `seed`, so a run depends on nothing but what it is given. `content` empty: the build's content.
class FreshRun {
public:
    FreshRun(const std::string& label, std::uint64_t seed, const std::string& content = {})
        : data_(std::filesystem::temp_directory_path() / ("novice-bot-" + std::to_string(::getpid()) + "-" + label)) {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        AppOptions o;
        o.headless = true;
        o.data_dir = data_.string();
        o.content_dir = content;
        o.log_to_stderr = false;
        o.seed = seed;
        app_ = std::make_unique<App>(o);
        register_all_types(app_->types());
    }
    ~FreshRun() {
        app_.reset();
        std::filesystem::remove_all(data_);
    }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;
    App& app() { return *app_; }

private:
    std::filesystem::path data_;
    std::unique_ptr<App> app_;
};

// The same in an App of its own (see FreshRun), its random draws seeded from the level and the seed.
inline LevelRun play_level_fresh(const DrivingMode& mode, int level, int seed, const std::string& content = {}, RaceStats* race = nullptr) {
    FreshRun run(std::string(mode.name) + "-" + std::to_string(level) + "-" + std::to_string(seed),
                 static_cast<std::uint64_t>(seed) + 1000u * static_cast<std::uint64_t>(level), content);
    return play_level(run.app(), mode, level, seed, 300.0, race);
}

}  // namespace sy::bot
