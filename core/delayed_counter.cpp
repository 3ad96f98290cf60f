/*
 * Counts a text up in steps of about a fiftieth of the range, with a looping sound until the end
 * value is shown. StartCounting finds the text and sets the animator's speed, then Count does the
 * work as a routine.
 */
#include "core/delayed_counter.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void DelayedCounter::StartCounting(int start, int end) {
    if (!textUi) textUi = Handle<Text>(game_object().get_component<Text>());
    if (Animator* a = animator.get()) a->set_speed(2.0f);
    else app().log().warning("DelayedCounter: " + game_object().path() + " has no animator to blink the number");
    start_routine(Count(start, end));
}

Routine DelayedCounter::Count(int start, int end) {
    if (AudioSource* sfx = audioSfx.get()) {
        sfx->loop = true;
        sfx->play();
    }
    // At least 1 per tick, and the fraction is dropped when added: 0 to 500 steps by 10, 0 to 120
    // by 2 (from 2.4). The long long keeps the subtraction from overflowing.
    const float step = std::max(static_cast<float>(static_cast<long long>(end) - start) / 50.0f, 1.0f);
    long long value = start;
    for (;;) {
        // Stepping past the end shows the exact end value; a start above the end comes here at
        // once.
        if (value > end) {
            if (Text* t = textUi.get()) t->set_text(std::to_string(end));
            if (AudioSource* sfx = audioSfx.get()) sfx->stop();
            co_return;
        }
        if (Text* t = textUi.get()) t->set_text(std::to_string(value));
        if (Animator* a = animator.get()) a->play("BLINK");
        co_await wait_realtime(countingDelay);
        value += static_cast<long long>(step);
    }
}

}  // namespace sy
