#pragma once
// The studio's other games cycling in a banner or a frame: the list is read once per run from the studio's
// XML resource (content/CrossPromotion/Developers/<studio>.xml), the icons are
// content/CrossPromotion/Icons/<studio>/<bundle id>.png, and the store page is the configured prefix
// followed by the bundle id.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Image;
class Text;

enum class Promo { Banner, Frame };
enum class Developers { Talvora, Brenquist, Olmarra, Sendavi, Pikkuro };
template <>
struct EnumTraits<Promo> {
    static constexpr std::array names{"Banner", "Frame"};
};
template <>
struct EnumTraits<Developers> {
    static constexpr std::array names{"Talvora", "Brenquist", "Olmarra", "Sendavi", "Pikkuro"};
};

struct Games {
    std::string Name;
    std::string Icon;  // picture below content/
    std::string BundleID;
    std::string AppID;
};

class Vela_CrossPromotion : public Behaviour {
public:
    bool EnabePromotion = true;
    Developers Developr = Developers::Talvora;
    Promo PromoType = Promo::Banner;
    float RepeatRate = 5.0f;
    Handle<GameObject> PromotionPanel, BannerPanel, FramePanel;
    Handle<Image> Icon_banner, Icon_frame;
    Handle<Text> Name_banner;
    std::string DeveloperFile;  // empty: CrossPromotion/Developers/<studio>.xml
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    std::string promoLink;
    std::string promoName;
    int index = 0;

    // Class-wide, for the run.
    static bool& Initialized();
    static std::vector<Games>& PromoGames();

    static void describe(Describe<Vela_CrossPromotion>& d);
    void start() override;

    void OpenPromoGame();
    void GetGames();
    void RepeatPromo();
};

}  // namespace sy
