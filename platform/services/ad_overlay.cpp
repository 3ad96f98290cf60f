/*
 * Runs one full-screen ad from begin to Close. begin stores the request, pauses audio and builds
 * the view; update counts down until the ad is watched; Close reports the outcome and destroys the
 * object. The callbacks go through AdNetworks::post and arrive on a later frame, except
 * on_watched, which update calls directly.
 */
#include "platform/services/ad_overlay.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/audio/audio_listener.hpp"
#include "platform/scene/app.hpp"
#include "platform/services/ad_close_button.hpp"
#include "platform/services/ad_view.hpp"

namespace sy {

void AdOverlay::describe(Describe<AdOverlay>& d) { d.op("Close", &AdOverlay::Close); }

void AdOverlay::begin(AdPresentation p) {
    p_ = std::move(p);
    remaining_ = p_.duration;
    title_ = p_.network + " " + p_.format;
    // Read before pausing, since Close needs the earlier state to decide whether to resume sound.
    audio_was_paused_ = AudioListener::pause();
    AudioListener::set_pause(true);
    build_view();
    refresh_texts();
    if (p_.on_presented) app().system<AdNetworks>().post(0.0, p_.on_presented);
}

void AdOverlay::build_view() {
    GameObject& root = game_object();
    GameObject* panel = app().create_object("Panel", &root);
    GameObject* close = app().create_object("Close", panel);
    ad_view::full_screen(root, *panel, *close, title_);
    close->add_component<AdCloseButton>();
}

void AdOverlay::refresh_texts() {
    std::string text;
    if (watched_) {
        text = p_.rewarded ? "Reward earned" : "";
    } else {
        char buf[32];
        // Rounds up, so 4.2 seconds left shows 5; the tiny subtraction keeps a rounding remainder
        // just above 4 from showing 5.
        const int secs = static_cast<int>(std::ceil(remaining_ - 1e-9));
        if (p_.rewarded) std::snprintf(buf, sizeof buf, "Reward in %d", secs);
        else std::snprintf(buf, sizeof buf, "%d", secs);
        text = buf;
    }
    // Once a second, not every frame.
    if (text == countdown_) return;  // the label starts empty, as countdown_ does
    countdown_ = std::move(text);
    ad_view::set_countdown(game_object(), countdown_);
}

void AdOverlay::update() {
    if (closed_ || watched_) return;
    // Unscaled time keeps the countdown running when game time is slowed or stopped.
    remaining_ -= app().time().unscaled_delta_time;
    if (remaining_ <= 1e-6) {
        remaining_ = 0.0;
        // Set before the callback, so a Close made inside it already reports the ad as watched.
        watched_ = true;
        if (p_.on_watched) p_.on_watched();
    }
    refresh_texts();
}

void AdOverlay::on_pointer_click() {
    if (closed_) return;
    ++clicks_;
    auto& nets = app().system<AdNetworks>();
    nets.record(p_.network + " click " + p_.format);
    if (p_.on_clicked) nets.post(0.0, p_.on_clicked);
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set first, so a second click before the object is gone neither records nor notifies again.
    closed_ = true;
    // Sound comes back unless the game had paused it before, or changed it meanwhile.
    if (!audio_was_paused_ && AudioListener::pause()) AudioListener::set_pause(false);
    auto& nets = app().system<AdNetworks>();
    nets.record(p_.network + " close " + p_.format + (watched_ ? " watched" : " early"));
    if (p_.on_closed) {
        // The lambda holds copies because the overlay may be destroyed before it runs.
        auto cb = p_.on_closed;
        const bool w = watched_;
        nets.post(0.0, [cb, w] { cb(w); });
    }
    app().destroy(&game_object());
}

}  // namespace sy
