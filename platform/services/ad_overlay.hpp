#pragma once
// The full-screen ad on screen: a layer above every other UI that names the network and the format, counts
// the ad's length down in real time (it plays on while the game is paused) and closes with its close button.
// A rewarded ad pays out only when the countdown has run out; closing it earlier dismisses it. A tap on the
// ad itself (anywhere but the close button) counts as a click on the ad. While it is up the game's sound
// holds still, as it does on a phone when an ad takes the screen.
#include <string>

#include "platform/input/input.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/services/ad_networks.hpp"

namespace sy {

class AdOverlay : public Behaviour, public PointerClickHandler {
public:
    static void describe(Describe<AdOverlay>& d);

    void begin(AdPresentation p);
    void update() override;
    // The close button; also callable by name ("Close").
    void Close();
    void on_pointer_click() override;
    int clicks() const { return clicks_; }

    const std::string& title() const { return title_; }
    const std::string& countdown_text() const { return countdown_; }
    double remaining() const { return remaining_; }
    bool watched() const { return watched_; }
    const AdPresentation& presentation() const { return p_; }

private:
    void build_view();
    void refresh_texts();
    AdPresentation p_;
    std::string title_;
    std::string countdown_;
    double remaining_ = 0.0;
    bool watched_ = false;
    bool closed_ = false;
    int clicks_ = 0;
    bool audio_was_paused_ = false;
};

}  // namespace sy
