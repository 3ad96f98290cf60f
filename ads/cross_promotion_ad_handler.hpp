#pragma once
// One promoted game of the studio on a screen (icon and title), picked at random from the screen's list and
// changed every 31 seconds; a tap opens the store page of the game whose icon is on screen and logs the tap.
// Where the screen also has the studio's cycling banner (Vela_CrossPromotion), the two never show one game.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Image;
class Text;

struct CrossPromotionAd {
    std::string title;
    std::string icon;  // picture below content/
    std::string url;
    static void describe(Describer<CrossPromotionAd, CrossPromotionAd>& d);
};

class CrossPromotionAdHandler : public Behaviour {
public:
    std::vector<CrossPromotionAd> ads;
    int adIndexToShow = 0;
    bool randomShow = true;
    bool hideOnRemoveAds = true;
    Handle<Image> iconHolder;
    Handle<Text> titleText;
    Handle<Button> urlOpenerBtn;

    static void describe(Describe<CrossPromotionAdHandler>& d);
    void start() override;
    void OpenURL(const std::string& url, const std::string& gamename);
    // The store page of the game on display; empty while none is.
    std::string shown_url() const;

private:
    Routine Display();
    // A uniform pick among the games the screen's banner is not showing (all of them when it shows none).
    int pick_game();
    int shown_ = -1;  // index of the game whose icon is on screen
};

}  // namespace sy
