#pragma once
// Ad placements, and which ad network is tried first.
#include <array>

#include "platform/scene/describe.hpp"

namespace sy {

enum class PlaceholderName {
    MainMenu = 0,
    ModeSelection = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    PlayerSelection2 = 4,
    LoadingScreen1 = 5,
    LoadingScreen2 = 6,
    Gameplay = 7,
    OnPause = 8,
    OnComplete = 9,
    OnFailed = 10,
    onReward = 11,
    adaptiveBanner = 12,
    MenuToPlayerSelectionLoading = 13,
    PlayerSelectionToLevelSelectionLoading = 14,
    LevelSelectionToCutSceneLoading = 15,
    CutSceneToGamePlay = 16,
    ModeSelectionToLevelSelection = 17,
    OnlyBanner = 18,
    AppOpenAd = 19,
    IsAdmob = 21,  // there is no placement 20
};

// The placement's name as the code spells it ("LevelSelection"); "Placement N" for a value without one.
const char* placement_name(PlaceholderName id);

enum class AdPriority { Admob = 0, VideoNet = 1 };

template <>
struct EnumTraits<AdPriority> {
    // Listed in the order of the enum's values, 0 then 1; a new network needs its name at the
    // matching position.
    static constexpr std::array names{"Admob", "VideoNet"};
};

}  // namespace sy
