#pragma once
// One promoted game of the studio on a screen (icon and title), picked at random from the screen's list and
// changed every 31 seconds; a tap opens the game's store page and logs the tap.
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

private:
    Routine Display();
};

}  // namespace sy
