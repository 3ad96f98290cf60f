/*
 * Checks the path from decibels to the gain a voice is mixed with. Each group's gain is multiplied
 * by those of its parents, so a change to Master reaches the groups below it. The tests set
 * parameters on the audio system directly or through a mixer component in a scene; both reach the
 * same values, which outlive the scene.
 */
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Loads no scene by itself: the built-in groups and parameters can be used straight from the audio
// system.
class AudioMixerTest : public AppTest {
protected:
    Audio& audio() { return app().system<Audio>(); }
};

TEST(MixerLevels, DecibelsMapToGain) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1. The ends are limited: -80 and below give 0, and 40
    // gives 10, the gain of 20 dB, instead of 100.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f}, Case{6.0206f, 2.0f},
                         Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{40.0f, 10.0f}}) {
        EXPECT_NEAR(Audio::db_to_gain(c.db), c.gain, 1e-4) << c.db << " dB";
    }
    // Slider values to decibels: 0 is silent, 1 unchanged, and the way back gives the slider value.
    EXPECT_EQ(AudioMixer::linear_to_db(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::linear_to_db(1.0f), 0.0f, 1e-6);
    for (float v : {0.05f, 0.3f, 0.5f, 0.9f}) EXPECT_NEAR(AudioMixer::db_to_linear(AudioMixer::linear_to_db(v)), v, 1e-5);
}

TEST_F(AudioMixerTest, ParametersScaleTheirGroupAndEveryGroupBelowIt) {
    Audio& a = audio();
    EXPECT_EQ(a.group_gain("Music"), 1.0f);
    ASSERT_TRUE(a.set_float("MasterVolume", -6.0206f));
    ASSERT_TRUE(a.set_float("BGVolume", -6.0206f));
    ASSERT_TRUE(a.set_float("Engines", -20.0f));
    EXPECT_NEAR(a.group_gain("Master"), 0.5f, 1e-4);
    // Master 0.5 times Music's own 0.5.
    EXPECT_NEAR(a.group_gain("Music"), 0.25f, 1e-4);
    EXPECT_NEAR(a.group_gain("SFX"), 0.5f, 1e-4);
    // 0.5 from Master, 1 from the untouched SFX, 0.1 of its own.
    EXPECT_NEAR(a.group_gain("Engines"), 0.05f, 1e-4);  // below SFX, below Master
    float db = 0.0f;
    ASSERT_TRUE(a.get_float("Engines", db));
    EXPECT_FLOAT_EQ(db, -20.0f);
    a.set_float("Engines", -500.0f);  // kept in range
    a.get_float("Engines", db);
    EXPECT_EQ(db, Audio::kMinDb);
    // Exactly 0: the bottom of the range is silence, not just a very small gain.
    EXPECT_EQ(a.group_gain("Engines"), 0.0f);
}

TEST_F(AudioMixerTest, UnknownParameterAndGroupWarnAndChangeNothing) {
    Audio& a = audio();
    // A value no call here would produce, to show that a failed read leaves the output alone.
    float db = 3.0f;
    EXPECT_FALSE(a.set_float("Volume", -10.0f));
    EXPECT_FALSE(a.get_float("Volume", db));
    EXPECT_EQ(db, 3.0f);
    EXPECT_TRUE(log_has("Audio: the mixer exposes no parameter \"Volume\""));
    a.set_float("MasterVolume", -6.0206f);
    EXPECT_NEAR(a.group_gain("Crowd"), 0.5f, 1e-4);  // plays as Master
    // Asked twice so that the count below proves the warning is not repeated.
    EXPECT_NEAR(a.group_gain("Crowd"), 0.5f, 1e-4);
    EXPECT_EQ(log().count("no mixer group \"Crowd\""), 1);
}

TEST_F(AudioMixerTest, SceneMixerAddsGroupsAndRoutesSources) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Mixer", "components": [{"type": "AudioMixer",
            "groups": [{"name": "Crowd", "parent": "SFX"}],
            "parameters": [{"name": "CrowdVolume", "group": "Crowd", "value": -6.0206}]}]},
        {"name": "Fans", "components": [{"type": "AudioSource", "clip": "engine_loop.wav", "output": "Crowd", "volume": 0.8}]},
        {"name": "Song", "components": [{"type": "AudioSource", "clip": "music_menu.wav", "output": "Music"}]}]})"));
    auto* mixer = obj("Mixer")->get_component<AudioMixer>();
    ASSERT_TRUE(mixer->set_float("SFXVolume", -6.0206f));
    ASSERT_TRUE(mixer->set_float("BGVolume", -80.0f));
    // The mix is read after a frame has run with the new levels.
    step();
    const auto& mix = audio().last_mix();
    ASSERT_EQ(mix.size(), 2u);
    // Crowd's 0.5 times SFX's 0.5 is 0.25; the source's volume of 0.8 brings it to 0.2.
    EXPECT_NEAR(mix[0].gain, 0.8f * 0.25f, 1e-4);
    // A silenced voice keeps its place in the mix with gain 0.
    EXPECT_EQ(mix[1].gain, 0.0f);
    EXPECT_FALSE(log().count_level(LogLevel::Warning));
}

TEST_F(AudioMixerTest, ValuesLastForTheRunAcrossScenes) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Mixer", "components": [{"type": "AudioMixer"}]}]})"));
    obj("Mixer")->get_component<AudioMixer>()->set_float("BGVolume", -12.0f);
    // The second scene declares 0 dB for the same parameter, but the -12 set during the run wins
    // over it.
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Mixer2", "components": [{"type": "AudioMixer",
        "parameters": [{"name": "BGVolume", "group": "Music", "value": 0}]}]}]})", "Other"));
    step();
    float db = 0.0f;
    ASSERT_TRUE(obj("Mixer2")->get_component<AudioMixer>()->get_float("BGVolume", db));
    EXPECT_FLOAT_EQ(db, -12.0f);
}

}  // namespace
}  // namespace sy::test
