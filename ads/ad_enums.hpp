#pragma once
// Ad placements, networks and banner kinds. The numbers are part of the game's data: callers pass them and
// the remote switch table is indexed by them.
#include <array>

#include "platform/scene/describe.hpp"
#include "platform/services/admob.hpp"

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

enum class AdPriority { Admob = 0, VideoNet = 1 };
enum class AdType { TestAds = 0, LiveAds = 1 };
// The kind of the adaptive banner view.
enum class adaptiveBanner { Adaptive = 0, Banner = 1 };

template <>
struct EnumTraits<AdPriority> {
    static constexpr std::array names{"Admob", "VideoNet"};
};
template <>
struct EnumTraits<AdType> {
    static constexpr std::array names{"TestAds", "LiveAds"};
};
template <>
struct EnumTraits<adaptiveBanner> {
    static constexpr std::array names{"Adaptive", "Banner"};
};
template <>
struct EnumTraits<admob::AdPosition> {
    static constexpr std::array names{"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
};

}  // namespace sy
