// A monkey soak of the shipped scenes: the real game, headless, on a fresh data folder, starting in one
// scene and played by a monkey for a while of real time: random touches and swipes, clicks on random
// live buttons, random keys, and now and then a switch to a random scene. A quit (a button that ends the
// game) starts the game again on the same folder, as a player would. At the end: no crash, no error line,
// memory flat (within the limit from the window after the warm-up to the last window: the peak resident
// size, its anonymous part, and the heap in use a fresh start of the game begins with), and the save file
// loads without a warning.
//
//   soak [--seconds S] [--warmup S] [--rss-limit PCT] [--seed N] [SCENE...]   (no scene: every scene of content/scenes)
//   Without --seed each scene's monkey has its own seed, made from the scene's name and printed on its line.
//
// Prints one line of figures per scene; exits 0 when every scene passed.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/vela_save_load.hpp"
#include "platform/input/input.hpp"
#include "platform/input/timeline.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/content_dir.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"

namespace fs = std::filesystem;
using namespace sy;
using clock_type = std::chrono::steady_clock;

namespace {

double rss_mb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The anonymous part of the resident size: the process's own pages, not those of mapped files.
double rss_anon_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("RssAnon:", 0) == 0) return std::stod(line.substr(8)) / 1024.0;
    return 0.0;
}

// Bytes the allocator has handed out and not had back: unlike the resident size, it does not drop when the
// kernel takes pages away from a crowded machine.
double heap_mb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

std::vector<std::string> shipped_scenes() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(find_content_dir()) / "scenes"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Figures {
    long frames = 0;
    double game_seconds = 0;
    long touches = 0, clicks = 0, keys = 0, scene_changes = 0, restarts = 0;
    // Peaks in the window after the warm-up and in the last one: the whole resident size, its anonymous
    // part (the game's own memory; with no swap the kernel cannot take it back, while it does take back
    // pages of mapped files such as the ICU data on a crowded machine) and the heap in use.
    double rss_first = 0, rss_last = 0, rss_peak = 0;
    double heap_first = 0, heap_last = 0;
    double anon_first = 0, anon_last = 0;
    // The heap in use right after each restart of the game has loaded its first scene: the same state each
    // time, so what the earlier games left behind shows here, unhidden by the pages of a large scene.
    std::vector<double> restart_heap_first, restart_heap_last;
    int warnings = 0;
    std::vector<std::string> errors;
    std::map<std::string, int> warning_kinds;
    std::map<std::string, int> known;  // known error lines by reason
    std::map<std::string, std::string> trails;  // what led to each distinct error line, the first time
    bool save_ok = false;
    std::string save_problem;
    double first_window_at = 0;  // where the window after the warm-up began
    std::string first_window_after;  // the scene whose first visit moved it there, if one did
};

// Into the driving screens the way a new player gets there from the hub: a mode that screen plays (career
// for the vehicle, level and driving screens, parking for the parking screen) and its first level. Used for
// a jump and for the scene a soak starts in.
void choose_first_level_for(const std::string& scene) {
    GameManager& gm = GameManager::Instance();
    if (scene == "PlayerSelection" || scene == "LevelSelection" || scene == "GamePlay") gm.currentGameMode = GameMode::MegaRamp;
    else if (scene == "ParkingMode") gm.currentGameMode = GameMode::Parking;
    else return;
    gm.CurrentLevel = 1;
}

// Someone playing without looking: one action every few frames.
class Monkey {
public:
    Monkey(unsigned seed, std::vector<std::string> scenes) : rng_(seed), scenes_(std::move(scenes)) {}

    std::string last_action;  // named in an error report
    std::deque<std::string> trail;  // the last actions and scene changes, printed with an error's first sighting

    void note(const std::string& what) {
        trail.push_back(what);
        if (trail.size() > 60) trail.pop_front();
    }
    void did(const std::string& what) {
        last_action = what;
        note(what);
    }

    void act(App& app, Figures& f) {
        Input& in = app.input();
        const float w = static_cast<float>(app.options().window_width), h = static_cast<float>(app.options().window_height);
        if (gesture_left_ > 0) {  // a finger that is down moves on, then lifts
            pos_ += glm::vec2(uniform(-40, 40), uniform(-40, 40));
            pos_ = glm::clamp(pos_, glm::vec2(0), glm::vec2(w, h));
            in.touch(0, --gesture_left_ == 0 ? TouchPhase::Ended : TouchPhase::Moved, pos_);
            return;
        }
        if (key_held_.size()) {
            if (chance(0.1)) {
                in.key(key_held_, false);
                key_held_.clear();
            }
        }
        const double r = uniform(0, 1);
        if (r < 0.08) {
            pos_ = {uniform(0, w), uniform(0, h)};
            in.touch(0, TouchPhase::Began, pos_);
            did("touch at " + std::to_string(static_cast<int>(pos_.x)) + "," + std::to_string(static_cast<int>(pos_.y)));
            gesture_left_ = static_cast<int>(uniform(1, 30));
            ++f.touches;
        } else if (r < 0.11) {
            click_live_button(app, f);
        } else if (r < 0.13) {
            if (!key_held_.empty()) return;
            static const char* keys[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Escape", "N", "Return"};
            key_held_ = keys[static_cast<size_t>(uniform(0, 11.999))];
            in.key(key_held_, true);
            did("key " + key_held_);
            ++f.keys;
        } else if (r < 0.1302) {
            const std::string& next = scenes_[static_cast<size_t>(uniform(0, static_cast<double>(scenes_.size()) - 0.001))];
            choose_first_level_for(next);
            app.scenes().load(next);
            did("load " + next);
            ++f.scene_changes;
        }
    }

private:
    void click_live_button(App& app, Figures& f) {
        std::vector<std::string> live;
        for (Button* b : app.find_objects_of_type<Button>())
            if (b->interactable) live.push_back(b->game_object().path());
        if (live.empty()) return;
        const std::string& path = live[static_cast<size_t>(uniform(0, static_cast<double>(live.size()) - 0.001))];
        did("click " + path);
        click_object(app, path);
        ++f.clicks;
    }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    std::mt19937 rng_;
    std::vector<std::string> scenes_;
    int gesture_left_ = 0;
    glm::vec2 pos_{0};
    std::string key_held_;
};

AppOptions options_for(const std::string& data_dir) {
    AppOptions o;
    o.headless = true;
    o.data_dir = data_dir;
    o.log_to_stderr = false;
    return o;
}

// Error lines the soak has found whose fix belongs to a part of the game still being built. Each is named
// here with its reason, printed on every run as known, and does not fail it; remove an entry once fixed.
// Everything else fails the soak.
struct KnownError {
    const char* starts;
    const char* contains;
    const char* why;
};
const std::vector<KnownError> kKnownErrors = {
};

const KnownError* known_error(const std::string& text) {
    for (const auto& k : kKnownErrors)
        if (text.rfind(k.starts, 0) == 0 && text.find(k.contains) != std::string::npos) return &k;
    return nullptr;
}

void collect_log(App& app, Figures& f, const Monkey& monkey) {
    for (const auto& l : app.log().lines()) {
        if (l.level == LogLevel::Error && known_error(l.text)) ++f.known[known_error(l.text)->why];
        else if (l.level == LogLevel::Error) {
            f.errors.push_back(l.text + " (in " + app.scenes().active_name() + ", after " + monkey.last_action + ")");
            if (!f.trails.count(f.errors.back())) {
                std::string t;
                for (const auto& a : monkey.trail) t += (t.empty() ? "" : " | ") + a;
                f.trails[f.errors.back()] = t;
            }
        }
        if (l.level == LogLevel::Warning) {
            ++f.warnings;
            ++f.warning_kinds[l.text.substr(0, 60)];
        }
    }
    app.log().clear();
}

Figures soak(const std::string& scene, double seconds, double warmup, unsigned seed, const std::vector<std::string>& scenes) {
    Figures f;
    const fs::path data = fs::temp_directory_path() / ("stuntyard-soak-" + std::to_string(::getpid()) + "-" + scene);
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    Monkey monkey(seed, scenes);
    const auto start = clock_type::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(clock_type::now() - start).count(); };
    bool first_sampled = false;
    const double window = std::max(1.0, std::min(60.0, (seconds - warmup) / 2.0));
    // The first visit of a scene fills caches that stay (its pictures, meshes and programs), so memory
    // is compared from a window that begins after the last first visit: on a busy machine the monkey may
    // reach a driving level only after the warm-up, and that is not a leak.
    std::set<std::string> seen;
    f.first_window_at = warmup;
    auto first_visit = [&](const std::string& name) {
        if (!seen.insert(name).second) return;
        const double t = elapsed();
        if (t < warmup) return;
        f.first_window_at = t;
        f.first_window_after = name;
        f.rss_first = f.heap_first = f.anon_first = 0;
        first_sampled = false;
    };
    while (elapsed() < seconds) {
        auto app = std::make_unique<App>(options_for(data.string()));
        register_all_types(app->types());
        if (f.restarts == 0) choose_first_level_for(scene);
        if (!app->scenes().load_now(f.restarts == 0 ? scene : "Consent")) {
            f.errors.push_back("the scene does not load: " + app->scenes().last_error());
            break;
        }
        std::string shown = app->scenes().active_name();
        monkey.note("start " + shown);
        first_visit(shown);
        if (f.restarts > 0) {
            const double t = elapsed(), heap = heap_mb();
            if (t >= warmup && t < warmup + window) f.restart_heap_first.push_back(heap);
            if (t >= seconds - window) f.restart_heap_last.push_back(heap);
        }
        while (!app->quit_requested() && elapsed() < seconds) {
            monkey.act(*app, f);
            app->step_frame();
            if (app->scenes().active_name() != shown) {
                shown = app->scenes().active_name();
                monkey.note("-> " + shown);
                first_visit(shown);
            }
            if (app->log().count_level(LogLevel::Error) > 0) collect_log(*app, f, monkey);
            ++f.frames;
            f.game_seconds += 1.0 / 60.0;
            if (f.frames % 600 == 0) {
                collect_log(*app, f, monkey);
                // Two windows of equal length, one right after the warm-up and one at the end. Each spans
                // many scenes; the resident size keeps the pages of the largest scene seen so far, so its
                // peaks compare like with like. The heap in use follows the scene on screen (a driving
                // level holds about three times the hub's heap), so it is shown but not judged.
                const double now = rss_mb(), anon = rss_anon_mb(), heap = heap_mb(), t = elapsed();
                f.rss_peak = std::max(f.rss_peak, now);
                if (t >= f.first_window_at && t < f.first_window_at + window) {
                    f.rss_first = std::max(f.rss_first, now);
                    f.heap_first = std::max(f.heap_first, heap);
                    f.anon_first = std::max(f.anon_first, anon);
                    first_sampled = true;
                }
                if (t >= seconds - window) {
                    f.rss_last = std::max(f.rss_last, now);
                    f.heap_last = std::max(f.heap_last, heap);
                    f.anon_last = std::max(f.anon_last, anon);
                }
            }
        }
        collect_log(*app, f, monkey);
        if (app->quit_requested()) ++f.restarts;
    }
    if (!first_sampled) {
        f.rss_first = f.rss_last = rss_mb();
        f.anon_first = f.anon_last = rss_anon_mb();
        f.heap_first = f.heap_last = heap_mb();
    }

    // The save as the next start of the game finds it.
    {
        App check(options_for(data.string()));
        register_all_types(check.types());
        const bool existed = fs::exists(data / "SavedGame.json");
        Vela_SaveLoad::LoadProgress();
        f.save_ok = true;
        for (const auto& l : check.log().lines())
            if (l.level != LogLevel::Log) {
                f.save_ok = false;
                f.save_problem = l.text;
            }
        if (!existed) f.save_problem = "(the run never saved)";
    }
    fs::remove_all(data, ec);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30, warmup = 10, rss_limit = 10;
    std::optional<unsigned> seed;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--seconds") seconds = std::stod(next());
        else if (a == "--warmup") warmup = std::stod(next());
        else if (a == "--rss-limit") rss_limit = std::stod(next());
        else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(next()));
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: soak [--seconds S] [--warmup S] [--rss-limit PCT] [--seed N] [SCENE...]\n");
            return 2;
        } else chosen.push_back(a);
    }
    const auto scenes = shipped_scenes();
    if (chosen.empty()) chosen = scenes;
    int failed = 0;
    for (const auto& scene : chosen) {
        // Scenes played side by side by the same monkey would soon play alike after their first restart.
        unsigned scene_seed = 2166136261u;
        for (unsigned char c : scene) scene_seed = (scene_seed ^ c) * 16777619u;
        const unsigned used_seed = seed ? *seed : scene_seed;
        const Figures f = soak(scene, seconds, warmup, used_seed, scenes);
        const double growth = f.rss_first > 0 ? 100.0 * (f.rss_last - f.rss_first) / f.rss_first : 0.0;
        const double anon_growth = f.anon_first > 0 ? 100.0 * (f.anon_last - f.anon_first) / f.anon_first : 0.0;
        const double heap_growth = f.heap_first > 0 ? 100.0 * (f.heap_last - f.heap_first) / f.heap_first : 0.0;
        auto median = [](std::vector<double> v) {
            if (v.empty()) return 0.0;
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double restart_first = median(f.restart_heap_first), restart_last = median(f.restart_heap_last);
        const bool restarts_compared = f.restart_heap_first.size() >= 3 && f.restart_heap_last.size() >= 3 && restart_first > 0;
        const double restart_growth = restarts_compared ? 100.0 * (restart_last - restart_first) / restart_first : 0.0;
        // Both must hold: the resident size as the player's device sees it, and its anonymous part, which a
        // crowded machine cannot hide by taking pages away.
        // And the heap a fresh start of the game begins with must not creep up from start to start.
        const bool rss_ok = growth <= rss_limit && anon_growth <= rss_limit && restart_growth <= rss_limit;
        const bool ok = f.errors.empty() && f.save_ok && rss_ok;
        const std::string first_window = f.first_window_after.empty() ? std::string()
            : " (from " + std::to_string(static_cast<int>(f.first_window_at)) + " s, the first visit of " + f.first_window_after + ")";
        std::string why;  // what failed, named on the line
        if (!f.errors.empty()) why += " [failed: error lines]";
        if (!f.save_ok) why += " [failed: the save does not load cleanly]";
        if (growth > rss_limit) why += " [failed: resident memory grew more than " + std::to_string(static_cast<int>(rss_limit)) + " %]";
        if (anon_growth > rss_limit) why += " [failed: anonymous memory grew more than " + std::to_string(static_cast<int>(rss_limit)) + " %]";
        if (restart_growth > rss_limit) why += " [failed: the heap at a restart grew more than " + std::to_string(static_cast<int>(rss_limit)) + " %]";
        std::printf("soak %s: %s, %.0f s, %ld frames (%.0f s of game time), %ld touches, %ld clicks, %ld keys, %ld scene changes, "
                    "%ld restarts, peak RSS %.1f MB after warm-up%s -> %.1f MB at the end (%+.1f %%, overall %.1f), of it anonymous %.1f -> %.1f MB (%+.1f %%), "
                    "peak heap in use %.1f -> %.1f MB (%+.1f %%, not judged), heap at a restart %.2f -> %.2f MB (%s%+.1f %%), "
                    "%d warnings, %zu errors, save %s %s(seed %u)%s\n",
                    scene.c_str(), ok ? "ok" : "FAILED", seconds, f.frames, f.game_seconds, f.touches, f.clicks, f.keys,
                    f.scene_changes, f.restarts, f.rss_first, first_window.c_str(), f.rss_last, growth, f.rss_peak, f.anon_first, f.anon_last, anon_growth, f.heap_first, f.heap_last, heap_growth, restart_first, restart_last,
                    restarts_compared ? "" : "too few restarts to judge, ", restart_growth, f.warnings, f.errors.size(),
                    f.save_ok ? "valid" : "INVALID", f.save_problem.empty() ? "" : (f.save_problem + " ").c_str(), used_seed, why.c_str());
        std::map<std::string, int> distinct;
        for (const auto& e : f.errors) ++distinct[e];
        for (const auto& [e, n] : distinct) std::printf("  error x%d: %s\n    first after: %s\n", n, e.c_str(), f.trails.at(e).c_str());
        for (const auto& [w, n] : f.known) std::printf("  known error x%d (not failing the soak): %s\n", n, w.c_str());
        for (const auto& [w, n] : f.warning_kinds) std::printf("  warning x%d: %s\n", n, w.c_str());
        std::fflush(stdout);
        if (!ok) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
