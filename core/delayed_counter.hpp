#pragma once
// A number text that counts up from one value to another in real time, blinking and ticking as it goes.
#include "platform/audio/audio_source.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class DelayedCounter : public Behaviour {
public:
    float countingDuration = 2.0f;
    float countingDelay = 0.1f;
    Handle<Text> textUi;
    Handle<Animator> animator;
    Handle<AudioSource> audioSfx;

    void StartCounting(int start, int end);

    static void describe(Describe<DelayedCounter>& d) {
        d.field("countingDuration", &DelayedCounter::countingDuration)
            .field("countingDelay", &DelayedCounter::countingDelay)
            .field("textUi", &DelayedCounter::textUi)
            .field("animator", &DelayedCounter::animator)
            .field("audioSfx", &DelayedCounter::audioSfx);
    }

private:
    Routine Count(int start, int end);
};

}  // namespace sy
