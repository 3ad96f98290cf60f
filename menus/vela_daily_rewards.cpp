/*
 * Runs a calendar of reward cards: it works out from a stored claim stamp whether a card is due,
 * draws the cards, pays the current one and can bring the next one forward by a day. awake joins
 * the save record to the card list; after that CheckForAvailebleReward decides and UpdateUi draws,
 * in that order, because drawing reads the flag the check has set. A claim changes the record and
 * saves it first, then leaves the coin animation and the extra-day offer to routines. Times are
 * milliseconds held as doubles and become text through write_stamp and read_stamp.
 */
#include "menus/vela_daily_rewards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/helper.hpp"
#include "core/royal_collecting_controller.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "menus/culture_date_time.hpp"
#include "menus/saved_vehicles.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {

constexpr double kDayMs = 24.0 * 3600.0 * 1000.0;

// 250 → "250", 250.7 → "250.7".
std::string number_text(float v) {
    char buf[32];
    // %g keeps six significant digits, so 999999 prints in full while 1000000 comes out as 1e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Whole days of an interval, truncated toward zero.
long long whole_days(double ms) { return static_cast<long long>(std::trunc(ms / kDayMs)); }

// A null card, a missing child and a child without the component all end in null, so callers test
// one pointer and a card may leave parts out.
Text* child_text(GameObject* card, const char* name) {
    GameObject* c = card ? Helper::FindChildByName(card, name) : nullptr;
    return c ? c->get_component<Text>() : nullptr;
}

Image* child_image(GameObject* card, const char* name) {
    GameObject* c = card ? Helper::FindChildByName(card, name) : nullptr;
    return c ? c->get_component<Image>() : nullptr;
}

}  // namespace

// The strings stand apart from the member names: renaming a member leaves its described name
// unchanged until the string is edited too.
void Vela_RewardItem::describe(Describer<Vela_RewardItem, Vela_RewardItem>& d) {
    d.field("day", &Vela_RewardItem::day)
        .field("rewardName", &Vela_RewardItem::rewardName)
        .field("rewardImage", &Vela_RewardItem::rewardImage)
        .field("rewardType", &Vela_RewardItem::rewardType)
        .field("rewardAmount", &Vela_RewardItem::rewardAmount)
        .field("playerIndexToUnlock", &Vela_RewardItem::playerIndexToUnlock)
        .field("claimed", &Vela_RewardItem::claimed)
        .field("rewardUiObject", &Vela_RewardItem::rewardUiObject);
}

// Registers the set-up fields and the operations that can be bound by name. Running state such as
// currentRewardDay and isRewardAvailable is left out, since the check works it out again from the
// record.
void Vela_DailyRewards::describe(Describe<Vela_DailyRewards>& d) {
    d.field("isDebug", &Vela_DailyRewards::isDebug)
        .field("initOnEnable", &Vela_DailyRewards::initOnEnable)
        .field("rewards", &Vela_DailyRewards::rewards)
        .field("useSpriteSwaps", &Vela_DailyRewards::useSpriteSwaps)
        .field("claimedBgSprite", &Vela_DailyRewards::claimedBgSprite)
        .field("unclaimedAvailableBgSprite", &Vela_DailyRewards::unclaimedAvailableBgSprite)
        .field("claimedColor", &Vela_DailyRewards::claimedColor)
        .field("unclaimedAvailableColor", &Vela_DailyRewards::unclaimedAvailableColor)
        .field("debugPanel", &Vela_DailyRewards::debugPanel)
        .field("dailyRewardsPanel", &Vela_DailyRewards::dailyRewardsPanel)
        .field("rewardCollectPanel", &Vela_DailyRewards::rewardCollectPanel)
        .field("timeDueText", &Vela_DailyRewards::timeDueText)
        .field("claimBtn", &Vela_DailyRewards::claimBtn)
        .field("totalcash", &Vela_DailyRewards::totalcash)
        .field("rewardScript", &Vela_DailyRewards::rewardScript)
        .field("extraDayCards", &Vela_DailyRewards::extraDayCards)
        .field("OnRewardClaim", &Vela_DailyRewards::OnRewardClaim)
        .op("ClaimReward", &Vela_DailyRewards::ClaimReward)
        .op("AdvanceOneDay", &Vela_DailyRewards::AdvanceOneDay)
        .op("ShowDailyRewardsPanel", &Vela_DailyRewards::ShowDailyRewardsPanel)
        .op("InitDailyRewards", &Vela_DailyRewards::InitDailyRewards)
        .op("updateDataOnClaimed", &Vela_DailyRewards::updateDataOnClaimed);
}

Vela_DailyRewards::Vela_DailyRewards() = default;
// Defined here and not in the header, because the unique_ptr to CultureDateTime needs the complete
// type to delete it and the header only declares that class.
Vela_DailyRewards::~Vela_DailyRewards() = default;

// Built the first time a stamp is read or written and then reused, which is why the stamp methods
// are not const.
const CultureDateTime& Vela_DailyRewards::culture() {
    if (!culture_) culture_ = std::make_unique<CultureDateTime>();
    return *culture_;
}

// In debug mode the clock stands still: debugNowTime is taken once in awake and moves on when
// AdvanceOneDay adds a day to it.
double Vela_DailyRewards::now() const { return isDebug ? debugNowTime : app().device().now_ms(); }

std::string Vela_DailyRewards::write_stamp(double ms) { return culture().format(ms); }

// Gives callers a usable time whatever text the record holds. The warning is keyed by the text
// alone, so a bad stamp that is read at each check, or stands in both fields, is logged once,
// under the label that met it first.
double Vela_DailyRewards::read_stamp(const std::string& text, const char* what) {
    if (auto ms = culture().parse(text)) return *ms;
    // The new-record text is the smallest date in any culture.
    if (text == kMinDateTimeText) return CultureDateTime::min_value();
    // Written in another culture, or edited: the smallest date, so the next reward is simply available.
    if (warned_.insert(text).second)
        app().log().warning(std::string("Daily reward ") + what + " \"" + text + "\" cannot be read in culture " +
                            culture().culture() + "; counting it as the earliest date");
    return CultureDateTime::min_value();
}

// Sets DataBaseInstance, which the check, the claim and the extra day all need; until then they do
// nothing.
void Vela_DailyRewards::awake() {
    debugNowTime = app().device().now_ms();
    // The calendar may write the record below, so the save must be in memory first.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    DataBaseInstance = &SaveData::Instance();
    auto& data = DataBaseInstance->dailyRewardsData;
    if (data && !data->rewards.empty()) {
        // Flags are matched by position, not by the day text, so reordering the cards hands a
        // stored claim to a different card. The loop ends with the shorter list: with seven cards
        // and five stored flags, the last two cards keep the flag they were set up with.
        for (size_t i = 0; i < rewards.size() && i < data->rewards.size(); ++i) rewards[i].claimed = data->rewards[i].isClaimed;
    } else {
        Vela_DailyRewardsSaveableData fresh;
        for (const auto& r : rewards) fresh.rewards.push_back({r.day, r.claimed});
        // Both stamps begin at the earliest date, so for a new record far more than one day has
        // passed: the first card is due at once and the extra day is not held back.
        fresh.lastRewardClaimTime = write_stamp(CultureDateTime::min_value());
        fresh.lastTimeExtraReward = fresh.lastRewardClaimTime;
        // data refers to the field inside the record, so this assignment is what puts the new
        // calendar into the save.
        data = std::move(fresh);
        Vela_SaveLoad::SaveProgress();
    }
    if (Text* t = totalcash.get()) t->set_text(std::to_string(DataBaseInstance->Coins));
}

// With initOnEnable off the calendar stays as it is until InitDailyRewards or
// ShowDailyRewardsPanel is called.
void Vela_DailyRewards::on_enable() {
    if (!initOnEnable) return;
    CheckForAvailebleReward();
    UpdateUi();
}

void Vela_DailyRewards::InitDailyRewards() {
    CheckForAvailebleReward();
    UpdateUi();
}

// UpdateUi opens the panel by itself when a reward is due; forceShow opens it on the other days as
// well. Passing false does not close a panel that is already open.
void Vela_DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
    CheckForAvailebleReward();
    UpdateUi();
    if (forceShow)
        if (GameObject* p = dailyRewardsPanel.get()) p->set_active(true);
}

// The Image must sit on the card object itself; without one the card keeps its look. index is the
// position in rewards, counted from zero.
void Vela_DailyRewards::set_card_look(Vela_RewardItem& item, bool claimed_look, int index) {
    GameObject* card = item.rewardUiObject.get();
    if (!card) return;
    Image* bg = card->get_component<Image>();
    if (!bg) return;
    // The seventh card is always tinted.
    if (useSpriteSwaps && index != 6) bg->set_sprite(claimed_look ? claimedBgSprite : unclaimedAvailableBgSprite);
    else bg->color = claimed_look ? claimedColor : unclaimedAvailableColor;
}

// Finds the current card, the first one whose flag in the record is not set, and greys out those
// before it. With flags yes, yes, no, cards 0 and 1 get the claimed look and dead buttons,
// currentRewardDay becomes 2 and the walk stops, so later cards are not touched.
void Vela_DailyRewards::walk_cards() {
    auto& data = DataBaseInstance->dailyRewardsData;
    if (!data) return;
    // With every card claimed the last one stays current, and its reward comes again each further day.
    const size_t cards = std::min(data->rewards.size(), rewards.size());
    // Set before the loop, as the value that remains when no unclaimed card is found. With no
    // cards at all currentRewardDay keeps its former value.
    if (cards > 0) currentRewardDay = static_cast<int>(cards) - 1;
    for (size_t i = 0; i < cards; ++i) {
        Vela_RewardItem& item = rewards[i];
        GameObject* card = item.rewardUiObject.get();
        if (data->rewards[i].isClaimed) {
            set_card_look(item, true, static_cast<int>(i));
            if (card) {
                if (Button* b = card->get_component<Button>()) b->set_interactable(false);
                if (Animator* a = card->get_component<Animator>()) a->set_enabled(false);
            }
            continue;
        }
        currentRewardDay = static_cast<int>(i);
        set_card_look(item, false, static_cast<int>(i));
        break;
    }
}

void Vela_DailyRewards::CheckForAvailebleReward() {
    if (!DataBaseInstance || !DataBaseInstance->dailyRewardsData) return;
    auto& data = *DataBaseInstance->dailyRewardsData;
    // A taken extra day is in the claim stamp itself (moved a day back), so it outlives the calendar and the run.
    const double last = read_stamp(data.lastRewardClaimTime, "claim stamp");
    const double elapsed = now() - last;
    if (elapsed < 0.0 && warned_.insert("clock behind").second)
        // The clock was set back past the last claim. Nothing is due until a full day after that claim, as the
        // clock then reads, so setting it back and forward again does not cut the day's wait short.
        app().log().warning("The device clock is behind the last daily reward claim; the next reward waits for a day after it");
    // Has to come before the block below: the walk switches off the button of a claimed card, and
    // the last card, when it comes again, must have its button switched back on afterwards.
    walk_cards();
    // Truncation makes 23 hours 59 minutes count as 0 days and 47 hours as 1; a negative interval
    // gives 0 or less, so nothing is due. Three missed days still make one card due, because the
    // claim then stamps the current time.
    const long long days = whole_days(elapsed);
    isRewardAvailable = days > 0;
    if (isRewardAvailable && currentRewardDay >= 0 && currentRewardDay < static_cast<int>(rewards.size())) {
        Vela_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
        set_card_look(item, false, currentRewardDay);  // also the last card when it comes again
        if (GameObject* card = item.rewardUiObject.get()) {
            if (Button* b = card->get_component<Button>()) b->set_interactable(true);
            if (Animator* a = card->get_component<Animator>()) a->set_enabled(true);
        }
    }
    if (Button* b = claimBtn.get()) b->set_interactable(isRewardAvailable);
    // The remainder within the day, in seconds, for the log alone. After 25.5 hours it is 5400,
    // which prints as 1 hour, 30 minutes and 0 seconds; a negative interval is raised to 0 first.
    const long long rest = static_cast<long long>(std::fmod(std::max(elapsed, 0.0), kDayMs) / 1000.0);
    app().log().log("DAYS PASSED ==== " + std::to_string(days) + "  Hours  " + std::to_string(rest / 3600) + "motines  " +
                    std::to_string(rest / 60 % 60) + "secounds   " + std::to_string(rest % 60) +
                    "  --- isRewardAvailable = " + (isRewardAvailable ? "True" : "False"));
}

void Vela_DailyRewards::UpdateUi() {
    if (isDebug)
        if (GameObject* p = debugPanel.get()) p->set_active(true);
    // A refresh ends routines still waiting, such as CoinSequence or PostClaim. The reward and its
    // claim flag are already saved by then, so what is cut short is the display and the follow-up.
    stop_all_routines();
    if (isRewardAvailable) {
        if (GameObject* p = dailyRewardsPanel.get()) p->set_active(true);
        if (Text* t = timeDueText.get()) t->set_text("CLAIM YOUR REWARD!");
    } else if (Text* t = timeDueText.get()) {
        t->set_text("COME BACK ON NEXT DAY!");
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        const Vela_RewardItem& r = rewards[i];
        GameObject* card = r.rewardUiObject.get();
        if (!card) continue;
        // The number comes from the position in the list, not from the item's day text.
        if (Text* t = child_text(card, "Text Day")) t->set_text("DAY " + std::to_string(i + 1));
        if (Image* img = child_image(card, "Image Reward")) img->set_sprite(r.rewardImage);
        if (Text* t = child_text(card, "Text Reward")) t->set_text(card_reward_text(r));
    }
}

// The switch has no default, so a new reward type shows an empty text until it gets a case here;
// ClaimReward has a second switch that needs one too.
std::string Vela_DailyRewards::card_reward_text(const Vela_RewardItem& r) const {
    switch (r.rewardType) {
        case RewardType::COINS: return number_text(r.rewardAmount) + " " + r.rewardName;
        case RewardType::PLAYER: return r.rewardName;
        case RewardType::REMOVE_ADS: return "REMOVE ADS";
        case RewardType::UNLOCK_ALL_PLAYERS: return "UNLOCK ALL PLAYERS";
        case RewardType::UNLOCK_EVERYTHING: return "UNLOCK EVERYTHING";
    }
    return {};
}

// An index outside the list is ignored and the cards keep what they showed.
void Vela_DailyRewards::fill_extra_day_cards(int index) {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return;
    const Vela_RewardItem& r = rewards[static_cast<size_t>(index)];
    for (const auto& h : extraDayCards) {
        GameObject* card = h.get();
        if (!card) continue;
        if (Image* img = child_image(card, "Image Reward")) img->set_sprite(r.rewardImage);
        if (Text* t = child_text(card, "Text Reward")) t->set_text("DAY " + std::to_string(index + 1) + "\n" + card_reward_text(r));
    }
}

bool Vela_DailyRewards::extra_day_allowed() {
    if (!DataBaseInstance || !DataBaseInstance->dailyRewardsData) return false;
    const double taken = read_stamp(DataBaseInstance->dailyRewardsData->lastTimeExtraReward, "extra-day stamp");
    // A stamp that lies ahead of the clock gives zero or a negative count, so the extra day is
    // refused until a full day after that stamp.
    return whole_days(now() - taken) > 0;
}

// Pays the current card in a fixed order: grant, mark as claimed, stamp, save, and only then the
// panels and the follow-up routine.
void Vela_DailyRewards::ClaimReward() {
    // A second tap (or a card pressed while nothing is due) must not pay again.
    if (!isRewardAvailable || !DataBaseInstance || currentRewardDay < 0 || currentRewardDay >= static_cast<int>(rewards.size())) {
        app().log().log("No daily reward to claim now");
        return;
    }
    SaveData& record = *DataBaseInstance;
    Vela_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
    std::string info;
    bool set_info = true;
    switch (item.rewardType) {
        case RewardType::COINS: {
            const int amount = static_cast<int>(item.rewardAmount);
            // Paid into the record at once, so leaving the screen mid-animation loses nothing.
            record.Coins += amount;
            // The routine just animates; the amount is passed so that the counter can work back to
            // the old balance.
            start_routine(CoinSequence(amount));
            info = "You've Got " + number_text(item.rewardAmount) + " " + item.rewardName;
            break;
        }
        case RewardType::PLAYER:
            if (currentRewardDay == 1 || currentRewardDay == 6) {
                ensure_saved_vehicles(app());
                if (item.playerIndexToUnlock >= 0 && item.playerIndexToUnlock < static_cast<int>(record.players.size()))
                    record.players[static_cast<size_t>(item.playerIndexToUnlock)].Locked = false;
                else
                    app().log().error("Daily reward vehicle " + std::to_string(item.playerIndexToUnlock) + " is not in the saved vehicle list");
            }
            info = "You've Unlocked " + item.rewardName;
            break;
        case RewardType::REMOVE_ADS: Helper::RemoveAds(); set_info = false; break;
        case RewardType::UNLOCK_ALL_PLAYERS: Helper::UnlockAllPlayers(); info = "You've Unlocked All Cars"; break;
        case RewardType::UNLOCK_EVERYTHING: Helper::UnlockEverything(); info = "Congratulations! You've Unlocked full game."; break;
    }
    item.claimed = true;
    auto& data = *record.dailyRewardsData;
    // This is the flag that walk_cards reads and the save keeps; the one in the item is its copy
    // for this run.
    if (!data.rewards.empty() && currentRewardDay < static_cast<int>(data.rewards.size()))
        data.rewards[static_cast<size_t>(currentRewardDay)].isClaimed = true;
    // The wait runs from the moment of the claim, not from when the card became due: claiming 30
    // hours after the last claim starts a fresh 24 hours from now.
    data.lastRewardClaimTime = write_stamp(now());
    Vela_SaveLoad::SaveProgress();

    if (Button* b = claimBtn.get()) b->set_interactable(false);
    if (GameObject* card = item.rewardUiObject.get())
        if (Button* b = card->get_component<Button>()) b->set_interactable(false);
    if (GameObject* panel = rewardCollectPanel.get()) {
        panel->set_active(true);
        if (Image* img = child_image(panel, "Image Reward")) img->set_sprite(item.rewardImage);
        if (set_info)
            if (Text* t = child_text(panel, "Text Info")) t->set_text(info);
    }
    // Cleared before control returns, so a second tap fails the test at the top. Clearing
    // isExtraDayGiven lets AdvanceOneDay act again, still bound by its own stamp.
    isRewardAvailable = false;
    isExtraDayGiven = false;
    start_routine(PostClaim());
}

Routine Vela_DailyRewards::CoinSequence(int amount) {
    co_await wait_seconds(0.2);
    if (RoyalCollectingController* coins = RoyalCollectingController::_instance()) coins->CollectItem(10);
    co_await wait_seconds(0.5);
    if (Text* t = totalcash.get()) {
        t->set_text(std::to_string(DataBaseInstance->Coins));
        // From the balance before this card, up to the new one.
        const int coins = DataBaseInstance->Coins;
        // With 500 coins and a card of 250, Coins is already 750 here and the counter runs from
        // 500 to 750. The lower bound of 0 matters if coins were spent during the waits.
        if (auto* counter = t->game_object().get_component<DelayedCounter>()) counter->StartCounting(std::max(0, coins - amount), coins);
    }
}

// Until updateDataOnClaimed walks the cards, currentRewardDay still names the card just claimed,
// so adding 1 gives the next one. Claiming index 2 of seven previews index 3; after index 6 there
// is no next card and no offer.
Routine Vela_DailyRewards::PostClaim() {
    co_await wait_realtime(0.2);
    // The offer comes only while an extra day can be had: a video that could not pay is never offered.
    if (currentRewardDay + 1 < static_cast<int>(rewards.size()) && extra_day_allowed()) {
        fill_extra_day_cards(currentRewardDay + 1);
        start_routine(OpenExtraDayOffer());
    }
    co_await wait_realtime(0.2);
    // Listeners run while currentRewardDay still points at the claimed card. The second save below
    // keeps what they change in the record.
    OnRewardClaim.invoke();
    updateDataOnClaimed();
    co_await wait_realtime(0.2);
    Vela_SaveLoad::SaveProgress();
}

// The extra-day offer comes once the player has closed the result of the claim, not over it.
Routine Vela_DailyRewards::OpenExtraDayOffer() {
    // The handle is resolved again each frame because the panel may be destroyed during the wait.
    // If there is no panel, the offer opens straight away.
    for (GameObject* result = rewardCollectPanel.get(); result && result->active_in_hierarchy(); result = rewardCollectPanel.get())
        co_await next_frame();
    if (GameObject* offer = rewardScript.get()) offer->set_active(true);
}

void Vela_DailyRewards::updateDataOnClaimed() {
    if (Text* t = timeDueText.get()) t->set_text(isRewardAvailable ? "CLAIM YOUR REWARD!" : "COME BACK ON NEXT DAY!");
    walk_cards();
}

void Vela_DailyRewards::AdvanceOneDay() {
    // The debug clock moves on even when the extra day below is refused.
    if (isDebug) debugNowTime += kDayMs;
    if (!isExtraDayGiven && DataBaseInstance && DataBaseInstance->dailyRewardsData) {
        if (extra_day_allowed()) {
            isExtraDayGiven = true;
            auto& data = *DataBaseInstance->dailyRewardsData;
            // Saved at once: the last claim moves a day back, so the next card is due now, whether the
            // calendar is closed and opened again or the game is left first. The extra-day stamp keeps it to
            // once a day.
            const double last = read_stamp(data.lastRewardClaimTime, "claim stamp");
            // A claim stamped Tuesday 10:00 becomes Monday 10:00, so a check on Tuesday at 10:05
            // sees 24 hours 5 minutes and finds a card due. Near the earliest date the stamp stays
            // put, as it cannot go lower and a reward is due anyway.
            if (last - kDayMs > CultureDateTime::min_value()) data.lastRewardClaimTime = write_stamp(last - kDayMs);
            data.lastTimeExtraReward = write_stamp(now());
            Vela_SaveLoad::SaveProgress();
            app().log().log("Time added...");
            CheckForAvailebleReward();
            UpdateUi();
            if (GameObject* offer = rewardScript.get()) offer->set_active(false);
            updateDataOnClaimed();
            // The walk has already moved currentRewardDay to the card now due, so nothing is added
            // here, unlike in PostClaim.
            fill_extra_day_cards(currentRewardDay);
        } else {
            app().log().log("The extra day was taken less than a day ago");
        }
    }
    app().log().log("advance day call");
}

}  // namespace sy
