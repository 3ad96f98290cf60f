/*
 * Plays the result effects in a timed sequence or one at a time. Results calls the same public
 * methods that are exposed as operations, and an effect whose handle is empty is skipped without
 * stopping the rest.
 */
#include "core/effects_showcase.hpp"

#include "core/game_enums.hpp"
#include "core/helper.hpp"
#include "core/screen_fader.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

void EffectsShowcase::start() {
    if (autoPlay) start_routine(Results(0.5f));
}

void EffectsShowcase::PlayResults() {
    // Drops a sequence still waiting, whose remaining effects would otherwise fire in the middle
    // of the new one.
    stop_all_routines();
    start_routine(Results(0.0f));
}

// The order of a level end: the stars, then the reward counting while the coins fly, then the toast.
Routine EffectsShowcase::Results(float firstDelay) {
    // With the 0.5 s of autoplay the stars come at 0.5 s, the reward and coins at 1.5 s and the
    // toast at 4.4 s, all in real time.
    if (firstDelay > 0.0f) co_await wait_realtime(firstDelay);
    PlayStars();
    co_await wait_realtime(1.0);
    CountReward();
    FlyCoins();
    co_await wait_realtime(2.9);
    ShowToast();
}

void EffectsShowcase::PlayStars() {
    if (starFxController* s = stars.get()) s->Play(starsWon);
}

void EffectsShowcase::CountReward() {
    if (DelayedCounter* c = reward.get()) c->StartCounting(0, rewardCoins);
}

void EffectsShowcase::FlyCoins() {
    if (RoyalCollectingController* c = coins.get()) c->CollectItem(flyingCoins);
}

void EffectsShowcase::ShowToast() {
    if (Text* t = toast.get())
        Helper::ShowMessage(*t, "+" + std::to_string(rewardCoins) + " coins added!", Color(0.55f, 1.0f, 0.62f, 1.0f), 2.0f);
}

void EffectsShowcase::Fade() {
    if (ScreenFader* f = ScreenFader::Instance()) f->FadeInOut(1.2f, 0.6f, {}, {});
}

void EffectsShowcase::BackToMenu() { app().scenes().load(scene_name(Scenes::MainMenu)); }

}  // namespace sy
