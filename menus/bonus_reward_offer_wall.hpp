#pragma once
// A reduced reward-video offer: a dialog with a watch button that is live while a video is ready; the
// completed video closes the dialog and notifies the configured listeners. It has no reward of its own.
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Text;

class SpecialRewardOfferWall : public Behaviour {
public:
    Handle<GameObject> OfferWallDialog;
    Handle<Button> watchAdButton;
    Handle<Text> infoText;
    int SequenceID = 0;
    bool showOneTime = false;
    Handle<GameObject> objectToSendMessage;
    std::string messageMethodName;
    EventList onComplete;

    static void describe(Describe<SpecialRewardOfferWall>& d);
    void start() override;
    void on_destroy() override;

    void ShowRewardedVideo();
    void RewardedVideoCompleted();
    void CheckRewardedVideo();
    // The request ended without a reward (nothing shown, or closed before its end): pressable again.
    void onRewardFailed();

private:
    void set_button(bool live);
    void unsubscribe();
    bool requested_ = false;
};

}  // namespace sy
