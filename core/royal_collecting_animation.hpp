/*
 * Declares the coin component and the two modes that shape its flight. RoyalCollectingController
 * calls Initialize and then StartAnimation for a coin, and reads _animationRunning to tell whether
 * the coin can be used again.
 */
#pragma once
// One flying coin: pops out from where it was released, slows down, then flies into the coin counter
// and shrinks on the way. Stepped once per physics step.
#include <array>
#include <glm/vec3.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace sy {

// Forward declarations are enough for the handles and references here, and the controller's header
// includes this one, so including it back would form a cycle.
class RoyalCollectingController;
class RoyalItemDisplayer;

class RoyalCollectingAnimation : public Behaviour {
public:
    // Decides when the controller's sound is played: not at all, at release or on arrival.
    // End_The_Collect also destroys the coin on arrival.
    enum class PLAY_SOUND_MODE { None = 0, Start_Beginning = 1, End_The_Collect = 2 };
    enum class EXPANSION_MODE { Going_Up = 0, Explosive = 1 };

    float moveUpFactor = 8.0f;
    float _moveHorizontalFactor = 3.0f;
    float _scaleDiminutionFactor = 2.0f;
    float _expansionDuration = 1.0f;
    float _animationSpeed = 2.0f;
    Handle<Image> _image;
    // True from StartAnimation until Flight has reported to the counter; the controller does not
    // reuse a coin while it is set.
    bool _animationRunning = false;
    Handle<RoyalCollectingController> Royal_collectinController;
    Handle<GameObject> _itemDisplayerTransform;
    Handle<RoyalItemDisplayer> _itemDisplayer;
    PLAY_SOUND_MODE _playSoundMode = PLAY_SOUND_MODE::None;
    EXPANSION_MODE _expansionMode = EXPANSION_MODE::Going_Up;

    void Initialize(GameObject& destination, GameObject& parent, const glm::vec3& localPosition,
                    const glm::vec3& localScale, PLAY_SOUND_MODE playSoundMode, EXPANSION_MODE expansionMode,
                    RoyalCollectingController& collectingEffectController);
    void StartAnimation();

    static void describe(Describe<RoyalCollectingAnimation>& d);

private:
    Routine Flight();
};

// Names stand in the order of the enum values 0, 1, 2; a new value needs its name at the same
// index.
template <>
struct EnumTraits<RoyalCollectingAnimation::PLAY_SOUND_MODE> {
    static constexpr std::array names{"None", "Start_Beginning", "End_The_Collect"};
};
template <>
struct EnumTraits<RoyalCollectingAnimation::EXPANSION_MODE> {
    static constexpr std::array names{"Going_Up", "Explosive"};
};

}  // namespace sy
