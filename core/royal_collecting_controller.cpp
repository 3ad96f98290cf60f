/*
 * Releases coins at intervals and keeps handles to them for reuse. CollectItem and
 * CollectItemAtPosition both start the Release routine, which takes a coin from _itemList or makes
 * one from itemPrefab, then calls its Initialize and StartAnimation. The coins call back
 * PlayCollectingSound according to their sound mode.
 */
#include "core/royal_collecting_controller.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
// Held in the app's state; a later awake() replaces the handle.
struct CollectingState {
    Handle<RoyalCollectingController> instance;
};
}  // namespace

RoyalCollectingController* RoyalCollectingController::_instance() {
    return App::current().state<CollectingState>().instance.get();
}

void RoyalCollectingController::describe(Describe<RoyalCollectingController>& d) {
    using C = RoyalCollectingController;
    d.field("_playSoundMode", &C::_playSoundMode)
        .field("_expansionMode", &C::_expansionMode)
        .field("emissionRate", &C::emissionRate)
        .field("itemDisplayer", &C::itemDisplayer)
        .field("popPosition", &C::popPosition)
        .field("itemPrefab", &C::itemPrefab)
        .field("coinCollectSource", &C::coinCollectSource)
        .field("coinClip", &C::coinClip)
        .op("CollectItem", &C::CollectItem)
        .op("PlayCollectingSound", &C::PlayCollectingSound);
}

void RoyalCollectingController::awake() {
    app().state<CollectingState>().instance = Handle<RoyalCollectingController>(this);
    _audioSource = Handle<AudioSource>(game_object().get_component<AudioSource>());
}

// Plays the clip once for the whole batch, apart from the sounds the coins trigger themselves.
void RoyalCollectingController::CollectItem(int quantity) {
    start_routine(Release(quantity));
    if (AudioSource* source = coinCollectSource.get()) source->play_one_shot(coinClip, 1.0f);
}

void RoyalCollectingController::CollectItemAtPosition(int quantity, const glm::vec3& position) {
    // Moves the shared release point itself, so later calls to CollectItem start from here too.
    if (GameObject* pop = popPosition.get()) pop->set_position(position);
    start_routine(Release(quantity));
}

void RoyalCollectingController::PlayCollectingSound() {
    if (AudioSource* source = _audioSource.get()) source->play();
}

Routine RoyalCollectingController::Release(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        // Both are looked up again for each coin, since either may be destroyed during the wait
        // between two releases.
        GameObject* pop = popPosition.get();
        GameObject* destination = itemDisplayer.get();
        if (!pop || !destination) {
            app().log().warning("RoyalCollectingController: " + game_object().path() + " needs popPosition and itemDisplayer");
            co_return;
        }
        RoyalCollectingAnimation* coin = nullptr;
        // Coin i checks slot i of the list. If that coin is still flying or is gone, a new one is
        // made and appended.
        if (static_cast<size_t>(i) < _itemList.size())
            if (auto* reuse = _itemList[static_cast<size_t>(i)].get(); reuse && !reuse->_animationRunning) coin = reuse;
        if (!coin) {
            GameObject* made = app().instantiate_prefab(itemPrefab, pop);
            coin = made ? made->get_component<RoyalCollectingAnimation>() : nullptr;
            if (!coin) {
                app().log().warning("RoyalCollectingController: template \"" + itemPrefab + "\" is not a flying coin");
                // Without this, an object built from a template that lacks the coin component
                // would stay in the scene.
                if (made) app().destroy(made);
                co_return;
            }
            _itemList.push_back(Handle<RoyalCollectingAnimation>(coin));
            // The lifetime counts from creation. With the coin's default values a flight takes 0.5
            // + 0.5 = 1 s.
            app().destroy(made, 2.2f);
        }
        coin->Initialize(*destination, *pop, glm::vec3(0.0f), glm::vec3(1.0f), _playSoundMode, _expansionMode, *this);
        coin->StartAnimation();
        // At 0.2 s, three coins start at about 0, 0.2 and 0.4 s; the wait also follows the last
        // one.
        co_await wait_seconds(emissionRate);
    }
}

}  // namespace sy
