// The save file and the preferences under a hostile data folder: a full disk, a failing disk, a read-only
// folder (through the file-system fault hook, tests/faults), a file where the folder should be and a folder
// that disappears. The game goes on, warns once per kind of failure, keeps the last good file untouched,
// leaves no temporary file behind and writes again as soon as the folder takes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/register_all.hpp"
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
};

// Every step of a save that can fail, each with the error a real disk or folder gives there.
const WriteFault kFaults[] = {
    {"DiskFullAtOnce", "write", ENOSPC, 0},
    {"DiskFullHalfWay", "write", ENOSPC, 700},
    {"QuotaHalfWay", "write", EDQUOT, 300},
    {"FailingDiskOnSync", "fsync", EIO, 0},
    {"FailingDiskOnClose", "close", EIO, 0},
    {"ReadOnlyFolder", "open", EROFS, 0},
    {"NoPermission", "open", EACCES, 0},
    {"RenameRefused", "rename", EACCES, 0},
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
        EXPECT_EQ(warnings_with("Could not write the save file"), 1);
        EXPECT_EQ(warnings_with(std::strerror(f.err)), 1);
        step_seconds(3.0);  // the game goes on; retries fail quietly
        EXPECT_EQ(warnings_with("Could not write the save file"), 1);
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

TEST_F(HostileFolderTest, AFileWhereTheFolderShouldBe) {
    // The data folder is a plain file: nothing can be written below it, and the game still runs.
    app_.reset();
    const std::string blocked = data_.file("blocked");
    test::write_text(blocked, "not a folder");
    AppOptions o = options();
    o.data_dir = blocked;
    app_ = std::make_unique<App>(o);
    register_all_types(app_->types());
    EXPECT_TRUE(log_has("Could not create the data folder"));
    Vela_SaveLoad::LoadProgress();
    SaveData::Instance().Coins = 55;
    Vela_SaveLoad::SaveProgress();
    app().prefs().set_int("GRAPHICS_QUALITY", 1);
    EXPECT_FALSE(app().prefs().save());
    EXPECT_EQ(warnings_with("Could not write the save file"), 1);
    EXPECT_EQ(warnings_with("Could not write preferences file"), 1);
    ASSERT_TRUE(load_scene("MainMenu"));
    step_seconds(2.0);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
    EXPECT_EQ(test::read_text(blocked), "not a folder");

    // The player clears the way: the next retry writes both files.
    fs::remove(blocked);
    fs::create_directory(blocked);
    step_seconds(1.2);
    EXPECT_TRUE(fs::exists(blocked + "/SavedGame.json"));
    EXPECT_TRUE(fs::exists(blocked + "/prefs.json"));
    EXPECT_EQ(warnings_with("Could not write the save file"), 1);
}

TEST_F(HostileFolderTest, AFolderThatDisappearsIsMadeAgain) {
    good_save(10);
    fs::remove_all(data_.path());
    SaveData::Instance().Coins = 11;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    EXPECT_EQ(coins_on_disk_after_restart(), 11);
}

TEST_F(HostileFolderTest, AReadOnlyFolderByPermissions) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions; the fault hook rows cover a read-only folder";
    good_save(20);
    const std::string before = test::read_text(save_path());
    ::chmod(data_.path().c_str(), 0555);
    SaveData::Instance().Coins = 21;
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(test::read_text(save_path()), before);
    EXPECT_EQ(warnings_with(std::strerror(EACCES)), 1);
    ::chmod(data_.path().c_str(), 0755);
    step_seconds(1.2);
    EXPECT_EQ(coins_on_disk_after_restart(), 21);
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
    EXPECT_EQ(warnings_with(std::strerror(EROFS)), 1);
    step_seconds(2.5);
    EXPECT_EQ(warnings_with("Could not write the save file"), 2);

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
