// The daily calendar as shipped: stamps in the device's culture, one claim a day on the device's clock, the
// extra day, a clock set back and a stamp that no longer reads.
#include "menus/vela_daily_rewards.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/vela_save_load.hpp"
#include "menus/culture_date_time.hpp"
#include "menus/vela_main_menu.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/image.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// Drives the daily calendar through the hub scene and judges it by its panels, the save data and
// the saved file. The CultureDateTime tests check the text form of a stamp by itself, and the
// DailyTest ones check what the calendar makes of such a stamp. Time passes by moving the device
// clock's offset and restarting the app, so a claim or an extra day counts after a relaunch only
// if it was stored. A test that edits SaveData and then restarts must save first.
constexpr double kHour = 3600.0;

TEST(CultureDateTimeTest, TheSmallestDateAndTodayReadBackInEveryCulture) {
    // The time has to be whole seconds (12345000 ms is 12345 s): the round trip below compares for
    // equality, and a stamp's text carries no fraction.
    const double today = 1766563200000.0 + 12345000.0;  // a December afternoon, whole seconds
    for (const char* c : {"en_US", "de_DE", "fr_FR", "ja_JP", "ar_EG", "th_TH"}) {
        SCOPED_TRACE(c);
        CultureDateTime f(c);
        const std::string min_text = f.format(CultureDateTime::min_value());
        ASSERT_TRUE(f.parse(min_text).has_value()) << min_text;
        EXPECT_EQ(*f.parse(min_text), CultureDateTime::min_value()) << min_text;
        EXPECT_EQ(f.format(*f.parse(min_text)), min_text);
        EXPECT_EQ(*f.parse(f.format(today)), today);
    }
    EXPECT_EQ(CultureDateTime("en_US").format(CultureDateTime::min_value()), kMinDateTimeText);
}

TEST(CultureDateTimeTest, OnlyAWholeStampOfTheSameCultureReads) {
    const CultureDateTime en("en_US"), de("de_DE");
    const double t = 1766563200000.0;
    EXPECT_FALSE(en.parse(de.format(t)).has_value());
    EXPECT_FALSE(de.parse(en.format(t)).has_value());
    EXPECT_FALSE(en.parse(en.format(t) + " tomorrow").has_value());
    EXPECT_FALSE(en.parse("").has_value());
    // Month 13 and day 45 are both out of range; a reader that normalised them would arrive at 14
    // February 2027.
    EXPECT_FALSE(en.parse("13/45/2026 9:00:00 AM").has_value()) << "no rolling over into another date";
}

TEST(CultureDateTimeTest, TheDeviceCultureIsTheProcessLocale) {
    struct Case {
        const char* all;
        const char* lang;
        const char* want;
    } cases[] = {{"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}, {nullptr, "ja_JP.UTF-8", "ja_JP"}, {"C", "fr_FR", "en_US"},
                 {nullptr, "POSIX", "en_US"}, {nullptr, nullptr, "en_US"}};
    // Each case sets or clears both variables, since the environment outlives the iteration.
    // LC_ALL wins over LANG, the encoding suffix is dropped, and C, POSIX or nothing at all give
    // en_US. In the third case C does so even though LANG names fr_FR.
    for (const Case& c : cases) {
        c.all ? setenv("LC_ALL", c.all, 1) : unsetenv("LC_ALL");
        unsetenv("LC_TIME");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(CultureDateTime::device_culture(), c.want) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }
}

class DailyTest : public MenuTest {
protected:
    // The locale is fixed before the base SetUp runs, so what that starts already sees en_US,
    // whatever the machine or an earlier test left behind.
    void SetUp() override {
        unsetenv("LC_ALL");
        unsetenv("LC_TIME");
        setenv("LANG", "en_US.UTF-8", 1);
        MenuTest::SetUp();
        // A player who has had the welcome: the calendar is the hub's first window.
        app().prefs().set_int("FIRST_TIME", 1);
        app().prefs().save();
    }
    // Looked up on each call, because a relaunch builds the scene anew and a reference kept across
    // it would be stale.
    Vela_DailyRewards& calendar() { return *obj("DailyRewards")->get_component<Vela_DailyRewards>(); }
    // Reopens the hub `hours` later on the device's clock.
    void relaunch_after(double hours) {
        // The offset adds up over calls: 23.9 and then 0.2 hours leave the clock 24.1 hours ahead.
        // It goes to the device after the restart but before the hub opens, because the calendar
        // decides on opening whether a reward is due.
        offset_ += hours * kHour;
        restart_app();
        app().device().clock_offset_seconds = offset_;
        open_hub();
    }
    // Claims, and closes the claim's result as the player does (the extra-day offer comes after it).
    void claim_and_settle() {
        calendar().ClaimReward();
        step_seconds(1.0);
        if (active("Canvas/CollectPanel")) click("Canvas/CollectPanel/Card/Ok");
        step(2);
    }
    double offset_ = 0.0;
};

TEST_F(DailyTest, ANewPlayerClaimsTheFirstCardOnceAndTheNextOneADayLater) {
    open_hub();
    EXPECT_TRUE(active("Canvas/DailyPanel")) << "a reward that is due opens the calendar";
    EXPECT_TRUE(calendar().isRewardAvailable);
    EXPECT_EQ(text_of("Canvas/DailyPanel/Card/Status"), "CLAIM YOUR REWARD!");
    EXPECT_EQ(text_of("Canvas/DailyPanel/Card/Cards/Day1/Text Reward"), "1000 Coins");
    EXPECT_EQ(text_of("Canvas/DailyPanel/Card/Cards/Day7/Text Reward"), "UNLOCK ALL PLAYERS");
    const int before = SaveData::Instance().Coins;
    ASSERT_TRUE(click("Canvas/DailyPanel/Card/Claim"));
    // Neither this tap nor the direct call after it has its own check; the balance of exactly 1000
    // more is what shows that the repeated claims paid nothing.
    click("Canvas/DailyPanel/Card/Claim");  // double tap
    calendar().ClaimReward();
    step_seconds(1.0);
    EXPECT_EQ(SaveData::Instance().Coins, before + 1000);
    EXPECT_EQ(saved()["Coins"], before + 1000);
    EXPECT_EQ(text_of("Canvas/CollectPanel/Card/Text Info"), "You've Got 1000 Coins");
    EXPECT_EQ(text_of("Canvas/DailyPanel/Card/Status"), "COME BACK ON NEXT DAY!");
    EXPECT_TRUE(saved()["dailyRewardsData"]["rewards"][0]["isClaimed"]);
    // The index counts from 0, so 1 is the second card. The claim moves it on, not time: it is
    // still 1 after 24.1 hours.
    EXPECT_EQ(calendar().currentRewardDay, 1);

    relaunch_after(23.9);
    EXPECT_FALSE(calendar().isRewardAvailable);
    EXPECT_FALSE(active("Canvas/DailyPanel"));
    relaunch_after(0.2);
    EXPECT_TRUE(calendar().isRewardAvailable);
    EXPECT_EQ(calendar().currentRewardDay, 1);
}

TEST_F(DailyTest, TheExtraDayOpensTheNextCardOnceADayAndIsKept) {
    open_hub();
    claim_and_settle();
    ASSERT_TRUE(active("Canvas/ExtraDayOffer"));
    // The offer shows the day it stands for: day 2 is a car, not coins.
    EXPECT_EQ(text_of("Canvas/ExtraDayOffer/Card/Reward/Text Reward"), "DAY 2\nDUNE HOPPER");
    EXPECT_EQ(obj("Canvas/ExtraDayOffer/Card/Reward/Image Reward")->get_component<Image>()->sprite, "textures/menus/icon_car.png");
    calendar().AdvanceOneDay();
    EXPECT_TRUE(calendar().isRewardAvailable);
    EXPECT_FALSE(active("Canvas/ExtraDayOffer"));
    EXPECT_EQ(text_of("Canvas/ExtraDayDialog/Card/Reward/Text Reward"), "DAY 2\nDUNE HOPPER");
    calendar().AdvanceOneDay();  // no second extra day before the next claim

    // Closing and opening the calendar again, and leaving the game, keep the day taken.
    obj("Canvas/DailyPanel")->set_active(false);
    calendar().ShowDailyRewardsPanel(true);
    EXPECT_TRUE(calendar().isRewardAvailable) << "reopening the calendar lost the extra day";
    relaunch_after(0.1);
    EXPECT_TRUE(calendar().isRewardAvailable) << "leaving the game lost the extra day";
    EXPECT_EQ(calendar().currentRewardDay, 1);

    SaveData::Instance().players = {{"Rookie", false}, {"Dune Hopper", true}};
    claim_and_settle();  // day 2: the vehicle card
    EXPECT_FALSE(SaveData::Instance().players[1].Locked);
    EXPECT_EQ(text_of("Canvas/CollectPanel/Card/Text Info"), "You've Unlocked DUNE HOPPER");
    EXPECT_FALSE(active("Canvas/ExtraDayOffer")) << "no offer while the extra day was taken less than a day ago";
    calendar().AdvanceOneDay();
    EXPECT_FALSE(calendar().isRewardAvailable) << "the extra day was taken less than a day ago";
    // This clears both waits at once: the one after the claim just made and the one after the
    // extra day, taken 0.1 hours before it. The claim that follows is day 3, so the offer shows
    // day 4.
    relaunch_after(24.1);
    EXPECT_TRUE(calendar().isRewardAvailable);
    claim_and_settle();
    EXPECT_TRUE(active("Canvas/ExtraDayOffer")) << "a day later the extra day can be had again";
    EXPECT_EQ(text_of("Canvas/ExtraDayOffer/Card/Reward/Text Reward"), "DAY 4\nREMOVE ADS");
}

TEST_F(DailyTest, AClockSetBackAndForwardAgainDoesNotCutTheWaitShort) {
    open_hub();
    claim_and_settle();
    const int coins = SaveData::Instance().Coins;
    // Only the clock moves back; the stamp has to stay at the real claim. Were it rewritten to the
    // earlier time, the return by 72.1 hours would pass for a wait of three days and open the next
    // card.
    relaunch_after(-72);
    EXPECT_FALSE(calendar().isRewardAvailable);
    EXPECT_TRUE(log_has("The device clock is behind the last daily reward claim"));
    EXPECT_EQ(SaveData::Instance().Coins, coins);
    relaunch_after(72.1);  // the clock put right again, a few minutes after the claim
    EXPECT_FALSE(calendar().isRewardAvailable) << "setting the clock back and forward skipped the day's wait";
    relaunch_after(23.9);  // a day and six minutes after the claim
    EXPECT_TRUE(calendar().isRewardAvailable);
}

// After the seventh card the last card is offered again each further day, not the first one.
TEST_F(DailyTest, AfterTheSeventhCardTheLastCardComesAgain) {
    open_hub();
    auto& data = *SaveData::Instance().dailyRewardsData;
    for (auto& r : data.rewards) r.isClaimed = true;
    data.lastRewardClaimTime = CultureDateTime("en_US").format(app().device().now_ms() - 25 * kHour * 1000.0);
    Vela_SaveLoad::SaveProgress();
    relaunch_after(0);
    EXPECT_TRUE(calendar().isRewardAvailable);
    // With all seven cards claimed the index stays on 6, the last card, instead of running on to 7
    // or starting again at 0.
    EXPECT_EQ(calendar().currentRewardDay, 6);
    EXPECT_TRUE(interactable("Canvas/DailyPanel/Card/Cards/Day7"));
    EXPECT_FALSE(interactable("Canvas/DailyPanel/Card/Cards/Day1"));
    claim_and_settle();
    EXPECT_EQ(text_of("Canvas/CollectPanel/Card/Text Info"), "You've Unlocked All Cars");
    EXPECT_FALSE(active("Canvas/ExtraDayOffer")) << "no extra day after the last card";
    relaunch_after(1);
    EXPECT_FALSE(calendar().isRewardAvailable);
    EXPECT_EQ(calendar().currentRewardDay, 6);
}

TEST_F(DailyTest, AStampFromAnotherCultureCountsAsTheEarliestDateWithOneWarning) {
    open_hub();
    claim_and_settle();
    // The stamp holds the present time, so a calendar that could read it would make the player
    // wait. That the reward is due below shows the text was taken as the earliest date.
    SaveData::Instance().dailyRewardsData->lastRewardClaimTime = CultureDateTime("de_DE").format(app().device().now_ms());
    Vela_SaveLoad::SaveProgress();
    const int coins = SaveData::Instance().Coins;
    restart_app();
    open_hub();
    // Showing the calendar a second time gives the warning another chance to appear; the count
    // below must still be 1.
    calendar().ShowDailyRewardsPanel(true);
    EXPECT_TRUE(calendar().isRewardAvailable);
    EXPECT_EQ(calendar().currentRewardDay, 1) << "the claims made so far are kept";
    EXPECT_EQ(SaveData::Instance().Coins, coins);
    EXPECT_EQ(log().count("cannot be read in culture en_US"), 1);
}

TEST_F(DailyTest, WrittenInTheDeviceCulture) {
    // LC_ALL outranks the LANG that SetUp wrote, and it must be set before the hub opens and
    // stores its first stamp.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    open_hub();
    const std::string stamp = saved()["dailyRewardsData"]["lastRewardClaimTime"];
    EXPECT_EQ(stamp, "1.1.0001 00:00:00");
    claim_and_settle();
    const std::string claimed = saved()["dailyRewardsData"]["lastRewardClaimTime"];
    EXPECT_TRUE(CultureDateTime("de_DE").parse(claimed).has_value()) << claimed;
    relaunch_after(1);
    EXPECT_FALSE(calendar().isRewardAvailable);
    EXPECT_FALSE(log_has("cannot be read"));
}

// A coin card counts the balance up from what it was, not from 0.
TEST_F(DailyTest, ACoinCardCountsUpFromTheOldBalance) {
    open_hub();
    SaveData::Instance().Coins = 500;
    // Puts 500 into the label before the claim, so the counter has a known starting point on its
    // way to 1500.
    obj("Menu")->get_component<Vela_MainMenu>()->UpdateCoins();
    calendar().ClaimReward();
    int lowest = 1 << 30;
    // The limit of 600 frames makes a counter that sticks fail the test instead of hanging it.
    for (int frame = 0; frame < 600 && text_of("Canvas/TopBar/Coins/Value") != "1500"; ++frame) {
        step();
        lowest = std::min(lowest, std::stoi(text_of("Canvas/TopBar/Coins/Value")));
    }
    EXPECT_GE(lowest, 500);
    EXPECT_EQ(text_of("Canvas/TopBar/Coins/Value"), "1500");
}

TEST_F(DailyTest, ACoinCardPaysWholeCoins) {
    open_hub();
    calendar().rewards[0].rewardAmount = 250.7f;  // as a configured amount with a fraction
    const int before = SaveData::Instance().Coins;
    claim_and_settle();
    // The fraction is cut off: 250.7 pays 250, where rounding would pay 251.
    EXPECT_EQ(SaveData::Instance().Coins, before + 250);
}

}  // namespace
}  // namespace sy::test
