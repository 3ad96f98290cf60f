/*
 * Drives the tween system through the real app loop and checks values, callbacks and lifetimes
 * frame by frame. The fixture advances 60 frames per simulated second, so a duration of 0.5 s
 * means step(30), and the step counts below are derived that way. Tweens change scene objects or
 * plain locals through getters and setters. Callbacks capture test locals by reference, which
 * works because the app is stepped only while those locals exist. Many final values are compared
 * with exact equality, since a finished tween has to land on its target and not merely near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/math.hpp"
#include "platform/tween/tweens.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class TweensTest : public test::AppTest {
protected:
    Tweens& tweens() { return app().system<Tweens>(); }
    GameObject* make(const std::string& name) { return app().create_object(name); }
};

TEST_F(TweensTest, MoveReachesItsTargetExactlyAtTheEndOfItsDuration) {
    GameObject* car = make("Car");
    car->set_position({1, 2, 3});
    int completions = 0;
    long long completed_on = -1;
    tweens().move(*car, {11, 2, -7}, 1.0f).on_complete([&] {
        ++completions;
        completed_on = app().time().frame_count;
    });
    const long long start = app().time().frame_count;

    step(30);  // half way with the default out-quad curve: three quarters of the distance
    EXPECT_NEAR(car->position().x, 1.0f + 10.0f * 0.75f, 1e-3f);
    // Frame 59 of 60: out-quad has covered 1 - (1/60)^2 of the way, so x is about 10.997 and the
    // tween must not count as complete yet.
    step(29);
    EXPECT_LT(car->position().x, 11.0f);
    EXPECT_EQ(completions, 0);
    step(1);
    EXPECT_EQ(car->position(), glm::vec3(11, 2, -7));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completed_on, start + 60);
    // Extra frames after the end show that completion is reported once and the tween has left the
    // running list.
    step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().running_count(), 0);
}

TEST_F(TweensTest, WorldAndLocalMovesUnderAMovedParent) {
    GameObject* parent = make("Parent");
    parent->set_position({100, 0, 0});
    GameObject* a = app().create_object("A", parent);
    GameObject* b = app().create_object("B", parent);
    // move works in world space and local_move relative to the parent, so the same target of 5
    // leaves A at world x 5 and B at world x 105.
    tweens().move(*a, {5, 0, 0}, 0.5f).set_ease(Ease::Linear);
    tweens().local_move(*b, {5, 0, 0}, 0.5f).set_ease(Ease::Linear);
    step(15);
    EXPECT_NEAR(a->position().x, 52.5f, 1e-3f);  // from 100 towards 5
    EXPECT_NEAR(b->local_position.x, 2.5f, 1e-3f);
    step(15);
    EXPECT_NEAR(a->position().x, 5.0f, 1e-4f);
    EXPECT_EQ(b->local_position, glm::vec3(5, 0, 0));
}

TEST_F(TweensTest, DelayHoldsTheTweenAndItsStartValueIsReadWhenItStarts) {
    GameObject* box = make("Box");
    bool done = false;
    tweens().local_move(*box, {10, 0, 0}, 0.5f).set_delay(0.5f).set_ease(Ease::Linear).on_complete([&] { done = true; });
    step(15);
    EXPECT_EQ(box->local_position.x, 0.0f);
    box->local_position.x = 4.0f;  // moved during the delay: the tween starts from here
    step(15);
    // The delay of 30 frames has just run out with no progress made, so the box is still where the
    // test put it.
    EXPECT_NEAR(box->local_position.x, 4.0f, 1e-3f);
    step(15);
    // Half way from 4 to 10. A start value read at creation would have given 5 here.
    EXPECT_NEAR(box->local_position.x, 7.0f, 1e-3f);
    EXPECT_FALSE(done);
    step(15);
    EXPECT_EQ(box->local_position.x, 10.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    GameObject* scaled = make("Scaled");
    GameObject* real = make("Real");
    bool real_done = false;
    tweens().local_move(*scaled, {1, 0, 0}, 0.5f).set_ease(Ease::Linear);
    tweens().local_move(*real, {1, 0, 0}, 0.5f).set_ease(Ease::Linear).set_delay(0.1f).set_unscaled().on_complete([&] {
        real_done = true;
    });
    // Six frames are 0.1 s: the scaled tween is a fifth of the way, while the other has only just
    // used up its delay.
    step(6);
    const float paused_at = scaled->local_position.x;
    EXPECT_GT(paused_at, 0.0f);
    app().time().time_scale = 0.0f;
    // The unscaled tween needs 36 frames in all, 6 for the delay and 30 for the move, so it
    // finishes while the game is paused.
    step(60);
    EXPECT_EQ(scaled->local_position.x, paused_at);
    EXPECT_EQ(real->local_position.x, 1.0f);
    EXPECT_TRUE(real_done);
    app().time().time_scale = 1.0f;
    // 6 frames before the pause and 24 after it make up the 30 that a 0.5 s tween needs.
    step(24);
    EXPECT_EQ(scaled->local_position.x, 1.0f);
}

TEST_F(TweensTest, TimeScaleSpeedsUpScaledTweens) {
    GameObject* box = make("Box");
    bool done = false;
    tweens().local_move(*box, {1, 0, 0}, 1.0f).on_complete([&] { done = true; });
    app().time().time_scale = 2.0f;
    // At scale 2 a frame counts for 2/60 s, so 29 frames give 58/60 s, just short of the end, and
    // the thirtieth completes it.
    step(29);
    EXPECT_FALSE(done);
    step(1);
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, ShakeScaleShrinksAndEndsAtTheStartScale) {
    GameObject* arm = make("Arm");
    arm->local_scale = glm::vec3(2.0f);
    bool done = false;
    tweens().shake_scale(*arm, 0.6f, 0.75f, 10, 30.0f, true).on_complete([&] { done = true; });
    float early = 0.0f;  // largest offset in the first third
    float late = 0.0f;   // and in the last third
    // 0.6 s is 36 frames, so f < 12 and f >= 24 pick out the first and last thirds.
    for (int f = 0; f < 36; ++f) {
        step();
        const float off = glm::length(arm->local_scale - glm::vec3(2.0f));
        // The limit is on the length of the whole offset vector and not on each axis; the small
        // addition absorbs rounding.
        EXPECT_LE(off, 0.75f + 1e-4f);
        if (f < 12) early = std::max(early, off);
        if (f >= 24) late = std::max(late, off);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(arm->local_scale, glm::vec3(2.0f));
    EXPECT_GT(early, 0.3f);      // it really shakes
    EXPECT_LT(late, early);      // and the shakes fade out
}

TEST_F(TweensTest, ShakeWithoutFadeAndPerAxisStrengthAlsoEndsAtTheStartScale) {
    GameObject* a = make("A");
    GameObject* b = make("B");
    b->local_scale = {1, 3, 1};
    tweens().shake_scale(*a, 0.3f, 1.0f, 20, 90.0f, false);
    tweens().shake_scale(*b, 0.5f, glm::vec3(0.0f, 0.5f, 0.0f));
    // Thirty frames cover the longer shake of 0.5 s; the one on A ends after 18.
    for (int f = 0; f < 30; ++f) {
        step();
        EXPECT_NEAR(b->local_scale.x, 1.0f, 1e-6f);  // no strength on x: no shake on x
        EXPECT_LE(std::abs(b->local_scale.y - 3.0f), 0.5f + 1e-4f);
    }
    EXPECT_EQ(a->local_scale, glm::vec3(1.0f));
    EXPECT_EQ(b->local_scale, glm::vec3(1, 3, 1));
}

TEST_F(TweensTest, RotateTakesTheShorterWayAndEndsOnTheTarget) {
    GameObject* car = make("Car");
    car->set_local_euler_angles({0, 350, 0});
    tweens().local_rotate(*car, {0, 10, 0}, 0.5f).set_ease(Ease::Linear);
    step(15);
    const float yaw = car->local_euler_angles().y;
    // The path from 350 to 10 is 20 degrees through 0, so half way the yaw is about 0. Rounding
    // may show that as slightly above 0 or slightly below 360, and both are accepted.
    EXPECT_TRUE(yaw < 1.0f || yaw > 359.0f) << yaw;  // through 0, not through 180
    step(15);
    EXPECT_NEAR(car->local_euler_angles().y, 10.0f, 1e-3f);

    GameObject* parent = make("Parent");
    parent->set_euler_angles({0, 45, 0});
    GameObject* child = app().create_object("Child", parent);
    tweens().rotate(*child, {0, 90, 0}, 0.25f);
    step(15);
    EXPECT_NEAR(child->euler_angles().y, 90.0f, 1e-2f);
    // The target was a world rotation: 90 in the world less the parent's 45 leaves 45 locally.
    EXPECT_NEAR(child->local_euler_angles().y, 45.0f, 1e-2f);
}

TEST_F(TweensTest, GenericValueTweensOfEveryKind) {
    GameObject* holder = make("Holder");
    float f = 0.0f;
    glm::vec2 v2(0.0f);
    glm::vec3 v3(1.0f);
    Color c = Color::white();
    auto& tw = tweens();
    tw.to<float>(holder->handle(), [&] { return f; }, [&](const float& x) { f = x; }, 2.0f, 0.5f);
    // Wrapping the getter in std::function states the value type, where the call above names it as
    // a template argument.
    tw.to(holder->handle(), std::function<glm::vec2()>([&] { return v2; }), [&](const glm::vec2& x) { v2 = x; },
          glm::vec2(4, -4), 0.5f);
    // No target is set, so this tween is not tied to the lifetime of an object. InOutBack leaves
    // the range between start and end on its way, yet must still finish on exactly zero.
    ValueTweenDef<glm::vec3> d3;
    d3.get = [&] { return v3; };
    d3.set = [&](const glm::vec3& x) { v3 = x; };
    d3.end = {0, 0, 0};
    d3.duration = 0.5f;
    d3.ease = Ease::InOutBack;
    tw.create(d3);
    ValueTweenDef<Color> dc;
    dc.target = holder->handle();
    dc.get = [&] { return c; };
    dc.set = [&](const Color& x) { c = x; };
    dc.end = Color(1, 1, 1, 0);  // fade the alpha out, keep the colour
    dc.duration = 0.5f;
    dc.ease = Ease::Linear;
    tw.create(dc);
    // Starts outside the range from 10 to 20, so the checks can pass only if the setter was
    // called.
    float value = -1.0f;
    tw.value(10.0f, 20.0f, 0.5f, [&](float x) { value = x; }).set_ease(Ease::Linear);
    step(15);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    // Red starts and ends at 1, so blending must leave it exactly 1 while alpha is half way down.
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_NEAR(value, 15.0f, 1e-4f);
    step(15);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(v2, glm::vec2(4, -4));
    EXPECT_EQ(v3, glm::vec3(0.0f));
    EXPECT_EQ(c, Color(1, 1, 1, 0));
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweensTest, ScaleTweenWithLoops) {
    GameObject* counter = make("Counter");
    int completions = 0;
    // Out and back twice: ends where it started.
    tweens().scale(*counter, 1.1f, 0.25f).set_loops(4, LoopType::Yoyo).set_ease(Ease::Linear).on_complete([&] {
        ++completions;
    });
    step(15);
    EXPECT_NEAR(counter->local_scale.x, 1.1f, 1e-5f);
    step(15);
    EXPECT_NEAR(counter->local_scale.x, 1.0f, 1e-5f);
    step(15);
    EXPECT_NEAR(counter->local_scale.x, 1.1f, 1e-5f);
    // Three of the four passes are over: completion belongs to the whole set of loops and not to a
    // single pass.
    EXPECT_EQ(completions, 0);
    step(15);
    EXPECT_EQ(counter->local_scale, glm::vec3(1.0f));
    EXPECT_EQ(completions, 1);

    GameObject* pulse = make("Pulse");
    auto forever = tweens().scale(*pulse, 2.0f, 0.1f).set_loops(-1, LoopType::Restart).set_ease(Ease::Linear);
    // 600 frames are 10 s, about a hundred passes of 0.1 s; a loop count of -1 keeps the tween
    // going until it is killed.
    step(600);
    EXPECT_TRUE(forever.is_active());
    forever.kill();
    EXPECT_FALSE(forever.is_active());
}

TEST_F(TweensTest, DestroyedTargetStopsSilently) {
    GameObject* coin = make("Coin");
    int updates = 0;
    int completes = 0;
    float alpha = 1.0f;
    tweens().move(*coin, {0, 10, 0}, 1.0f).on_update([&] { ++updates; }).on_complete([&] { ++completes; });
    auto fade = tweens().to<float>(coin->handle(), [&] { return alpha; }, [&](const float& a) { alpha = a; }, 0.0f, 1.0f);
    // The handle passed last ties a plain value tween to the coin; without it this tween would
    // outlive the coin and the counts below would differ.
    tweens().value(0.0f, 1.0f, 2.0f, [](float) {}, coin->handle()).on_complete([&] { ++completes; });
    step(10);
    EXPECT_EQ(tweens().running_count(), 3);
    EXPECT_EQ(tweens().count_of(*coin), 3);
    app().destroy(coin);
    step();  // gone at the end of this frame
    // Taken after the step, because the tweens may still move during the frame at whose end the
    // coin is destroyed.
    const int updates_at_destroy = updates;
    const float alpha_at_destroy = alpha;
    EXPECT_EQ(tweens().running_count(), 0);
    EXPECT_FALSE(fade.is_active());
    fade.kill(true);  // completing a tween of a gone object does nothing either
    // Two seconds, as long as the longest of the three tweens, so a survivor would have run to its
    // end and been counted.
    step(120);
    EXPECT_EQ(updates, updates_at_destroy);
    EXPECT_EQ(alpha, alpha_at_destroy);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

TEST_F(TweensTest, KillByTargetWithAndWithoutCompleting) {
    GameObject* a = make("A");
    GameObject* b = make("B");
    int a_done = 0;
    int b_done = 0;
    tweens().local_move(*a, {10, 0, 0}, 1.0f).on_complete([&] { ++a_done; });
    tweens().scale(*a, 3.0f, 1.0f).on_complete([&] { ++a_done; });
    tweens().local_move(*b, {10, 0, 0}, 1.0f).on_complete([&] { ++b_done; });
    step(10);
    const glm::vec3 a_pos = a->local_position;
    // Returns how many tweens were stopped. Without the second argument they stay where they are
    // and their completion callbacks do not run.
    EXPECT_EQ(tweens().kill_tweens_of(*a), 2);
    step(60);
    EXPECT_EQ(a->local_position, a_pos);
    EXPECT_EQ(a_done, 0);
    EXPECT_EQ(b_done, 1);

    tweens().local_move(*a, {-5, 0, 0}, 1.0f).on_complete([&] { ++a_done; });
    tweens().local_move(*b, {-5, 0, 0}, 1.0f).on_complete([&] { ++b_done; });
    step(5);
    // Only the new tween is counted, since the two killed earlier are gone. Passing true sets the
    // end value and runs the completion callback.
    EXPECT_EQ(tweens().kill_tweens_of(*a, true), 1);
    EXPECT_EQ(a->local_position, glm::vec3(-5, 0, 0));  // jumped to the end
    EXPECT_EQ(a_done, 1);
    EXPECT_EQ(tweens().count_of(*a), 0);
    EXPECT_EQ(tweens().count_of(*b), 1);
}

TEST_F(TweensTest, CompletionCallbacksRunInOrderAndMayStartTweensAndDestroyObjects) {
    GameObject* a = make("A");
    GameObject* b = make("B");
    GameObject* c = make("C");
    std::vector<std::string> order;
    // A and B finish in the same frame, so their order in the list shows that callbacks follow the
    // order of creation.
    tweens().local_move(*a, {1, 0, 0}, 0.5f).on_complete([&] { order.push_back("A"); });
    tweens().local_move(*b, {1, 0, 0}, 0.5f).on_complete([&] { order.push_back("B"); });
    tweens()
        .local_move(*c, {1, 0, 0}, 0.25f)
        .on_update([&] { order.push_back("update C"); })
        .on_complete([&] {
            EXPECT_EQ(c->local_position.x, 1.0f);  // the end value is set before the callback
            order.push_back("C");
            // A chained tween starts from where this one ended, on the next frame.
            tweens().local_move(*c, {3, 0, 0}, 0.25f).set_ease(Ease::Linear).on_complete([&] {
                order.push_back("C2");
                app().destroy(c);
                // Started from inside a completion callback, right after a destroy, so the tween
                // system must accept both while it is still working through its tweens.
                tweens().local_move(*a, {0, 0, 0}, 0.1f);
            });
        });
    step(15);
    ASSERT_GE(order.size(), 2u);
    // In the final frame the update callback still runs, and it runs before completion.
    EXPECT_EQ(order[order.size() - 2], "update C");
    EXPECT_EQ(order.back(), "C");
    EXPECT_EQ(c->local_position.x, 1.0f);
    // Removes C's update entries so that the later comparison sees completions only; the chained
    // tween has no update callback.
    order.clear();
    step();
    // The first of 15 linear frames from 1 to 3 adds 2/15. Had the chained tween already moved in
    // the frame that created it, x would be further on.
    EXPECT_NEAR(c->local_position.x, 1.0f + 2.0f / 15.0f, 1e-4f);
    step(14);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C2"}), order);
    // The destroy asked for in the callback has taken effect by the end of that step.
    EXPECT_EQ(app().find("C"), nullptr);
    step(6);
    EXPECT_EQ(a->local_position.x, 0.0f);
    EXPECT_EQ(tweens().running_count(), 0);
}

TEST_F(TweensTest, ACallbackMayKillATweenDueInTheSameFrame) {
    GameObject* a = make("A");
    GameObject* b = make("B");
    bool b_done = false;
    // Declared before the first tween because its callback captures the handle by reference; the
    // handle is filled in two lines further on, before a frame is run.
    Tween tb;
    tweens().local_move(*a, {1, 0, 0}, 0.5f).on_complete([&] { tb.kill(); });
    tb = tweens().local_move(*b, {1, 0, 0}, 0.5f).on_complete([&] { b_done = true; });
    step(30);
    EXPECT_FALSE(b_done);
    // A was created first, so its callback kills B before B makes its last move, leaving B at its
    // value from frame 29.
    EXPECT_LT(b->local_position.x, 1.0f);
}

TEST_F(TweensTest, HandlesOfFinishedTweensAreHarmless) {
    GameObject* a = make("A");
    Tween t = tweens().local_move(*a, {1, 0, 0}, 0.1f);
    EXPECT_TRUE(t.is_active());
    step(6);
    EXPECT_FALSE(t.is_active());
    // The tween is over, so these calls must have no effect; the FAIL callback would report it if
    // kill(true) below completed the tween again.
    t.set_ease(Ease::InBack).set_delay(3.0f).set_loops(3).on_complete([] { FAIL(); });
    t.kill(true);
    // A default-constructed handle refers to no tween, and the same calls must be harmless on it.
    Tween none;
    EXPECT_FALSE(none.is_active());
    none.set_ease(Ease::Linear).kill();
    step(10);
}

TEST_F(TweensTest, AFailingCallbackStopsOnlyItsOwnTween) {
    GameObject* a = make("A");
    GameObject* b = make("B");
    tweens().local_move(*a, {1, 0, 0}, 0.1f).on_update([] { throw std::runtime_error("boom"); });
    tweens().local_move(*b, {1, 0, 0}, 0.1f);
    step(10);
    // The exception must not leave the step: it is logged, and B, which comes after the failing
    // tween, still reaches its target.
    EXPECT_TRUE(log_has("A tween stopped on an error: boom"));
    EXPECT_EQ(b->local_position.x, 1.0f);
    EXPECT_EQ(tweens().running_count(), 0);
}

}  // namespace
}  // namespace sy
