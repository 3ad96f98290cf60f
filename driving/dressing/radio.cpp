/*
 * After start has begun a clip, update watches the player and moves to the next clip whenever it
 * falls silent. Once GameStatus is "Complete" or "Loose", update begins no new clip, but one still
 * playing is not cut off. Both ways of starting a clip go through play_current, which checks the
 * index.
 */
#include "driving/dressing/radio.hpp"

#include "core/game_manager.hpp"
#include "driving/level/driving_random.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void Radio::start() {
    if (randomPlayAtStart) currentAudioIndexToPlay = random_index(app(), static_cast<int>(audios.size()));
    play_current();
}

void Radio::play_current() {
    AudioSource* player = audioPlayer.get();
    if (!player || audios.empty()) return;
    // A stale index (a scene value past the list) starts the list again rather than reading past it.
    if (currentAudioIndexToPlay < 0 || currentAudioIndexToPlay >= static_cast<int>(audios.size())) currentAudioIndexToPlay = 0;
    player->set_clip(audios[static_cast<size_t>(currentAudioIndexToPlay)]);
    player->play();
}

void Radio::update() {
    AudioSource* player = audioPlayer.get();
    if (!player || player->is_playing() || audios.empty()) return;
    const auto& status = GameManager::Instance().GameStatus;
    if (status == "Complete" || status == "Loose") return;
    SwitchMusic();
}

void Radio::SwitchMusic() {
    if (audios.empty()) return;
    // Wraps at the end: with 3 clips, index 2 is followed by 0.
    currentAudioIndexToPlay = (currentAudioIndexToPlay + 1) % static_cast<int>(audios.size());
    play_current();
}

void Radio::StopMusic() {
    if (AudioSource* player = audioPlayer.get()) player->stop();
}

}  // namespace sy
