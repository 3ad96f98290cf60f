/*
 * Checks the app's saved settings and its device queries through a fixture that holds one App at a
 * time. The settings tests write values, save or restart, then read back through the new app or
 * straight from the file on disk. A reference taken from app() is stale once the app has been
 * replaced, so it has to be fetched again. The other tests cover which addresses may be opened and
 * how the screen size follows the orientation.
 */
#include <filesystem>

#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class PrefsTest : public AppTest {};

TEST_F(PrefsTest, ValuesKeepTheirTypesAndSurviveARestart) {
    Prefs& p = app().prefs();
    EXPECT_EQ(p.get_int("IsFirsttime"), 0);  // absent reads as the fallback
    EXPECT_FALSE(p.has_key("IsFirsttime"));
    p.set_int("IsFirsttime", 1);
    p.set_float("MASTER_VOLUME", 0.25f);
    p.set_string("name", "Zoë");
    p.set_int("gone", 3);
    p.delete_key("gone");
    EXPECT_EQ(p.get_string("IsFirsttime", "x"), "x");  // asking with another type gives the fallback
    restart_app();  // a clean quit saves
    Prefs& q = app().prefs();
    EXPECT_EQ(q.get_int("IsFirsttime"), 1);
    EXPECT_FLOAT_EQ(q.get_float("MASTER_VOLUME"), 0.25f);
    EXPECT_EQ(q.get_string("name"), "Zoë");
    EXPECT_FALSE(q.has_key("gone"));
}

TEST_F(PrefsTest, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    app().prefs().set_int("a", 1);
    ASSERT_TRUE(app().prefs().save());
    const std::string path = app().prefs().path();
    const std::string before = read_text(path);
    app().prefs().set_int("b", 2);
    ASSERT_TRUE(app().prefs().save());
    // The second save has to change the file, which shows that save() writes the new state and
    // does not stop at an existing file.
    EXPECT_NE(read_text(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PrefsTest, ACorruptOrTruncatedFileReadsAsEmptyWithOneWarning) {
    app().prefs().set_int("a", 1);
    app().prefs().save();
    const std::string path = app().prefs().path();
    const std::string good = read_text(path);
    for (const std::string& bad : {good.substr(0, good.size() / 2), std::string("\x01\x02garbage"), std::string(""), std::string("[1,2]")}) {
        // Quitting saves, so the old app has to be gone before the bad text is written; otherwise
        // its save would replace that text.
        app_.reset();
        write_text(path, bad);
        make_app();
        EXPECT_EQ(app().prefs().get_int("a", -1), -1);
        if (!bad.empty()) {
            EXPECT_EQ(log().count_level(LogLevel::Warning), 1);
        }
        app().prefs().set_int("a", 2);  // and the game goes on writing
        EXPECT_TRUE(app().prefs().save());
        // Reading the file instead of the getter shows that the new value reached the disk as
        // valid JSON.
        EXPECT_EQ(nlohmann::json::parse(read_text(path))["a"]["i"], 2);
    }
}

TEST_F(PrefsTest, OnlyWebAndStoreAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case c : {Case{"https://example.com/privacy", true}, Case{"http://example.com", true},
                         Case{"market://details?id=com.vela.game", true}, Case{"file:///etc/passwd", false},
                         Case{"javascript:alert(1)", false}, Case{"https://x.com/a b", false},
                         Case{"https://x.com/;rm -rf ~", false}, Case{"-flag", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app().device().open_url(c.url), c.ok);
    }
    // Refused addresses leave no record: of the eight cases only the two web ones and the market
    // one are counted.
    EXPECT_EQ(app().device().opened_urls().size(), 3u);
}

TEST_F(PrefsTest, DeviceReportsOverridesAndTurnsWithOrientation) {
    EXPECT_EQ(app().device().system_memory_mb(), 4096);
    EXPECT_EQ(app().device().persistent_data_path(), data_.path());
    int calls = 0;
    app().device().screen_listeners().push_back([&calls] { ++calls; });
    app().device().set_orientation(Orientation::Portrait);
    EXPECT_EQ(app().device().screen_width(), 720);
    EXPECT_EQ(app().device().screen_height(), 1280);
    app().device().set_orientation(Orientation::LandscapeLeft);
    EXPECT_EQ(app().device().screen_width(), 1280);
    // One call for each of the two orientation changes.
    EXPECT_EQ(calls, 2);
    // The fixture's flag takes effect when an app is built, hence the restart.
    offline_ = true;
    restart_app();
    EXPECT_EQ(app().device().internet_reachability(), Reachability::NotReachable);
}

}  // namespace
}  // namespace sy::test
