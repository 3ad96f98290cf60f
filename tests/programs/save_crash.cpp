// Crash safety of the save file and the preferences: a child process runs the game's save path in a
// tight loop (the real App, Vela_SaveLoad and preferences store on a real data folder) and is killed with
// SIGKILL at random moments. After every kill both files must be the last version the child reported
// complete or the one after it, parse, pass the hash check, and a new run of the game must load them with
// no reset and no warning.
//
// A second kind of child completes driving levels one after another through the real level controller,
// and is killed just before or while a completion is saved: the save on disk must always hold a raised
// level together with the coins that level paid, never the one without the other.
//
//   save_crash --kills 100 [--completion-kills 60] [--seed N] [--game path/to/stuntyard] [--game-every 20]
//              [--max-delay-ms 40]
//
// Prints one line of figures for each kind at the end; exits 0 when every kill left good files.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace sy;

namespace {

constexpr const char* kCounterKey = "crash_counter";

void say(const std::string& line) {
    const std::string l = line + "\n";
    size_t done = 0;
    while (done < l.size()) {
        const ssize_t n = ::write(1, l.data() + done, l.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

AppOptions child_options(const std::string& data_dir) {
    AppOptions o;
    o.headless = true;
    o.data_dir = data_dir;
    o.log_to_stderr = false;
    o.offline = true;
    return o;
}

// The child: load as the game does, report what it found, then save forever with a growing counter.
// The player name changes length every time, so a file cut short can never pass for a whole one.
int child(const std::string& data_dir) {
    App app(child_options(data_dir));
    Vela_SaveLoad::LoadProgress();
    for (const auto& l : app.log().lines())
        if (l.level != LogLevel::Log) {
            say("WARN " + l.text);
            return 3;
        }
    SaveData& record = SaveData::Instance();
    const int start = record.Coins;
    say("START " + std::to_string(start) + " " + std::to_string(app.prefs().get_int(kCounterKey, 0)));
    for (int k = start + 1;; ++k) {
        record.Coins = k;
        record.playerName = "Player " + std::to_string(k) + " " + std::string(static_cast<size_t>(k % 211), 'x');
        record.megarampModeLevel = 1 + k % 40;
        Vela_SaveLoad::SaveProgress();
        app.prefs().set_int(kCounterKey, k);
        app.prefs().set_string("crash_pad", std::string(static_cast<size_t>(k % 173), 'p'));
        app.prefs().save();
        if (app.log().count_level(LogLevel::Warning) > 0) {
            say("WARN " + app.log().lines().back().text);
            return 3;
        }
        say("S " + std::to_string(k));
    }
}

// ---- completions ---------------------------------------------------------------------------------

// Levels of the completion child's scene; level n pays n * 10 coins, so a save of level L (the highest
// unlocked) must hold the coins of levels 1 .. L - 1 and nothing else.
constexpr int kCompletionLevels = 40;
long coins_for_level(long level) { return 5 * level * (level - 1); }
// The state after the save that follows level `level` on disk: completing it, or starting over after the last.
long next_completion_level(long level) { return level > kCompletionLevels ? 1 : level + 1; }

// The smallest scene the driving controller plays a level in: no track, no car body, no dialogs; the
// outcome (raised level, the level's coins, the save) runs as in the game.
nlohmann::json completion_scene() {
    nlohmann::json levels = nlohmann::json::array();
    for (int n = 1; n <= kCompletionLevels; ++n)
        levels.push_back({{"GiveReward", true}, {"coinsReward", n * 10}, {"Objectives", {{{"Instruction", "Reach the finish!"}}}}});
    return {{"objects",
             {{{"name", "GameController"},
               {"tag", "GameController"},
               {"components",
                {{{"type", "Vela_GameController"},
                  {"allPlayers", {"Players/Car"}},
                  {"megaRampLevels", levels},
                  {"megaRampPlayableLevels", 1000},
                  {"GameWinDelay", 0.0}}}}},
              {{"name", "Players"}, {"children", {{{"name", "Car"}, {"active", false}}}}},
              {{"name", "SFXController"}}}}};
}

// The completion child: load as the game does, then play and complete the highest unlocked level, again
// and again. "C n" says level n is about to complete, "S n" that the save on disk now holds level n.
int completion_child(const std::string& data_dir) {
    App app(child_options(data_dir));
    register_all_types(app.types());
    Vela_SaveLoad::LoadProgress();
    for (const auto& l : app.log().lines())
        if (l.level != LogLevel::Log) {
            say("WARN " + l.text);
            return 3;
        }
    SaveData& record = SaveData::Instance();
    say("START " + std::to_string(record.megarampModeLevel) + " " + std::to_string(record.Coins));
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::MegaRamp;
    const nlohmann::json scene = completion_scene();
    for (;;) {
        if (record.megarampModeLevel > kCompletionLevels) {
            record.megarampModeLevel = 1;
            record.Coins = 0;
            Vela_SaveLoad::SaveProgress();
            say("S 1");
        }
        const int level = record.megarampModeLevel;
        gm.CurrentLevel = level;
        if (!app.scenes().load_json_now(scene, "CompletionScene")) {
            say("WARN the completion scene does not load: " + app.scenes().last_error());
            return 3;
        }
        app.step_seconds(2.5);  // the controller's set-up
        say("C " + std::to_string(level));
        GameManager::Instance().TaskComplete();
        for (int frame = 0; frame < 600 && record.megarampModeLevel == level; ++frame) app.step_frame();
        for (const auto& l : app.log().lines())
            if (l.level != LogLevel::Log) {
                say("WARN " + l.text);
                return 3;
            }
        if (record.megarampModeLevel != level + 1) {
            say("WARN level " + std::to_string(level) + " did not complete");
            return 3;
        }
        say("S " + std::to_string(record.megarampModeLevel));
    }
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string buffer;
};

Child spawn_child(const std::string& self, const std::string& data_dir, const char* kind = "--child") {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string a0 = self, a1 = kind, a2 = data_dir;
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    Child c;
    if (posix_spawn(&c.pid, self.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads whole lines from the child until `until` says stop or the pipe ends.
bool read_line(Child& c, std::string& line) {
    for (;;) {
        const auto nl = c.buffer.find('\n');
        if (nl != std::string::npos) {
            line = c.buffer.substr(0, nl);
            c.buffer.erase(0, nl + 1);
            return true;
        }
        char buf[4096];
        const ssize_t n = ::read(c.out, buf, sizeof buf);
        if (n <= 0) return false;
        c.buffer.append(buf, static_cast<size_t>(n));
    }
}

struct Figures {
    int kills = 0;
    long saves = 0;          // saves the children reported complete
    int save_old = 0;        // after a kill the save held the last reported version
    int save_new = 0;        // ... or the one being written (rename done, report not yet sent)
    int prefs_old = 0, prefs_new = 0;
    int temp_left = 0;       // kills that left a temporary file (cleared at the next load)
    int game_runs = 0;
    int failures = 0;
};

bool fail(Figures& f, const std::string& why) {
    std::fprintf(stderr, "save_crash: %s\n", why.c_str());
    ++f.failures;
    return false;
}

// The files after a kill, judged without the game's code: whole JSON, the right counters. `acked` is the
// last version the child reported complete (or, before its first report, what the files held when it
// started: `start` for the save, `prefs_start` for the preferences); `acked` + 1 was being written.
bool check_files(Figures& f, const std::string& dir, long acked, long start, long prefs_start) {
    const long save_old = acked >= 0 ? acked : start;
    const long prefs_old = acked >= 0 ? acked : prefs_start;
    const long next = save_old + 1;
    std::string text;
    if (!read_file(dir + "/SavedGame.json", text)) return fail(f, "no save file after a kill");
    const auto save = nlohmann::json::parse(text, nullptr, false);
    if (save.is_discarded() || !save.is_object() || !save.contains("Coins") || !save["Coins"].is_number_integer() ||
        !save.contains("hashOfSaveData") || !save["hashOfSaveData"].is_string() ||
        save["hashOfSaveData"].get<std::string>().size() != 64)
        return fail(f, "the save file is not a whole save record:\n" + text.substr(0, 400));
    const long coins = save["Coins"].get<long>();
    if (coins == save_old) ++f.save_old;
    else if (coins == next) ++f.save_new;
    else return fail(f, "the save holds " + std::to_string(coins) + ", expected " + std::to_string(save_old) + " or " + std::to_string(next));
    std::error_code ec;
    if (prefs_old == 0 && !fs::exists(dir + "/prefs.json", ec)) {
        ++f.prefs_old;  // killed before the first preferences were ever written
        return true;
    }
    if (!read_file(dir + "/prefs.json", text)) return fail(f, "no preferences file after a kill");
    const auto prefs = nlohmann::json::parse(text, nullptr, false);
    if (prefs.is_discarded() || !prefs.is_object() || !prefs.contains(kCounterKey))
        return fail(f, "the preferences file is not whole:\n" + text.substr(0, 400));
    const long counter = prefs[kCounterKey].value("i", -1L);
    if (counter == prefs_old) ++f.prefs_old;
    else if (counter == next) ++f.prefs_new;
    else return fail(f, "the preferences hold " + std::to_string(counter) + ", expected " + std::to_string(prefs_old) + " or " + std::to_string(next));
    if (fs::exists(dir + "/SavedGame.json.tmp", ec) || fs::exists(dir + "/prefs.json.tmp", ec)) ++f.temp_left;
    return true;
}

// The real game on the files: it must load them as they are.
bool check_with_game(Figures& f, const std::string& game, const std::string& dir, const std::string& work) {
    ++f.game_runs;
    const std::string log_file = work + "/game.log";
    std::error_code ec;
    fs::remove(log_file, ec);
    std::string before;
    read_file(dir + "/SavedGame.json", before);
    const std::string cmd = "'" + game + "' --headless --offline --data-dir '" + dir + "' --start-scene SplashScreen --seconds 0.3 --log '" +
                            log_file + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    std::string log;
    read_file(log_file, log);
    if (rc != 0) return fail(f, "the game exited with " + std::to_string(rc) + ":\n" + log);
    if (log.find("Game Load Successful") == std::string::npos) return fail(f, "the game did not load the save:\n" + log);
    if (log.find("[warning]") != std::string::npos || log.find("[error]") != std::string::npos)
        return fail(f, "the game warned on the files a kill left:\n" + log);
    std::string after;
    read_file(dir + "/SavedGame.json", after);
    const auto a = nlohmann::json::parse(after, nullptr, false), b = nlohmann::json::parse(before, nullptr, false);
    if (a.is_discarded() || b.is_discarded() || a["Coins"] != b["Coins"]) return fail(f, "the game reset the save");
    return true;
}

// The save after a kill in the completion run: whole, the level with exactly the coins the levels
// before it paid, and the last level the child reported on disk or the one after it.
bool check_completion_save(Figures& f, const std::string& dir, long acked, int& old_level, int& new_level) {
    std::string text;
    if (!read_file(dir + "/SavedGame.json", text)) return fail(f, "no save file after a kill");
    const auto save = nlohmann::json::parse(text, nullptr, false);
    if (save.is_discarded() || !save.is_object() || !save.contains("Coins") || !save["Coins"].is_number_integer() ||
        !save.contains("megarampModeLevel") || !save["megarampModeLevel"].is_number_integer())
        return fail(f, "the save file is not a whole save record:\n" + text.substr(0, 400));
    const long level = save["megarampModeLevel"].get<long>(), coins = save["Coins"].get<long>();
    if (coins != coins_for_level(level))
        return fail(f, "the save holds level " + std::to_string(level) + " with " + std::to_string(coins) +
                           " coins; that level comes with " + std::to_string(coins_for_level(level)) + " coins");
    if (level == acked) ++old_level;
    else if (level == next_completion_level(acked)) ++new_level;
    else return fail(f, "the save holds level " + std::to_string(level) + ", expected " + std::to_string(acked) + " or " +
                            std::to_string(next_completion_level(acked)));
    return true;
}

struct CompletionRun {
    int kills = 0;
    long completions = 0;  // completions the children reported saved
    int old_level = 0, new_level = 0;
};

// Completion children, each killed a few microseconds to milliseconds after it says a level is about to
// complete (the first, second or third of its run), which is when the outcome writes the save.
void run_completions(Figures& f, CompletionRun& run, const std::string& self, const std::string& dir, std::mt19937& rng,
                     int kills, const std::string& game, int game_every, const std::string& work) {
    std::uniform_int_distribution<int> which(1, 3), after_us(0, 4000);
    for (int k = 0; k < kills && f.failures == 0; ++k) {
        Child c = spawn_child(self, dir, "--completion-child");
        std::string line;
        if (!read_line(c, line) || line.rfind("START ", 0) != 0) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, nullptr, 0);
            fail(f, "the game did not start cleanly on the files of the last kill: " + line);
            return;
        }
        long acked = 0;
        std::istringstream(line.substr(6)) >> acked;
        const int kill_at = which(rng);
        const auto wait = std::chrono::microseconds(after_us(rng));
        std::atomic<bool> ended{false};
        std::thread reader([&c, &acked, &f, &run, &ended, kill_at, wait] {
            std::string l;
            int about_to_complete = 0;
            while (read_line(c, l)) {
                if (l.rfind("S ", 0) == 0) {
                    acked = std::stol(l.substr(2));
                    ++run.completions;
                } else if (l.rfind("C ", 0) == 0 && ++about_to_complete == kill_at) {
                    std::this_thread::sleep_for(wait);
                    ::kill(c.pid, SIGKILL);
                } else if (l.rfind("WARN ", 0) == 0) {
                    fail(f, "the completing game warned: " + l);
                    ::kill(c.pid, SIGKILL);
                }
            }
            ended = true;
        });
        // The pipe ends when the child dies, before it is reaped, so its pid cannot be another process's yet.
        // A child that never gets to its completions is stopped after a while.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ended && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!ended) {
            fail(f, "the completing child reached no completion in 30 s");
            ::kill(c.pid, SIGKILL);
        }
        reader.join();
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        ::close(c.out);
        ++run.kills;
        if (!WIFSIGNALED(status) && f.failures == 0) fail(f, "the completing child ended by itself");
        if (f.failures) return;
        if (!check_completion_save(f, dir, acked, run.old_level, run.new_level)) return;
        if (!game.empty() && game_every > 0 && (k + 1) % game_every == 0 && !check_with_game(f, game, dir, work)) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return child(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--completion-child") return completion_child(argv[2]);
    int kills = 100;
    int completion_kills = 60;
    unsigned seed = 1;
    int game_every = 20;
    int max_delay_us = 40000;
    std::string game;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], v = argv[i + 1];
        if (flag == "--kills") kills = std::stoi(v);
        else if (flag == "--completion-kills") completion_kills = std::stoi(v);
        else if (flag == "--seed") seed = static_cast<unsigned>(std::stoul(v));
        else if (flag == "--game") game = v;
        else if (flag == "--game-every") game_every = std::stoi(v);
        else if (flag == "--max-delay-ms") max_delay_us = std::stoi(v) * 1000;
        else {
            std::fprintf(stderr, "usage: save_crash [--kills N] [--completion-kills N] [--seed N] [--game BIN] [--game-every N] "
                                 "[--max-delay-ms N]\n");
            return 2;
        }
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path work = fs::temp_directory_path() / ("stuntyard-crash-" + std::to_string(::getpid()));
    const std::string dir = (work / "data").string();
    fs::create_directories(dir);

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay(0, max_delay_us);
    Figures f;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kills && f.failures == 0; ++k) {
        Child c = spawn_child(self, dir);
        std::string line;
        if (!read_line(c, line) || line.rfind("START ", 0) != 0) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, nullptr, 0);
            fail(f, "the game did not start cleanly on the files of the last kill: " + line);
            break;
        }
        long start = 0, prefs_start = 0;
        std::istringstream(line.substr(6)) >> start >> prefs_start;
        long acked = -1;
        // Kill at a random moment while saves go on; meanwhile take the reports as they come.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delay(rng));
        std::thread reader([&c, &acked, &f] {
            std::string l;
            while (read_line(c, l)) {
                if (l.rfind("S ", 0) == 0) {
                    acked = std::stol(l.substr(2));
                    ++f.saves;
                } else if (l.rfind("WARN ", 0) == 0) {
                    fail(f, "the saving game warned: " + l);
                }
            }
        });
        std::this_thread::sleep_until(deadline);
        ::kill(c.pid, SIGKILL);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        reader.join();  // the pipe ends with the child: every report it sent is in
        ::close(c.out);
        ++f.kills;
        if (!WIFSIGNALED(status) && f.failures == 0) fail(f, "the child ended by itself");
        if (f.failures) break;
        if (!check_files(f, dir, acked, start, prefs_start)) break;
        if (!game.empty() && game_every > 0 && (k + 1) % game_every == 0 && !check_with_game(f, game, dir, work.string())) break;
    }
    if (f.failures == 0 && !game.empty() && f.kills > 0) check_with_game(f, game, dir, work.string());
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("save_crash: %d kills, %ld saves completed, save after kill: %d old / %d new, preferences: %d old / %d new, "
                "%d kills left a temporary file, %d game runs, %d failures, %.1f s\n",
                f.kills, f.saves, f.save_old, f.save_new, f.prefs_old, f.prefs_new, f.temp_left, f.game_runs, f.failures, secs);

    // Level completions on a folder of their own.
    CompletionRun run;
    const std::string completion_dir = (work / "completions").string();
    fs::create_directories(completion_dir);
    const int runs_before = f.game_runs;
    const auto t1 = std::chrono::steady_clock::now();
    if (f.failures == 0) run_completions(f, run, self, completion_dir, rng, completion_kills, game, game_every, work.string());
    if (f.failures == 0 && !game.empty() && run.kills > 0) check_with_game(f, game, completion_dir, work.string());
    std::printf("save_crash: %d kills around level completions, %ld completions saved, level after kill: %d old / %d new, "
                "%d game runs, %d failures, %.1f s\n",
                run.kills, run.completions, run.old_level, run.new_level, f.game_runs - runs_before, f.failures,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
    std::error_code ec;
    if (f.failures == 0) fs::remove_all(work, ec);
    else std::fprintf(stderr, "save_crash: the files are kept in %s\n", work.string().c_str());
    return f.failures == 0 ? 0 : 1;
}
