#pragma once
// The seven-day reward calendar of the hub: one card a day, claimed in order, the next one available a full
// day (24 hours on the device's clock) after the last claim. Claiming grants the card (coins, a vehicle,
// ad removal, all vehicles, everything); once between claims the player may take an extra day. Claim state
// and the two time stamps live in the save record, the stamps as text in the device's culture.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class Button;
class Text;
class SaveData;
class CultureDateTime;

struct Vela_RewardItem {
    std::string day;
    std::string rewardName;
    std::string rewardImage;  // picture below content/
    RewardType rewardType = RewardType::COINS;
    float rewardAmount = 0.0f;
    int playerIndexToUnlock = 0;
    bool claimed = false;
    Handle<GameObject> rewardUiObject;  // the card: children "Text Day", "Image Reward", "Text Reward"
    static void describe(Describer<Vela_RewardItem, Vela_RewardItem>& d);
};

class Vela_DailyRewards : public Behaviour {
public:
    bool isDebug = false;
    bool initOnEnable = true;
    std::vector<Vela_RewardItem> rewards;
    bool useSpriteSwaps = false;
    std::string claimedBgSprite, unclaimedAvailableBgSprite;
    Color claimedColor{0.55f, 0.6f, 0.65f, 1.0f};
    Color unclaimedAvailableColor{1.0f, 0.83f, 0.23f, 1.0f};
    Handle<GameObject> debugPanel, dailyRewardsPanel, rewardCollectPanel;
    Handle<Text> timeDueText;
    Handle<Button> claimBtn;
    Handle<Text> totalcash;
    Handle<GameObject> rewardScript;  // the extra-day offer
    // Cards that show the reward the extra day stands for (the offer's, the confirmation's): children
    // "Image Reward" and "Text Reward", each optional.
    std::vector<Handle<GameObject>> extraDayCards;
    bool isExtraDayGiven = false;
    EventList OnRewardClaim;
    int currentRewardDay = 0;
    bool isRewardAvailable = false;
    double debugNowTime = 0.0;  // ms since 1970 UTC; the device's time when the calendar is created
    SaveData* DataBaseInstance = nullptr;

    Vela_DailyRewards();
    ~Vela_DailyRewards() override;
    static void describe(Describe<Vela_DailyRewards>& d);
    void awake() override;
    void on_enable() override;

    void ClaimReward();
    void AdvanceOneDay();
    void ShowDailyRewardsPanel(bool forceShow);
    void InitDailyRewards();
    void updateDataOnClaimed();

    void CheckForAvailebleReward();
    void UpdateUi();

    // The clock the calendar reads: the device's, or the debug time.
    double now() const;
    const CultureDateTime& culture();

private:
    Routine CoinSequence(int amount);
    Routine PostClaim();
    Routine OpenExtraDayOffer();
    void walk_cards();
    // The extra day works once a day: a whole day since the last one was taken (or none ever was).
    bool extra_day_allowed();
    std::string card_reward_text(const Vela_RewardItem& item) const;
    void fill_extra_day_cards(int index);
    double read_stamp(const std::string& text, const char* what);
    std::string write_stamp(double ms);
    void set_card_look(Vela_RewardItem& item, bool claimed_look, int index);
    std::unique_ptr<CultureDateTime> culture_;
    std::set<std::string> warned_;  // stamps already reported as unreadable this run
};

}  // namespace sy
