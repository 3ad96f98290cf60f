// Draws the game's application icon: a red car leaping off a ramp against an evening sky, in a rounded
// square. Every pixel is the colour of shapes given as distance functions, sampled 4 x 4 times for smooth
// edges, so any size comes out sharp.
//
//   make_icon OUT.png SIZE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/png_io.hpp"

namespace {

using glm::vec2;
using glm::vec4;

// Signed distance to a box of half size `b` centred at the origin, corners rounded by `r`.
float rounded_box(vec2 p, vec2 b, float r) {
    const vec2 q = glm::abs(p) - b + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Turns a point about `c` by `a` radians.
vec2 turn(vec2 p, vec2 c, float a) {
    const vec2 d = p - c;
    return c + vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Lays `top` over `under` where the shape covers the point (coverage 1 inside, 0 outside).
vec4 over(vec4 under, vec4 top, float inside) {
    const float a = top.a * inside;
    return vec4(glm::mix(glm::vec3(under), glm::vec3(top), a), std::max(under.a, a));
}

// The icon at point p in [0,1]^2, y up.
vec4 icon(vec2 p) {
    vec4 c(0.0f);
    const float frame = rounded_box(p - vec2(0.5f), vec2(0.47f), 0.11f);
    if (frame > 0.0f) return c;
    // Sky: deep blue above, warm near the horizon.
    const float h = std::clamp((p.y - 0.28f) / 0.7f, 0.0f, 1.0f);
    c = vec4(glm::mix(glm::vec3(0.99f, 0.62f, 0.30f), glm::vec3(0.16f, 0.32f, 0.72f), h), 1.0f);
    // Sun.
    c = over(c, vec4(1.0f, 0.93f, 0.55f, 1.0f), circle(p, vec2(0.74f, 0.66f), 0.11f) < 0.0f ? 1.0f : 0.0f);
    // Ground and the ramp rising to the left.
    const bool ground = p.y < 0.26f;
    const bool ramp = p.x > 0.08f && p.x < 0.44f && p.y < 0.26f + (p.x - 0.08f) * 0.55f;
    if (ground || ramp) c = vec4(0.20f, 0.22f, 0.27f, 1.0f);
    if (ramp && p.y > 0.26f + (p.x - 0.08f) * 0.55f - 0.025f) c = vec4(1.0f, 0.80f, 0.15f, 1.0f);
    if (ground && !ramp && p.y > 0.235f) c = vec4(1.0f, 0.80f, 0.15f, 1.0f);
    // The car in the air, nose up.
    const vec2 q = turn(p, vec2(0.60f, 0.47f), -0.22f);
    const float body = rounded_box(q - vec2(0.60f, 0.45f), vec2(0.20f, 0.055f), 0.04f);
    const float cabin = rounded_box(q - vec2(0.57f, 0.525f), vec2(0.10f, 0.05f), 0.045f);
    const float window = rounded_box(q - vec2(0.575f, 0.53f), vec2(0.075f, 0.028f), 0.025f);
    c = over(c, vec4(0.86f, 0.13f, 0.13f, 1.0f), std::min(body, cabin) < 0.0f ? 1.0f : 0.0f);
    c = over(c, vec4(0.75f, 0.90f, 1.0f, 1.0f), window < 0.0f ? 1.0f : 0.0f);
    for (const float wx : {0.47f, 0.73f}) {
        const vec2 w(wx, 0.395f);
        c = over(c, vec4(0.08f, 0.08f, 0.10f, 1.0f), circle(q, w, 0.055f) < 0.0f ? 1.0f : 0.0f);
        c = over(c, vec4(0.78f, 0.80f, 0.84f, 1.0f), circle(q, w, 0.022f) < 0.0f ? 1.0f : 0.0f);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "make_icon: SIZE must be 16..4096\n");
        return 2;
    }
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                                 1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
                    const vec4 s = icon(p);
                    sum += vec4(glm::vec3(s) * s.a, s.a);  // premultiplied while averaging
                }
            sum /= static_cast<float>(kSamples * kSamples);
            const float a = sum.a;
            const vec4 out = a > 0.0f ? vec4(sum.r / a, sum.g / a, sum.b / a, a) : vec4(0.0f);
            std::uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
        }
    std::string error;
    if (!sy::write_png(argv[1], size, size, 4, rgba.data(), false, error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
