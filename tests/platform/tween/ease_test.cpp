/*
 * Checks the easing curves as pure functions from time to progress. One parameterised test runs
 * for each listed curve and covers its exact end values, clamping outside 0 to 1, the approach to
 * both ends and the value half way. A separate test fixes the default curve and ties the name
 * table to the enum, whose names also label the parameterised cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.hpp"

namespace sy {
namespace {

struct EaseCase {
    Ease ease;
    float mid;  // the curve at t = 0.5
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndIsContinuousThere) {
    const auto [ease, mid] = GetParam();
    EXPECT_EQ(evaluate_ease(ease, 0.0f), 0.0f);
    EXPECT_EQ(evaluate_ease(ease, 1.0f), 1.0f);
    // Out of range is clamped, not extrapolated.
    EXPECT_EQ(evaluate_ease(ease, -0.5f), 0.0f);
    // Clamping applies to the time and not to the result: OutBack is expected to give 1.0877 at
    // the midpoint.
    EXPECT_EQ(evaluate_ease(ease, 1.5f), 1.0f);
    // No jump at either end.
    EXPECT_NEAR(evaluate_ease(ease, 0.0001f), 0.0f, 0.02f);
    // The tolerance is wide because of the circular curves, which are vertical at one end: InCirc
    // at 0.9999 is about 1 - sqrt(0.0002) = 0.986, already 0.014 away from 1.
    EXPECT_NEAR(evaluate_ease(ease, 0.9999f), 1.0f, 0.02f);
    // The expected values are rounded to five decimals, so this comparison cannot be exact.
    EXPECT_NEAR(evaluate_ease(ease, 0.5f), mid, 1e-3f);
}

// An Out curve mirrors its In curve, so their midpoints add up to 1: InQuad 0.5 * 0.5 = 0.25 and
// OutQuad 0.75. The InOut curves pass through 0.5. A curve added to the enum has to be added here
// by hand, and the generated names must stay unique.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f},
                                           EaseCase{Ease::InSine, 0.29289f}, EaseCase{Ease::OutSine, 0.70711f},
                                           EaseCase{Ease::InOutSine, 0.5f},
                                           EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.5f},
                                           EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                                           EaseCase{Ease::InOutCubic, 0.5f},
                                           EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                                           EaseCase{Ease::InOutQuart, 0.5f},
                                           EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::OutQuint, 0.96875f},
                                           EaseCase{Ease::InOutQuint, 0.5f},
                                           EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                                           EaseCase{Ease::InOutExpo, 0.5f},
                                           EaseCase{Ease::InCirc, 0.13397f}, EaseCase{Ease::OutCirc, 0.86603f},
                                           EaseCase{Ease::InOutCirc, 0.5f},
                                           EaseCase{Ease::InBack, -0.08770f}, EaseCase{Ease::OutBack, 1.08770f},
                                           EaseCase{Ease::InOutBack, 0.5f},
                                           EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                                           EaseCase{Ease::InOutElastic, 0.5f},
                                           EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                                           EaseCase{Ease::InOutBounce, 0.5f}),
                         [](const auto& param_info) { return enum_name(param_info.param.ease); });

TEST(Ease, DefaultIsOutQuadAndNamesReadBack) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(enum_name(Ease::InOutBounce), "InOutBounce");
    // Holds only while InOutBounce is the last enumerator and the values run from 0 without gaps;
    // a curve appended after it needs this line changed.
    EXPECT_EQ(EnumTraits<Ease>::names.size(), static_cast<size_t>(Ease::InOutBounce) + 1);
}

}  // namespace
}  // namespace sy
