#pragma once
// Class-wide helpers used from many screens: the grants that unlock vehicles, levels and ad removal, the
// rule for skipping a level's opening cut-scene, a search by name below an object, and message toasts.
#include <string>

#include "platform/scene/value.hpp"

namespace sy {

class GameObject;
class Text;

class Helper {
public:
    static void UnlockAllPlayers();
    static void UnlockEverything();
    static void RemoveAds();
    static bool isShowAdsNow();
    // `parent` itself or its first descendant (depth first, active or not) named exactly `name`.
    static GameObject* FindChildByName(GameObject* parent, const std::string& name);
    // Fades `msg` in over 0.3 s, holds it `stayDuration` seconds and fades it out, in game time.
    static void ShowMessage(Text& messageUi, const std::string& msg, Color textClr, float stayDuration);
};

}  // namespace sy
