// The frame-rate keeper of the driving scenes: slow frames draw the 3D picture at fewer pixels, fast ones
// give them back, a lone hitch changes nothing; the driving scenes' settings turn it on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/renderer.hpp"
#include "platform/render/resolution_keeper.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Whole windows of frames (the keeper decides once per 12 frames).
void feed(ResolutionKeeper& k, double seconds, int windows) {
    for (int i = 0; i < windows * 12; ++i) k.frame(seconds);
}

TEST(ResolutionKeeper, SlowFramesDropTheResolutionAndFastOnesRaiseItAgain) {
    ResolutionKeeper k;
    feed(k, 1.0 / 60.0, 20);
    EXPECT_FLOAT_EQ(k.scale(), 1.0f) << "frames at 60 fps keep the full picture";

    // 20 fps: the cost goes with the pixels, so one window aims for about 50 fps at once.
    feed(k, 0.05, 1);
    EXPECT_LT(k.scale(), 0.7f);
    EXPECT_GE(k.scale(), k.min_scale);
    feed(k, 0.2, 50);  // 5 fps: never below the floor
    EXPECT_FLOAT_EQ(k.scale(), k.min_scale);

    // Fast again: back up a step at a time, to the full picture.
    const float low = k.scale();
    feed(k, 1.0 / 61.0, 2);
    EXPECT_GT(k.scale(), low);
    EXPECT_LT(k.scale(), low + 0.11f);
    feed(k, 1.0 / 61.0, 100);
    EXPECT_FLOAT_EQ(k.scale(), 1.0f);

    // Between the two limits (30-55 fps) nothing changes.
    feed(k, 0.05, 1);
    const float held = k.scale();
    feed(k, 1.0 / 45.0, 50);
    EXPECT_FLOAT_EQ(k.scale(), held);

    k.reset();
    EXPECT_FLOAT_EQ(k.scale(), 1.0f);
}

TEST(ResolutionKeeper, ALoneHitchIsNotTheMachinesPace) {
    ResolutionKeeper k;
    for (int i = 0; i < 100; ++i) {
        k.frame(i % 40 == 0 ? 0.6 : 1.0 / 60.0);  // a scene load or a program compiling now and then
        EXPECT_FLOAT_EQ(k.scale(), 1.0f) << "frame " << i;
    }
}

TEST(ResolutionKeeper, ARaiseThatMakesFramesSlowAgainWaitsLongerBeforeTheNext) {
    // A machine that manages 0.6 but not 0.65: raises come ever more seldom instead of every half second.
    ResolutionKeeper k;
    int changes = 0;
    float last = k.scale();
    for (int w = 0; w < 400; ++w) {
        const double seconds = k.scale() > 0.62f ? 0.03 : 1.0 / 60.0;
        feed(k, seconds, 1);
        if (k.scale() != last) ++changes;
        last = k.scale();
    }
    EXPECT_LT(changes, 40) << "of 400 windows";
    EXPECT_LE(k.scale(), 0.65f);
}

class FrameRateKeeperScenes : public test::AppTest {};

TEST_F(FrameRateKeeperScenes, TheDrivingScenesTurnItOnAndOtherScenesLeaveItOff) {
    for (const char* scene : {"GamePlay", "ParkingMode"}) {
        std::ifstream in(app().content_path(std::string("scenes/") + scene + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str());
        EXPECT_EQ(doc["settings"].value("frameRateKeeper", false), true) << scene;
    }
    ASSERT_TRUE(load_scene_json(R"({"settings": {"frameRateKeeper": true}, "objects": []})", "Keeps"));
    EXPECT_TRUE(app().system<Renderer>().settings().frameRateKeeper);
    ASSERT_TRUE(load_scene_json(R"({"objects": []})", "Empty"));
    EXPECT_FALSE(app().system<Renderer>().settings().frameRateKeeper);
    EXPECT_FLOAT_EQ(app().system<Renderer>().resolution_scale(), 1.0f);
}

}  // namespace
}  // namespace sy
