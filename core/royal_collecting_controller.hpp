#pragma once
// Releases flying coins one after another from a point on the screen and reuses them.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/royal_collecting_animation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class RoyalCollectingController : public Behaviour {
public:
    // The controller that woke up last.
    static RoyalCollectingController* _instance();

    RoyalCollectingAnimation::PLAY_SOUND_MODE _playSoundMode = RoyalCollectingAnimation::PLAY_SOUND_MODE::End_The_Collect;
    RoyalCollectingAnimation::EXPANSION_MODE _expansionMode = RoyalCollectingAnimation::EXPANSION_MODE::Explosive;
    float emissionRate = 0.2f;
    Handle<GameObject> itemDisplayer;
    Handle<GameObject> popPosition;
    std::string itemPrefab;  // template under content/prefabs
    Handle<AudioSource> coinCollectSource;
    std::string coinClip;
    std::vector<Handle<RoyalCollectingAnimation>> _itemList;
    Handle<AudioSource> _audioSource;

    void CollectItem(int quantity);
    void CollectItemAtPosition(int quantity, const glm::vec3& position);
    void PlayCollectingSound();

    void awake() override;

    static void describe(Describe<RoyalCollectingController>& d);

private:
    Routine Release(int quantity);
};

}  // namespace sy
