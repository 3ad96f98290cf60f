/*
 * Turns a tween's progress into an eased value, with no state kept between calls. evaluate_ease
 * pins both ends, then picks a formula; many families define only their "in" curve and get the
 * others by mirroring through out_of and in_out. Back and elastic curves leave the range 0 to 1 on
 * the way, so callers must not rely on a bounded result.
 */
#include "platform/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace sy {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas that meet at 1. The factor 7.5625 is 2.75 squared, so the first piece reaches 1
// at t = 1/2.75; later pieces dip to 0.75, 0.9375 and 0.984375. At t = 0.5 the second piece gives
// 0.015625 + 0.75 = 0.765625.
float out_bounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float in_elastic(float t, float period) {
    // A quarter period of shift puts the sine at -1 when t is 1, so the negated product ends
    // exactly on 1.
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
}

float out_elastic(float t, float period) {
    const float s = period / 4.0f;
    // This is the mirror of in_elastic: at t = 0 the sine is -1 and the sum is 0.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

// A curve from its "in" half: out = mirrored in, in-out = in on the first half, out on the second.
template <class In>
float in_out(In in, float t) {
    // For the square curve, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5
    // because each "in" curve ends at 1.
    if (t < 0.5f) return 0.5f * in(2.0f * t);
    return 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

template <class In>
float out_of(In in, float t) {
    return 1.0f - in(1.0f - t);
}

float power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

float evaluate_ease(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Exact ends matter because some formulas miss them: the exponential one starts at 2^-10,
    // about 0.001.
    if (t >= 1.0f) return 1.0f;
    const auto quad = [](float x) { return power(x, 2); };
    const auto cubic = [](float x) { return power(x, 3); };
    const auto quart = [](float x) { return power(x, 4); };
    const auto quint = [](float x) { return power(x, 5); };
    const auto sine = [](float x) { return 1.0f - std::cos(x * kPi / 2.0f); };
    const auto expo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); };
    const auto circ = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
    // Negative while x is below about 0.63, which makes the pull back: x = 0.5 gives about -0.088.
    const auto back = [](float x) { return x * x * ((kBackOvershoot + 1.0f) * x - kBackOvershoot); };
    const auto back_io = [](float x) {
        // in_out halves the curve, so a larger overshoot is needed to keep the dip near 0.1, as in
        // the plain back curve.
        constexpr float s = kBackOvershoot * 1.525f;
        return x * x * ((s + 1.0f) * x - s);
    };
    const auto bounce = [](float x) { return 1.0f - out_bounce(1.0f - x); };

    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return quad(t);
    case Ease::OutQuad: return out_of(quad, t);
    case Ease::InOutQuad: return in_out(quad, t);
    case Ease::InCubic: return cubic(t);
    case Ease::OutCubic: return out_of(cubic, t);
    case Ease::InOutCubic: return in_out(cubic, t);
    case Ease::InQuart: return quart(t);
    case Ease::OutQuart: return out_of(quart, t);
    case Ease::InOutQuart: return in_out(quart, t);
    case Ease::InQuint: return quint(t);
    case Ease::OutQuint: return out_of(quint, t);
    case Ease::InOutQuint: return in_out(quint, t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return out_of(expo, t);
    case Ease::InOutExpo: return in_out(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return out_of(circ, t);
    case Ease::InOutCirc: return in_out(circ, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return out_of(back, t);
    case Ease::InOutBack: return in_out(back_io, t);
    case Ease::InElastic: return in_elastic(t, kElasticPeriod);
    case Ease::OutElastic: return out_elastic(t, kElasticPeriod);
    case Ease::InOutElastic: {
        // The longer period, 0.45, serves both halves, which meet at 0.5.
        const float period = kElasticPeriod * 1.5f;
        if (t < 0.5f) return 0.5f * in_elastic(2.0f * t, period);
        return 0.5f * out_elastic(2.0f * t - 1.0f, period) + 0.5f;
    }
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce: return in_out(bounce, t);
    }
    // A value without a case falls back to linear.
    return t;
}

}  // namespace sy
