// The save file and the preferences under a hostile data folder: a full disk, a failing disk, a read-only
// folder (through the file-system fault hook, tests/faults), a file where the folder should be and a folder
// that disappears. The game goes on, warns once per kind of failure, keeps the last good file untouched,
// leaves no temporary file behind and writes again as soon as the folder takes it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/register_all.hpp"
#include "core/best_times.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/device/pending_writes.hpp"
#include "tests/support/app_fixture.hpp"

extern "C" {
void sy_fault_arm(const char* op, int err, const char* path_part, long after_bytes);
void sy_fault_clear();
long sy_fault_hits();
}

namespace sy {
namespace {

namespace fs = std::filesystem;

struct FaultGuard {
    FaultGuard(const char* op, int err, const std::string& path, long after = 0) { sy_fault_arm(op, err, path.c_str(), after); }
    ~FaultGuard() { sy_fault_clear(); }
};

class HostileFolderTest : public test::AppTest {
protected:
    std::string save_path() { return data_.file("SavedGame.json"); }
    int warnings_with(const std::string& text) {
        int n = 0;
        for (const auto& l : log().lines())
            if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // Every warning of the log, one a line, for a failure message.
    std::string warning_lines() {
        std::string out;
        for (const auto& l : log().lines())
            if (l.level == LogLevel::Warning) out += l.text + "\n";
        return out;
    }
    // A good save of `coins` on disk, as the game wrote it.
    void good_save(int coins) {
        Vela_SaveLoad::LoadProgress();
        SaveData::Instance().Coins = coins;
        Vela_SaveLoad::SaveProgress();
        ASSERT_TRUE(fs::exists(save_path()));
    }
    // Reads the file back through a new run of the game: its coins, and whether it passed the hash check.
    int coins_on_disk_after_restart() {
        restart_app();
        Vela_SaveLoad::LoadProgress();
        EXPECT_FALSE(log_has("Save file modification detected")) << "the save on disk fails its hash check";
        EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
        return SaveData::Instance().Coins;
    }
};

struct WriteFault {
    const char* name;
    const char* op;
    int err;
    long after;  // bytes of the file that reach the disk before the fault (a short write)
    const char* warning;  // a failing disk is the file's to report, a folder that takes no files the folder's
};

constexpr const char* kFileWarning = "Could not write the save file";
constexpr const char* kFolderWarning = "Could not write to the data folder";

// Every step of a save that can fail, each with the error a real disk or folder gives there.
const WriteFault kFaults[] = {
    {"DiskFullAtOnce", "write", ENOSPC, 0, kFileWarning},
    {"DiskFullHalfWay", "write", ENOSPC, 700, kFileWarning},
    {"QuotaHalfWay", "write", EDQUOT, 300, kFileWarning},
    {"FailingDiskOnSync", "fsync", EIO, 0, kFileWarning},
    {"FailingDiskOnClose", "close", EIO, 0, kFileWarning},
    {"ReadOnlyFolder", "open", EROFS, 0, kFolderWarning},
    {"NoPermission", "open", EACCES, 0, kFolderWarning},
    {"RenameRefused", "rename", EACCES, 0, kFolderWarning},
};

class SaveUnderFault : public HostileFolderTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SaveUnderFault, KeepsTheGoodSaveWarnsOnceAndSavesAgainWhenItCan) {
    const WriteFault f = GetParam();
    good_save(100);
    const std::string before = test::read_text(save_path());
    {
        FaultGuard fault(f.op, f.err, "SavedGame.json", f.after);
        for (int coins : {200, 300, 400}) {
            SaveData::Instance().Coins = coins;
            Vela_SaveLoad::SaveProgress();
            EXPECT_EQ(test::read_text(save_path()), before) << "a failed save replaced the good one";
            EXPECT_FALSE(fs::exists(save_path() + ".tmp")) << "the temporary file of a failed save is left behind";
        }
        EXPECT_GT(sy_fault_hits(), 0) << "the fault never struck";
        EXPECT_EQ(warnings_with(f.warning), 1);
        EXPECT_EQ(warnings_with(std::strerror(f.err)), 1);
        EXPECT_EQ(log().count_level(LogLevel::Warning), 1) << warning_lines();
        step_seconds(3.0);  // the game goes on; retries fail quietly
        EXPECT_EQ(log().count_level(LogLevel::Warning), 1) << warning_lines();
        EXPECT_EQ(test::read_text(save_path()), before);
    }
    // The folder takes files again: the game writes what it holds now, without a new change.
    step_seconds(1.2);
    EXPECT_TRUE(log_has("Save file written again --> " + save_path()));
    EXPECT_FALSE(app().system<PendingWrites>().waiting("SavedGame.json"));
    EXPECT_EQ(coins_on_disk_after_restart(), 400);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveUnderFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<WriteFault>& p) { return std::string(p.param.name); });

TEST_F(HostileFolderTest, EachKindOfFailureIsReportedOnce) {
    good_save(1);
    auto save = [](int coins) {
        SaveData::Instance().Coins = coins;
        Vela_SaveLoad::SaveProgress();
    };
    {
        FaultGuard full("write", ENOSPC, "SavedGame.json");
        save(2);
        save(3);
    }
    {
        FaultGuard failing("fsync", EIO, "SavedGame.json");
        save(4);
        save(5);
    }
    {
        FaultGuard full_again("write", ENOSPC, "SavedGame.json");
        save(6);
    }
    EXPECT_EQ(warnings_with("Could not write the save file"), 2);
    EXPECT_EQ(warnings_with(std::strerror(ENOSPC)), 1);
    EXPECT_EQ(warnings_with(std::strerror(EIO)), 1);
    save(7);  // a change saved normally ends the wait for a retry
    EXPECT_TRUE(log_has("Save file written again"));
    EXPECT_EQ(coins_on_disk_after_restart(), 7);
}

TEST_F(HostileFolderTest, PreferencesKeepTheirFileAndAreWrittenAgain) {
    app().prefs().set_int("MASTER_VOLUME", 3);
    ASSERT_TRUE(app().prefs().save());
    const std::string file = data_.file("prefs.json");
    const std::string before = test::read_text(file);
    {
        FaultGuard full("write", ENOSPC, "prefs.json", 10);
        app().prefs().set_int("MASTER_VOLUME", 7);
        EXPECT_FALSE(app().prefs().save());
        EXPECT_FALSE(app().prefs().save());
        EXPECT_EQ(test::read_text(file), before);
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        EXPECT_EQ(warnings_with("Could not write preferences file"), 1);
        step_seconds(2.5);
        EXPECT_EQ(warnings_with("Could not write preferences file"), 1);
    }
    step_seconds(1.2);
    EXPECT_TRUE(log_has("Preferences file written again"));
    restart_app();
    EXPECT_EQ(app().prefs().get_int("MASTER_VOLUME"), 7);
}

// The best times are written like the save: a failing disk keeps the last good file, warns once, leaves no
// temporary file and writes the newest best once the disk takes it; the save is not touched.
TEST_F(HostileFolderTest, BestTimesKeepTheirFileAndAreWrittenAgain) {
    good_save(100);
    const std::string save = test::read_text(save_path());
    ASSERT_TRUE(BestTimes::Record(GameMode::TIME_TRIAL, 1, 50.0f).newBest);
    const std::string file = data_.file("BestTimes.json");
    const std::string before = test::read_text(file);
    {
        FaultGuard failing("fsync", EIO, "BestTimes.json");
        EXPECT_TRUE(BestTimes::Record(GameMode::TIME_TRIAL, 1, 45.0f).newBest);
        EXPECT_TRUE(BestTimes::Record(GameMode::TIME_TRIAL, 1, 40.0f).newBest);
        EXPECT_EQ(test::read_text(file), before);
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        EXPECT_EQ(warnings_with("Could not write the best times file"), 1) << warning_lines();
        step_seconds(2.5);
        EXPECT_EQ(log().count_level(LogLevel::Warning), 1) << warning_lines();
    }
    step_seconds(1.2);
    EXPECT_TRUE(log_has("Best times file written again --> " + file));
    EXPECT_EQ(test::read_text(save_path()), save);
    restart_app();
    EXPECT_FLOAT_EQ(BestTimes::Best(GameMode::TIME_TRIAL, 1).value_or(0), 40.0f);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
}

// A data folder the game cannot use at all (a plain file in its place, a link that points to itself): the
// game starts, plays and exits normally with one warning that names the folder and why, however many
// files it then fails to write, and writes them all once the folder is usable.
struct UnusableFolder {
    const char* name;
    void (*make)(const std::string& path);
    const char* why;
};

const UnusableFolder kUnusableFolders[] = {
    {"AFileWhereTheFolderShouldBe", [](const std::string& p) { test::write_text(p, "not a folder"); }, "Not a directory"},
    {"ALinkThatPointsToItself", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
     "Too many levels of symbolic links"},
};

class UnusableDataFolder : public HostileFolderTest, public ::testing::WithParamInterface<UnusableFolder> {};

TEST_P(UnusableDataFolder, OneWarningAndTheGamePlaysOn) {
    const UnusableFolder u = GetParam();
    app_.reset();
    const std::string folder = data_.file("folder");
    u.make(folder);
    AppOptions o = options();
    o.data_dir = folder;
    app_ = std::make_unique<App>(o);
    register_all_types(app_->types());
    Vela_SaveLoad::LoadProgress();
    SaveData::Instance().Coins = 55;
    Vela_SaveLoad::SaveProgress();
    app().prefs().set_int("GRAPHICS_QUALITY", 1);
    EXPECT_FALSE(app().prefs().save());
    ASSERT_TRUE(load_scene("MainMenu"));
    step_seconds(3.0);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
    EXPECT_EQ(warnings_with(folder), 1) << warning_lines();  // of all the files that could not be written
    EXPECT_EQ(warnings_with("Could not create the data folder " + folder + ": " + u.why), 1);
    EXPECT_EQ(SaveData::Instance().Coins, 55);

    // The player clears the way: the next retry writes both files.
    fs::remove(folder);
    fs::create_directory(folder);
    step_seconds(1.2);
    EXPECT_TRUE(fs::exists(folder + "/SavedGame.json"));
    EXPECT_TRUE(fs::exists(folder + "/prefs.json"));
    EXPECT_EQ(warnings_with(folder), 1) << warning_lines();
    app_.reset();
    app_ = std::make_unique<App>(o);
    register_all_types(app_->types());
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 55);
    EXPECT_EQ(app().prefs().get_int("GRAPHICS_QUALITY"), 1);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableDataFolder, ::testing::ValuesIn(kUnusableFolders),
                         [](const ::testing::TestParamInfo<UnusableFolder>& p) { return std::string(p.param.name); });

// The real game on a data folder that is a link to itself: it used to end at once on an uncaught
// file-system error (exit 134).
TEST(HostileFolderE2E, TheGameRunsOnALinkLoopAsItsDataFolder) {
    test::TempDir work;
    const std::string loop = work.file("L");
    fs::create_symlink("L", loop);
    test::write_text(work.file("timeline.json"), R"([{"t": 0.5, "click": "Canvas/Dialog/Yes"}])");
    std::string out;
    ASSERT_EQ(test::run_command(test::stuntyard_binary() + " --headless --data-dir " + loop + " --log " + work.file("run.log") +
                                    " --input " + work.file("timeline.json") + " --seconds 6", out), 0) << out;
    const std::string log = test::read_text(work.file("run.log"));
    EXPECT_NE(log.find("Main menu ready"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    size_t warnings = 0;
    for (size_t p = log.find("[warning]"); p != std::string::npos; p = log.find("[warning]", p + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << log;
    EXPECT_NE(log.find("Could not create the data folder " + loop + ": Too many levels of symbolic links"), std::string::npos) << log;
}

// A save or preferences file that is a link to itself: one warning each, and the game goes on with a new
// record (the link moved aside, as any save that cannot be read) or empty preferences.
TEST_F(HostileFolderTest, AFileThatIsALinkToItselfGivesOneWarning) {
    app_.reset();
    fs::create_symlink("SavedGame.json", save_path());
    fs::create_symlink("prefs.json", data_.file("prefs.json"));
    make_app();
    EXPECT_EQ(warnings_with("Preferences file " + data_.file("prefs.json") + " could not be read (Too many levels of symbolic links)"), 1);
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(warnings_with("Save file " + save_path() + " could not be read (Too many levels of symbolic links); kept it as " +
                            save_path() + ".corrupt"), 1);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 2) << warning_lines();
    EXPECT_TRUE(fs::is_symlink(save_path() + ".corrupt"));
    app().prefs().set_int("GRAPHICS_QUALITY", 2);
    EXPECT_TRUE(app().prefs().save());
    SaveData::Instance().Coins = 8;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 2) << warning_lines();
    EXPECT_EQ(coins_on_disk_after_restart(), 8);
    EXPECT_EQ(app().prefs().get_int("GRAPHICS_QUALITY"), 2);
}

TEST_F(HostileFolderTest, AFolderThatDisappearsIsMadeAgain) {
    good_save(10);
    fs::remove_all(data_.path());
    SaveData::Instance().Coins = 11;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    EXPECT_EQ(coins_on_disk_after_restart(), 11);
}

// Makes a folder read-only with the kernel's own means: its permissions for an ordinary user (writes then
// fail with EACCES), and for root, whom permissions do not stop, a read-only bind mount of the folder onto
// itself (EROFS) in a mount namespace of this thread's own, so nothing of it is seen elsewhere on the
// machine and it ends with the process.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            error = EACCES;
            ok = ::chmod(dir_.c_str(), 0555) == 0;
            if (!ok) why = std::string("chmod: ") + std::strerror(errno);
            return;
        }
        error = EROFS;
        auto step = [this](bool done, const char* what) {
            if (!done && why.empty()) why = std::string(what) + ": " + std::strerror(errno);
            return done;
        };
        ok = step(::unshare(CLONE_NEWNS) == 0, "unshare(CLONE_NEWNS)") &&
             step(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "making the mounts private") &&
             step(::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind mount") &&
             step(::mount(nullptr, dir_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0, "read-only remount");
        mounted_ = ok;
    }
    ~ReadOnlyFolder() { writable_again(); }
    void writable_again() {
        if (::geteuid() != 0) ::chmod(dir_.c_str(), 0755);
        else if (mounted_ && ::umount2(dir_.c_str(), 0) == 0) mounted_ = false;
    }
    bool ok = false;
    int error = 0;    // what a write into the folder fails with
    std::string why;  // why it could not be made read-only

private:
    std::string dir_;
    bool mounted_ = false;
};

// A read-only folder: the save and the preferences both fail to be written, and the player's log holds
// one warning about the folder, not one for each file; both are written once the folder takes files.
TEST_F(HostileFolderTest, AReadOnlyFolderByPermissions) {
    good_save(20);
    app().prefs().set_int("MASTER_VOLUME", 3);
    ASSERT_TRUE(app().prefs().save());
    const std::string before = test::read_text(save_path());
    ReadOnlyFolder read_only(data_.path());
    // Only a machine that refuses root its own mount namespace (a container without CAP_SYS_ADMIN) gets here.
    if (!read_only.ok) GTEST_SKIP() << "the folder could not be made read-only: " << read_only.why;
    SaveData::Instance().Coins = 21;
    Vela_SaveLoad::SaveProgress();
    app().prefs().set_int("MASTER_VOLUME", 4);
    EXPECT_FALSE(app().prefs().save());
    step_seconds(2.5);  // retries of both fail quietly
    EXPECT_EQ(test::read_text(save_path()), before);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 1) << warning_lines();
    EXPECT_EQ(warnings_with("Could not write to the data folder " + data_.path() + ": " + std::strerror(read_only.error)), 1);
    read_only.writable_again();
    step_seconds(1.2);
    EXPECT_EQ(coins_on_disk_after_restart(), 21);
    EXPECT_EQ(app().prefs().get_int("MASTER_VOLUME"), 4);
}

TEST_F(HostileFolderTest, ALeftoverTemporaryFileIsClearedAtLoad) {
    // What a crash in the middle of a save leaves: a good file and a cut-off temporary one.
    good_save(30);
    test::write_text(save_path() + ".tmp", "{\n    \"playerName\": \"(No");
    test::write_text(data_.file("prefs.json.tmp"), "{\"MASTER");
    EXPECT_EQ(coins_on_disk_after_restart(), 30);
    EXPECT_FALSE(fs::exists(save_path() + ".tmp"));
    EXPECT_FALSE(fs::exists(data_.file("prefs.json.tmp")));
}

// A real small disk (a 256 KB tmpfs, when this machine lets the test mount one): filled up, then made
// read-only, with the kernel's own errors instead of the fault hook's.
class RealSmallDisk : public HostileFolderTest {
protected:
    void SetUp() override {
        mount_ = data_.file("disk");
        std::filesystem::create_directory(mount_);
        std::string out;
        if (::geteuid() != 0 || test::run_command("mount -t tmpfs -o size=256k tmpfs '" + mount_ + "'", out) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << out;
        mounted_ = true;
        app_ = std::make_unique<App>(disk_options());
        register_all_types(app_->types());
    }
    void TearDown() override {
        app_.reset();
        std::string out;
        if (mounted_) test::run_command("umount '" + mount_ + "'", out);
    }
    AppOptions disk_options() {
        AppOptions o = options();
        o.data_dir = mount_;
        return o;
    }
    std::string disk_save() { return mount_ + "/SavedGame.json"; }
    std::string mount_;
    bool mounted_ = false;
};

TEST_F(RealSmallDisk, FullThenReadOnly) {
    Vela_SaveLoad::LoadProgress();
    SaveData::Instance().Coins = 1;
    Vela_SaveLoad::SaveProgress();
    const std::string good = test::read_text(disk_save());
    // Fill the disk to the last block, then make the record bigger than what is left.
    test::write_text(mount_ + "/filler", std::string(400 * 1024, 'x'));
    SaveData::Instance().playerName = std::string(8000, 'n');
    SaveData::Instance().Coins = 2;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(test::read_text(disk_save()), good);
    EXPECT_FALSE(fs::exists(disk_save() + ".tmp"));
    EXPECT_EQ(warnings_with(std::strerror(ENOSPC)), 1);

    std::string out;
    ASSERT_EQ(test::run_command("mount -o remount,ro '" + mount_ + "'", out), 0) << out;
    std::error_code ec;
    EXPECT_FALSE(fs::remove(mount_ + "/filler", ec));  // refused: the disk is read-only now
    SaveData::Instance().Coins = 3;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(test::read_text(disk_save()), good);
    EXPECT_EQ(warnings_with("Could not write to the data folder " + mount_ + ": " + std::strerror(EROFS)), 1);
    step_seconds(2.5);
    EXPECT_EQ(warnings_with("Could not write the save file"), 1);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 2) << warning_lines();

    // Writable and with room again: the game's next retry brings the file up to date.
    ASSERT_EQ(test::run_command("mount -o remount,rw '" + mount_ + "' && rm -f '" + mount_ + "/filler'", out), 0) << out;
    step_seconds(1.2);
    EXPECT_TRUE(log_has("Save file written again"));
    app_.reset();
    app_ = std::make_unique<App>(disk_options());
    register_all_types(app_->types());
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 3);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
}

// The real game, started on a full disk: it plays from the consent dialog to the hub, warns once for
// each file, exits normally and leaves nothing half-written.
TEST(HostileFolderE2E, TheGameRunsOnAFullDisk) {
    test::TempDir data;
    test::TempDir work;
    test::write_text(work.file("timeline.json"), R"([{"t": 0.5, "click": "Canvas/Dialog/Yes"}])");
    const std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + std::string(SY_FAULT_HOOK) +
                            " SY_FAULT=write:ENOSPC SY_FAULT_PATH=" + data.path() + " " + test::stuntyard_binary() +
                            " --headless --data-dir " + data.path() + " --log " + work.file("run.log") +
                            " --input " + work.file("timeline.json") + " --seconds 6";
    std::string out;
    ASSERT_EQ(test::run_command(cmd, out), 0) << out;
    const std::string log = test::read_text(work.file("run.log"));
    EXPECT_NE(log.find("Main menu ready"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    auto count = [&log](const std::string& s) {
        int n = 0;
        for (size_t p = log.find(s); p != std::string::npos; p = log.find(s, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Could not write the save file"), 1) << log;
    EXPECT_EQ(count("Could not write preferences file"), 1) << log;
    for (const auto& e : fs::directory_iterator(data.path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    EXPECT_FALSE(fs::exists(data.file("SavedGame.json")));
}

}  // namespace
}  // namespace sy
