// How a person on the keys gets through a level's bends: plays a driving level headless many times with the gas held
// from the start (its press skips the cut-scene, as a player's first key does) and, at each bend, Left or Right
// pressed in one fixed pattern, looking only at where the bend begins and ends: a single hold, or a train of taps.
// The keys go down `offset` seconds after the car reaches the bend (negative: before it) and come up `end` seconds
// after it leaves the bend; how far the car turns meanwhile is left to the car. Prints one JSON line per run and a summary line per level and style:
//   {"mode": "megaramp", "level": 1, "style": "hold", "offset": -0.15, "end": 0.3, "period": 0, "duty": 1, "won": true, ...}
//   key_trials [--content DIR] [--mode NAME]... [--level N]... [--style hold|tap]... [--key-grip V:G,...]
//              [--timeline FILE --offset S --end S [--period S --duty D]]
// Holds: offset and end each -0.45..0.45 s by 0.15 (49 runs). Tap trains: periods 0.3, 0.45 and 0.6 s, down half or
// 0.7 of each, offset and end each -0.3, 0 or 0.3 s (54 runs). Career levels 1-3 unless told. --key-grip tries another
// keys' lock curve (speed m/s : pull m/s² points) in place of vehicles.json's. With --timeline the one pattern given
// is played and its key presses written as an input timeline (the game's --input), from the start of GamePlay (the
// game's --start-scene GamePlay plays career level 1) or, with --from-grid, from the career level grid
// (--start-scene LevelSelection, with a save that has the level open), whose tile it taps at 1 s.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/input/timeline.hpp"
#include "tools/novice_bot/level_run.hpp"

namespace {

using namespace sy;

struct Bend {
    float from = 0.0f, to = 0.0f;  // metres along the driving line
    int side = 1;                  // +1 right, -1 left
};

// The pieces that turn the road by more than 10 degrees, from the driving line.
std::vector<Bend> bends_of(const TrackBuild& b) {
    std::vector<Bend> out;
    const auto& line = b.line;
    size_t i = 0;
    while (i + 1 < line.size()) {
        const int piece = line[i].piece;
        size_t j = i;
        float turn = 0.0f;
        while (j + 1 < line.size() && line[j + 1].piece == piece) {
            const TrackLinePoint& p = line[j];
            const TrackLinePoint& q = line[j + 1];
            const glm::vec3 right = glm::normalize(glm::cross(p.up, p.forward));
            if (!p.loop && !p.airborne) turn += std::asin(std::clamp(glm::dot(q.forward, right), -1.0f, 1.0f));
            ++j;
        }
        if (std::abs(turn) > 10.0f * 3.14159265f / 180.0f) out.push_back({line[i].distance, line[j].distance, turn > 0.0f ? 1 : -1});
        i = j + 1;
    }
    return out;
}

struct Pattern {
    std::string style = "hold";
    float offset = 0.0f;  // seconds after the car reaches the bend that the keys start (negative: before)
    float end = 0.0f;     // seconds after the car would leave the bend at its arrival speed that they stop
    float period = 0.0f, duty = 1.0f;  // a tap train: one press each `period` seconds, down `duty` of it
};

struct KeyEvent {
    double t;
    std::string key;
    bool down;
};

// Drives one run: the gas from the start, the pattern at every bend. Records its key events at game time.
class PatternDriver {
public:
    PatternDriver(App& app, const TrackLevel& track, Pattern p, const std::vector<glm::vec2>* grip)
        : app_(app), track_(track), p_(std::move(p)), grip_(grip), opened_(app.time().time) {}

    int index() const { return index_; }
    const std::vector<KeyEvent>& events() const { return events_; }

    void step(double driving) {
        const double now = app_.time().time;
        // The first key skips the cut-scene; the gas stays down from then on.
        if (!gas_ && now > opened_ + 3.0) set("Up", true);  // 3 s after the scene opened: the cut-scene is on
        VehicleController* car = VehicleSettings::of(app_).active_player.get();
        if (driving < 0.0 || !car) return;
        if (grip_) car->steer_key_grip = *grip_;
        const auto& line = track_.build().line;
        if (!bends_read_) bends_ = bends_of(track_.build()), bends_read_ = true;  // the track is built by now
        const glm::vec3 pos = car->game_object().position();
        float best = 1e9f;
        const int n = static_cast<int>(line.size());
        for (int i = std::max(0, index_ - 3); i < std::min(n, index_ + 40); ++i) {
            const float d = glm::length(line[static_cast<size_t>(i)].position - pos);
            if (d < best) best = d, index_ = i;
        }
        const float at = line[static_cast<size_t>(index_)].distance;
        const float v = std::max(3.0f, car->forward_speed());
        // A bend comes into its pattern when the car is `offset` seconds from its start, and leaves it `end`
        // seconds from its end, at the speed the car has then.
        while (next_ < bends_.size() && at + std::max(0.0f, -p_.offset) * v >= bends_[next_].from) {
            const Bend& b = bends_[next_++];
            active_.push_back({now + (b.from - at) / v + p_.offset, b.to, b.side, false});
        }
        int want = 0;
        for (Active& a : active_) {
            if (!a.ended && at + std::max(0.0f, -p_.end) * v >= a.to) {
                a.ended = true;
                a.until = now + (a.to - at) / v + p_.end;
            }
            if (now >= a.from && (!a.ended || now < a.until)) {
                const bool on = p_.period <= 0.0f || std::fmod(now - a.from, static_cast<double>(p_.period)) < p_.period * p_.duty;
                if (on) want = a.side;
            }
        }
        set("Right", want > 0);
        set("Left", want < 0);
    }

private:
    struct Active {
        double from;  // game time the keys go down
        float to;     // where the bend ends along the line
        int side;
        bool ended;   // the car has come to the bend's end (less `end`)
        double until = 0.0;
    };
    void set(const std::string& key, bool down) {
        bool& held = key == "Up" ? gas_ : key == "Right" ? right_ : left_;
        if (held == down) return;
        held = down;
        app_.input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, down, {}, key});
        events_.push_back({app_.time().time, key, down});
    }
    App& app_;
    const TrackLevel& track_;
    Pattern p_;
    const std::vector<glm::vec2>* grip_;
    double opened_;  // game time the driving scene opened
    std::vector<Bend> bends_;
    bool bends_read_ = false;
    size_t next_ = 0;
    std::vector<Active> active_;
    int index_ = 0;
    bool gas_ = false, right_ = false, left_ = false;
    std::vector<KeyEvent> events_;
};

// `grip`: a keys' lock curve to try in place of the shipped one (null: the shipped one).
// The level grid's tile of a career level, clicked `kGridClick` seconds into a run that starts on the grid.
constexpr double kGridClick = 1.0;
std::string grid_tile(int level) { return "Canvas/MegaRmapModeLevels/Card/Scroller/" + std::to_string(level); }

// `grid`: start on the level grid with levels up to `level` open and tap the level's tile, as a player does
// (a timeline written so plays from --start-scene LevelSelection with a save that has the level open).
bot::LevelRun play(const bot::DrivingMode& mode, int level, const Pattern& p, const std::vector<glm::vec2>* grip, std::vector<KeyEvent>* events,
                   bool grid = false, const std::string& content = {}) {
    bot::FreshRun run(std::string("keys-") + mode.name + "-" + std::to_string(level), 12345u, content);
    App& app = run.app();
    bot::LevelRun r;
    const TrackLevel* track = nullptr;
    if (grid) {
        SaveData::Instance().megarampModeLevel = level;
        Vela_SaveLoad::SaveProgress();
        if (!app.scenes().load_now("LevelSelection")) return r;
        while (app.time().time < kGridClick) app.step(1.0 / 60.0);
        if (!click_object(app, grid_tile(level))) {
            r.outcome = "no tile " + grid_tile(level);
            return r;
        }
        for (int i = 0; i < 600 && !track; ++i) {
            app.step(1.0 / 60.0);
            if (app.scenes().active_name() == "GamePlay")
                if (GameObject* o = app.find_by_path(std::string("Levels/") + mode.parent + "/Level " + std::to_string(level)))
                    track = o->get_component<TrackLevel>();
        }
    } else {
        track = bot::open_level(app, mode, level, r);
    }
    if (!track) return r;
    PatternDriver driver(app, *track, p, grip);
    bot::run_level(app, mode, *track, r, [&] { return driver.index(); }, [&](double driving) { driver.step(driving); }, 120.0);
    if (events) *events = driver.events();
    return r;
}

std::vector<Pattern> patterns(const std::string& style) {
    std::vector<Pattern> out;
    if (style == "hold")
        for (int a = -3; a <= 3; ++a)
            for (int b = -3; b <= 3; ++b) out.push_back({"hold", a * 0.15f, b * 0.15f, 0.0f, 1.0f});
    if (style == "tap")
        for (float period : {0.3f, 0.45f, 0.6f})
            for (float duty : {0.5f, 0.7f})
                for (int a = -1; a <= 1; ++a)
                    for (int b = -1; b <= 1; ++b) out.push_back({"tap", a * 0.3f, b * 0.3f, period, duty});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const bot::DrivingMode*> modes;
    std::vector<int> levels;
    std::vector<std::string> styles;
    std::string timeline;
    Pattern one;
    std::vector<glm::vec2> key_grip;
    bool override_grip = false, grid = false;
    std::string content;
    auto usage = [] {
        std::fprintf(stderr, "usage: key_trials [--content DIR] [--mode NAME]... [--level N]... [--style hold|tap]... "
                             "[--key-grip V:G,...] [--timeline FILE --offset S --end S [--period S --duty D] [--from-grid]]\n");
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--mode" && more) {
            const bot::DrivingMode* m = bot::driving_mode(argv[++i]);
            if (!m) return usage();
            modes.push_back(m);
        } else if (a == "--level" && more) {
            const int n = std::atoi(argv[++i]);
            if (n < 1 || n > 15) return usage();
            levels.push_back(n);
        } else if (a == "--style" && more) {
            styles.emplace_back(argv[++i]);
            if (styles.back() != "hold" && styles.back() != "tap") return usage();
        } else if (a == "--timeline" && more) timeline = argv[++i];
        else if (a == "--offset" && more) one.offset = std::strtof(argv[++i], nullptr);
        else if (a == "--end" && more) one.end = std::strtof(argv[++i], nullptr);
        else if (a == "--from-grid") grid = true;
        else if (a == "--content" && more) content = argv[++i];
        else if (a == "--key-grip" && more) {
            // "speed:pull,speed:pull,..." in place of the shipped curve, for tuning it
            key_grip.clear();
            for (std::string rest = argv[++i]; !rest.empty();) {
                const size_t comma = rest.find(',');
                const std::string pt = rest.substr(0, comma);
                const size_t colon = pt.find(':');
                if (colon == std::string::npos) return usage();
                key_grip.emplace_back(std::strtof(pt.substr(0, colon).c_str(), nullptr), std::strtof(pt.substr(colon + 1).c_str(), nullptr));
                rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
            }
            override_grip = true;
        }
        else if (a == "--period" && more) one.period = std::strtof(argv[++i], nullptr), one.style = "tap";
        else if (a == "--duty" && more) one.duty = std::strtof(argv[++i], nullptr);
        else return usage();
    }
    const std::vector<glm::vec2>* grip = override_grip ? &key_grip : nullptr;
    if (modes.empty()) modes.push_back(&bot::kDrivingModes[0]);
    if (levels.empty()) levels = {1, 2, 3};
    if (styles.empty()) styles = {"hold", "tap"};
    if (!timeline.empty()) {
        if (levels.size() != 1 || modes.size() != 1) return usage();
        std::vector<KeyEvent> events;
        const bot::LevelRun r = play(*modes[0], levels[0], one, grip, &events, grid, content);
        std::ofstream f(timeline);
        f << "[\n";
        if (grid) f << "  {\"t\": " << kGridClick << ", \"click\": \"" << grid_tile(levels[0]) << "\"}" << (events.empty() ? "\n" : ",\n");
        for (size_t i = 0; i < events.size(); ++i)
            f << "  {\"t\": " << events[i].t << ", \"key\": \"" << events[i].key << "\", \"down\": " << (events[i].down ? "true" : "false") << "}"
              << (i + 1 < events.size() ? ",\n" : "\n");
        f << "]\n";
        std::printf("{\"won\": %s, \"outcome\": \"%s\", \"seconds\": %.2f, \"events\": %zu}\n", r.won ? "true" : "false", r.outcome.c_str(), r.seconds,
                    events.size());
        return f ? 0 : 1;
    }
    for (const bot::DrivingMode* m : modes)
        for (int level : levels)
            for (const std::string& style : styles) {
                int won = 0, runs = 0;
                for (const Pattern& p : patterns(style)) {
                    const bot::LevelRun r = play(*m, level, p, grip, nullptr, false, content);
                    ++runs, won += r.won;
                    std::printf("{\"mode\": \"%s\", \"level\": %d, \"style\": \"%s\", \"offset\": %.2f, \"end\": %.2f, \"period\": %.2f, "
                                "\"duty\": %.2f, \"won\": %s, \"outcome\": \"%s\", \"piece\": %d}\n",
                                m->name, level, style.c_str(), p.offset, p.end, p.period, p.duty, r.won ? "true" : "false", r.outcome.c_str(), r.piece);
                    std::fflush(stdout);
                }
                std::printf("summary %s level %d %s: %d of %d won\n", m->name, level, style.c_str(), won, runs);
                std::fflush(stdout);
            }
    return 0;
}
