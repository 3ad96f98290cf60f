#pragma once
// Ad unit sets and banner kinds (the placements and networks are in placeholder_name.hpp).
#include <array>

#include "ads/placeholder_name.hpp"
#include "platform/scene/describe.hpp"
#include "platform/services/admob.hpp"

namespace sy {

enum class AdType { TestAds = 0, LiveAds = 1 };
// The kind of the adaptive banner view.
enum class adaptiveBanner { Adaptive = 0, Banner = 1 };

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
