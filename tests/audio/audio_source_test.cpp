/*
 * Loads small scenes written as JSON text, acts on their AudioSource components and checks two
 * views of the result: what the source itself reports (is_playing, time) and what the mixer last
 * worked out (last_mix, sounding_voices). Sound advances only as frames are stepped, 60 to the
 * second, so step(30) is half a second and positions in a clip can be compared to within 1e-6. The
 * mix is read only after at least one step has followed the action under test. Volume and pause of
 * the AudioListener are static and act on every source, unlike the fields of a single source.
 */
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Clip lengths of the shipped sounds at 22050 Hz.
constexpr double kCoin = 0.55;
constexpr double kEngine = 2.0;
constexpr double kClick = 0.05;

class AudioSourceTest : public AppTest {
protected:
    // Wraps the given JSON members in a scene with one object and returns its source. The text
    // before `fields` ends in a comma, so `fields` needs at least one member and no trailing
    // comma. Gives null when the scene does not load, which is why callers assert before using the
    // pointer.
    AudioSource* source(const std::string& fields, const std::string& name = "S") {
        const std::string scene = R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "AudioSource", )" + fields +
                                  R"(}]}]})";
        if (!load_scene_json(scene)) return nullptr;
        return obj(name)->get_component<AudioSource>();
    }
    Audio& audio() { return app().system<Audio>(); }
};

TEST_F(AudioSourceTest, HeadlessRunsTheSilentBackend) {
    EXPECT_STREQ(audio().backend_name(), "silent");
    EXPECT_FALSE(audio().audible());
}

TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenStops) {
    auto* s = source(R"("clip": "coin.wav", "playOnAwake": false)");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->is_playing());
    EXPECT_NEAR(s->clip_length(), kCoin, 1e-3);
    s->play();
    EXPECT_TRUE(s->is_playing());
    step(30);  // 0.5 s
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    step(4);  // 0.567 s
    EXPECT_FALSE(s->is_playing());
    // An ended clip reports exactly 0, not the 0.55 s it ran to.
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    auto* s = source(R"("clip": "engine_loop", "loop": true)");  // ".wav" may be left off; plays on awake
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_playing());
    // 4.5 s of a 2 s clip is two full rounds and a remainder of 0.5 s, the time expected below.
    step_seconds(kEngine * 2 + 0.5);
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    // Turning the loop off lets the clip run out.
    s->loop = false;
    // The clip stands at 0.5 s, so 1.5 s are left and one full length surely passes the end.
    step_seconds(kEngine);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirClip) {
    // With playOnAwake off the source's own clip never starts, so the two one-shots are the only
    // voices in the mix.
    auto* s = source(R"("clip": "engine_loop.wav", "playOnAwake": false)");
    ASSERT_NE(s, nullptr);
    s->play_one_shot("click.wav", 0.5f);
    ASSERT_TRUE(s->call("PlayOneShot", std::string("coin.wav")));  // as a button's event list calls it
    // One-shots alone make the source count as playing.
    EXPECT_TRUE(s->is_playing());
    step();
    ASSERT_EQ(audio().last_mix().size(), 2u);
    EXPECT_FLOAT_EQ(audio().last_mix()[0].gain, 0.5f);
    // 3 + 2 frames after the first one make 0.1 s: past the click's 0.05 s, well short of the
    // coin's 0.55 s.
    step(static_cast<int>(kClick * 60) + 2);
    EXPECT_EQ(audio().sounding_voices(), 1);  // the click has ended, the coin rings on
    EXPECT_TRUE(s->is_playing());
    step_seconds(kCoin);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(audio().sounding_voices(), 0);
}

TEST_F(AudioSourceTest, PauseStopsTimeUntilResumedAndStopEndsAll) {
    auto* s = source(R"("clip": "engine_loop.wav", "loop": true)");
    ASSERT_NE(s, nullptr);
    step(30);
    s->pause();
    EXPECT_FALSE(s->is_playing());
    // A full second passes while paused; the time must stay at the 0.5 s reached before it.
    step(60);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    s->play();  // on a paused source play goes on where it stopped
    EXPECT_TRUE(s->is_playing());
    step(30);
    EXPECT_NEAR(s->time(), 1.0, 1e-6);
    // The one-shot is started so that stop has two things to end. If it survived, is_playing would
    // stay true.
    s->play_one_shot("coin.wav");
    s->stop();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->time(), 0.0);
    s->play();
    step(6);
    EXPECT_NEAR(s->time(), 0.1, 1e-6);  // a fresh play starts from the beginning
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceExceptThoseThatIgnoreIt) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_menu.wav", "loop": true}]},
        {"name": "Ui", "components": [{"type": "AudioSource", "clip": "music_drive.wav", "ignoreListenerPause": true}]}]})"));
    auto* music = obj("Music")->get_component<AudioSource>();
    auto* ui = obj("Ui")->get_component<AudioSource>();
    // Set before the first step, so the music has not advanced at all and its time can be compared
    // with exactly 0.
    AudioListener::set_pause(true);
    EXPECT_TRUE(AudioListener::pause());
    step(60);
    EXPECT_EQ(music->time(), 0.0);
    EXPECT_TRUE(music->is_playing());  // held, not stopped
    EXPECT_NEAR(ui->time(), 1.0, 1e-6);
    // A held voice stays in the mix, marked as paused, and is not dropped from it. Music comes
    // first because its object is first in the scene.
    ASSERT_EQ(audio().last_mix().size(), 2u);
    EXPECT_TRUE(audio().last_mix()[0].paused);
    EXPECT_FALSE(audio().last_mix()[1].paused);
    AudioListener::set_pause(false);
    step(30);
    // Only the 30 steps after the pause count; the held second is not caught up.
    EXPECT_NEAR(music->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhileTheGameIsStopped) {
    auto* s = source(R"("clip": "coin.wav")");
    ASSERT_NE(s, nullptr);
    app().time().time_scale = 0.0f;
    // 1 s of frames outlasts the 0.55 s coin. A source that followed the scaled time would still
    // be at 0 and playing.
    step(60);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioSourceTest, PitchChangesHowFastTheClipRuns) {
    auto* s = source(R"("clip": "coin.wav", "pitch": 2.0)");
    ASSERT_NE(s, nullptr);
    step(15);  // 0.25 s of real time is 0.5 s of clip
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    EXPECT_TRUE(s->is_playing());
    // 18 frames are 0.3 s, at double pitch 0.6 s of clip, which is past the coin's 0.55 s.
    step(3);
    EXPECT_FALSE(s->is_playing());
    step();
    EXPECT_EQ(audio().sounding_voices(), 0);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndReactivatingPlaysOnAwakeAgain) {
    auto* s = source(R"("clip": "engine_loop.wav", "loop": true)");
    ASSERT_NE(s, nullptr);
    step(30);
    obj("S")->set_active(false);
    EXPECT_FALSE(s->is_playing());
    // Playing on an inactive object is refused with a log line naming the object, and does not
    // take effect later.
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(log().count("Can not play a disabled audio source (S)"), 1);
    obj("S")->set_active(true);
    EXPECT_TRUE(s->is_playing());
    // Reactivating starts the clip afresh; the 0.5 s reached before is forgotten.
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheMixButTimeGoesOn) {
    auto* s = source(R"("clip": "engine_loop.wav", "volume": 0.5, "mute": true)");
    ASSERT_NE(s, nullptr);
    AudioListener::set_volume(0.5f);
    step(30);
    ASSERT_EQ(audio().last_mix().size(), 1u);
    // A muted voice is still mixed, with gain 0, so unmuting picks the clip up where it would have
    // been.
    EXPECT_EQ(audio().last_mix()[0].gain, 0.0f);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    s->mute = false;
    step();
    // Source volume times listener volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio().last_mix()[0].gain, 0.25f);
    AudioListener::set_volume(7.0f);  // out of range is clamped
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, MissingClipWarnsOnceAndPlaysNothing) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "nope.wav"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "nope.wav"}]},
        {"name": "C", "components": [{"type": "AudioSource", "clip": "../scenes/Consent.json", "playOnAwake": false}]}]})"));
    auto* a = obj("A")->get_component<AudioSource>();
    a->play();
    a->play_one_shot("nope.wav");
    step(10);
    EXPECT_FALSE(a->is_playing());
    EXPECT_FALSE(obj("B")->get_component<AudioSource>()->is_playing());
    // The clip was asked for four times: by A and B on awake, then by play and play_one_shot. The
    // warning belongs to the clip name, not to the source or the call.
    EXPECT_EQ(log().count("Audio: missing clip \"nope.wav\""), 1);
    // A name that climbs out of the audio folder is refused, once.
    obj("C")->get_component<AudioSource>()->play();
    EXPECT_EQ(log().count("leaves the audio folder"), 1);
    EXPECT_FALSE(obj("C")->get_component<AudioSource>()->is_playing());
}

TEST_F(AudioSourceTest, ClipsLoadOncePerRun) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "coin.wav"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "coin.wav"}]}]})"));
    EXPECT_EQ(audio().clip("coin.wav").get(), audio().clip("coin.wav").get());
    step();
    ASSERT_EQ(audio().last_mix().size(), 2u);
    // Both voices point at the same clip object, so the sources share one loaded copy.
    EXPECT_EQ(audio().last_mix()[0].clip, audio().last_mix()[1].clip);
}

TEST_F(AudioSourceTest, SourcesOfADestroyedObjectLeaveTheMix) {
    auto* s = source(R"("clip": "engine_loop.wav", "loop": true)");
    ASSERT_NE(s, nullptr);
    step();
    EXPECT_EQ(audio().sounding_voices(), 1);
    // The loop would never end by itself, so silence afterwards can only come from the
    // destruction. `s` must not be used from here on.
    app().destroy(obj("S"));
    step(2);
    EXPECT_EQ(audio().sounding_voices(), 0);
}

}  // namespace
}  // namespace sy::test
