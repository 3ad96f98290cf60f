// Timed sequences and delayed calls.
#include "tests/platform/scene/recorder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class Sequencer : public Behaviour {
public:
    // invoke and send_message find an operation by these strings, so Again can only reschedule
    // itself because it is listed here.
    static void describe(Describe<Sequencer>& d) { d.op("Tick", &Sequencer::Tick).op("Again", &Sequencer::Again); }
    std::vector<std::string> marks;
    int ticks = 0;
    bool gate = false;

    void Tick() { ++ticks; }
    void Again() {
        ++ticks;
        invoke("Again", 0.5f);
    }

    Routine scaled(double t) {
        marks.push_back("begin");
        co_await wait_seconds(t);
        marks.push_back("scaled");
    }
    Routine realtime(double t) {
        co_await wait_realtime(t);
        marks.push_back("real");
    }
    Routine frames() {
        // Read before the first wait, so it holds the frame in which the sequence was started and
        // the mark shows how many frames the wait took.
        const long long f0 = app().time().frame_count;
        co_await next_frame();
        marks.push_back("frame+" + std::to_string(app().time().frame_count - f0));
        co_await end_of_frame();
        marks.push_back("eof");
        co_await next_fixed_step();
        marks.push_back("fixed");
    }
    Routine until() {
        // The condition reads a member through this, so the sequence must not outlive its
        // behaviour.
        co_await wait_until([this] { return gate; });
        marks.push_back("gate");
    }
    Routine inner() {
        marks.push_back("inner-begin");
        co_await wait_seconds(0.5);
        marks.push_back("inner-end");
    }
    Routine outer() {
        // Awaiting the inner Routine holds this one back until the inner has finished, its own
        // timed wait included.
        co_await inner();
        marks.push_back("outer-end");
    }
    Routine forever() {
        for (;;) {
            co_await next_frame();
            marks.push_back("loop");
        }
    }
    Routine hides_itself() {
        co_await next_frame();
        game_object().set_active(false);
        marks.push_back("after-hide");  // runs: the sequence stops at its next wait
        co_await next_frame();
        marks.push_back("never");
    }
    Routine throws() {
        co_await next_frame();
        throw std::runtime_error("boom");
    }
};

class SequenceTest : public AppTest {
protected:
    // The base SetUp comes first because app() is used right after it, and the type is registered
    // before the load because the scene JSON names it.
    void SetUp() override {
        AppTest::SetUp();
        app().types().add<Sequencer>("Sequencer");
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "S", "components": [{"type": "Sequencer"}]}]})"));
        s = obj("S")->get_component<Sequencer>();
    }
    bool has(const std::string& m) { return std::find(s->marks.begin(), s->marks.end(), m) != s->marks.end(); }
    Sequencer* s = nullptr;
};

TEST_F(SequenceTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealtimeWaitRuns) {
    s->start_routine(s->scaled(1.0));
    s->start_routine(s->realtime(1.0));
    // Checked without a step in between: start_routine itself runs the body up to the first
    // co_await.
    EXPECT_TRUE(has("begin"));  // runs at once up to its first wait
    app().time().time_scale = 0.0f;
    step_seconds(2.0);
    EXPECT_FALSE(has("scaled"));
    EXPECT_TRUE(has("real"));
    app().time().time_scale = 1.0f;
    // The two seconds at scale zero counted for nothing, so the full second is still to run: 0.95
    // is short of it and 0.95 + 0.1 = 1.05 is past it.
    step_seconds(0.95);
    EXPECT_FALSE(has("scaled"));
    step_seconds(0.1);
    EXPECT_TRUE(has("scaled"));
}

TEST_F(SequenceTest, FrameEndOfFrameFixedStepAndConditionWaits) {
    s->start_routine(s->frames());
    s->start_routine(s->until());
    // One frame covers two waits: the sequence resumes from next_frame and reaches the end of that
    // same frame.
    step();
    EXPECT_TRUE(has("frame+1"));
    EXPECT_TRUE(has("eof"));
    step(2);
    EXPECT_TRUE(has("fixed"));
    EXPECT_FALSE(has("gate"));
    s->gate = true;
    step();
    EXPECT_TRUE(has("gate"));
}

TEST_F(SequenceTest, NestedSequenceRunsInsideItsParent) {
    s->start_routine(s->outer());
    EXPECT_TRUE(has("inner-begin"));
    step_seconds(0.6);
    // Comparing the whole list checks the order as well as the presence of the marks, and that
    // none was written twice.
    EXPECT_EQ(s->marks, (std::vector<std::string>{"inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(s->running_routine_count(), 0);
}

TEST_F(SequenceTest, StopOneAndStopAll) {
    const RoutineId a = s->start_routine(s->forever());
    s->start_routine(s->scaled(0.5));
    step();
    s->stop_routine(a);
    const auto loops = std::count(s->marks.begin(), s->marks.end(), "loop");
    // Forty frames at 60 per second are about 0.67 s, enough for the 0.5 s wait to end while the
    // stopped loop adds no mark.
    step(40);
    EXPECT_EQ(std::count(s->marks.begin(), s->marks.end(), "loop"), loops);
    EXPECT_TRUE(has("scaled"));
    s->start_routine(s->forever());
    s->start_routine(s->outer());
    // outer is waiting inside inner here, so stopping must end the nested pair: one second later,
    // twice the inner wait, there is still no "outer-end".
    s->stop_all_routines();
    step_seconds(1.0);
    EXPECT_FALSE(has("outer-end"));
    EXPECT_EQ(s->running_routine_count(), 0);
}

TEST_F(SequenceTest, DeactivationStopsSequencesAndNothingResumesOnADeadBehaviour) {
    s->start_routine(s->hides_itself());
    step(3);
    EXPECT_TRUE(has("after-hide"));
    EXPECT_FALSE(has("never"));
    obj("S")->set_active(true);
    step(3);
    EXPECT_FALSE(has("never"));  // a sequence stopped by deactivation does not come back

    // The object was made active again above; on an inactive one this start would be refused and
    // the destroy would have no waiting sequence to end.
    s->start_routine(s->scaled(0.2));
    app().destroy(obj("S"));
    step_seconds(1.0);  // the behaviour is gone; its frame was destroyed without resuming
    // s points to a destroyed behaviour by now, so the check asks the app's own list instead.
    EXPECT_EQ(app().routines().size(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    obj("S")->set_active(false);
    // Zero is the id of a refused start.
    EXPECT_EQ(s->start_routine(s->forever()), 0u);
    EXPECT_TRUE(log().contains("inactive", LogLevel::Error));
}

TEST_F(SequenceTest, AnErrorInsideASequenceEndsOnlyThatSequence) {
    s->start_routine(s->throws());
    // Started after the failing sequence and due later than its throw, so it finishes only if the
    // error did not spread.
    s->start_routine(s->scaled(0.1));
    step_seconds(0.2);
    EXPECT_TRUE(log().contains("boom", LogLevel::Error));
    EXPECT_TRUE(has("scaled"));
}

TEST_F(SequenceTest, DelayedCallsOnceRepeatingAndCancelled) {
    s->invoke("Tick", 0.5f);
    EXPECT_TRUE(s->is_invoking("Tick"));
    step_seconds(0.45);
    EXPECT_EQ(s->ticks, 0);
    step_seconds(0.1);
    EXPECT_EQ(s->ticks, 1);
    EXPECT_FALSE(s->is_invoking());

    s->ticks = 0;
    s->invoke_repeating("Tick", 0.1f, 0.25f);
    // The next call would be due at 1.1, so the count is 4 with a margin of 0.05 s on that side.
    step_seconds(1.05);  // at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(s->ticks, 4);
    s->cancel_invoke("Tick");
    step_seconds(1.0);
    EXPECT_EQ(s->ticks, 4);

    s->ticks = 0;
    s->invoke("Again", 0.5f);  // reschedules itself
    app().time().time_scale = 0.0f;
    step_seconds(2.0);
    EXPECT_EQ(s->ticks, 0);  // delayed calls count scaled time
    app().time().time_scale = 1.0f;
    // Calls fall near 0.5 and 1.0; the second has already scheduled a third near 1.5, which is
    // what the cancel below removes.
    step_seconds(1.05);
    EXPECT_EQ(s->ticks, 2);
    s->cancel_invoke();
    EXPECT_FALSE(s->is_invoking());
}

TEST_F(SequenceTest, MissingOperationsAreLoggedErrorsNeverCrashes) {
    s->invoke("NoSuchOp", 0.1f);
    // The error is expected before a step is taken, so the name is looked up when invoke is called
    // and not when the delay ends.
    EXPECT_TRUE(log().contains("NoSuchOp", LogLevel::Error));
    EXPECT_FALSE(obj("S")->send_message("AlsoMissing"));
    EXPECT_TRUE(log().contains("AlsoMissing", LogLevel::Error));
    EXPECT_TRUE(obj("S")->send_message("Tick"));
    EXPECT_EQ(s->ticks, 1);
    // Runs past the 0.1 s delay, so the refused call would show itself here if it had been queued
    // after all.
    step_seconds(0.2);
}

}  // namespace
}  // namespace sy::test
