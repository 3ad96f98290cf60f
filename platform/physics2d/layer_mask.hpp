#pragma once
// A set of layers as a bit mask. Scene files write it as a number or as a list of layer names.
#include <string>

#include "platform/scene/describe.hpp"

namespace sy {

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(int v) : value(v) {}
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    static constexpr LayerMask all() { return LayerMask(~0); }
    // Every layer except "Ignore Raycast" (2): what a query sees when it names no mask.
    static constexpr LayerMask default_raycast() { return LayerMask(~(1 << 2)); }
};

template <>
struct Codec<LayerMask> {
    static void read(LayerMask& f, const json& j, LoadContext& ctx);
};

}  // namespace sy
