#pragma once
// The effects screen of the hub: a results dialog that plays the shared screen effects the way a level
// end does (stars one after another, the reward counting up, coins flying into the counter, a toast),
// with a button for each effect on its own and one back to the menu.
#include "core/delayed_counter.hpp"
#include "core/royal_collecting_controller.hpp"
#include "core/star_fx_controller.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class EffectsShowcase : public Behaviour {
public:
    Handle<starFxController> stars;
    Handle<DelayedCounter> reward;
    Handle<RoyalCollectingController> coins;
    Handle<Text> toast;
    bool autoPlay = true;  // play the whole result once when the screen opens
    int starsWon = 3;
    int rewardCoins = 500;
    int flyingCoins = 10;

    void PlayResults();
    void PlayStars();
    void CountReward();
    void FlyCoins();
    void ShowToast();
    void Fade();
    void BackToMenu();

    void start() override;

    static void describe(Describe<EffectsShowcase>& d) {
        d.field("stars", &EffectsShowcase::stars)
            .field("reward", &EffectsShowcase::reward)
            .field("coins", &EffectsShowcase::coins)
            .field("toast", &EffectsShowcase::toast)
            .field("autoPlay", &EffectsShowcase::autoPlay)
            .field("starsWon", &EffectsShowcase::starsWon)
            .field("rewardCoins", &EffectsShowcase::rewardCoins)
            .field("flyingCoins", &EffectsShowcase::flyingCoins)
            .op("PlayResults", &EffectsShowcase::PlayResults)
            .op("PlayStars", &EffectsShowcase::PlayStars)
            .op("CountReward", &EffectsShowcase::CountReward)
            .op("FlyCoins", &EffectsShowcase::FlyCoins)
            .op("ShowToast", &EffectsShowcase::ShowToast)
            .op("Fade", &EffectsShowcase::Fade)
            .op("BackToMenu", &EffectsShowcase::BackToMenu);
    }

private:
    Routine Results(float firstDelay);
};

}  // namespace sy
