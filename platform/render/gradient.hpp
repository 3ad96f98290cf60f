/*
 * Holds a list of colour keys and samples it at a position. Sampling scans from the front, so the
 * keys must be in ascending time; nothing here sorts them. Positions outside the keys take the
 * nearest end's colour, and an empty list gives white.
 */
#pragma once
// A colour gradient along a line: colour keys at positions 0..1, blended linearly.
#include <algorithm>
#include <vector>

#include "platform/scene/describe.hpp"

namespace sy {

struct GradientKey {
    Color color;
    float time = 0.0f;
    static void describe(Describer<GradientKey, GradientKey>& d) {
        d.field("color", &GradientKey::color).field("time", &GradientKey::time);
    }
};

struct ColorGradient {
    std::vector<GradientKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    static void describe(Describer<ColorGradient, ColorGradient>& d) {
        d.field("colorKeys", &ColorGradient::colorKeys);
    }
    Color evaluate(float t) const {
        if (colorKeys.empty()) return Color::white();
        if (t <= colorKeys.front().time) return colorKeys.front().color;
        for (size_t i = 1; i < colorKeys.size(); ++i) {
            const GradientKey& a = colorKeys[i - 1];
            const GradientKey& b = colorKeys[i];
            // Earlier tests put t past a.time, so keys at 0 and 0.5 sampled at 0.125 give u =
            // 0.25. Two keys at the same time make a hard step.
            if (t <= b.time) {
                const float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
                return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                        a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
            }
        }
        return colorKeys.back().color;
    }
};

}  // namespace sy
