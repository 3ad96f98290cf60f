// Stopping the sequences of one behaviour among many, as scene teardown does for every object.
#include <vector>

#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class Counter : public Behaviour {
public:
    static void describe(Describe<Counter>&) {}
    int ticks = 0;
    Routine count_frames() {
        for (;;) {
            co_await next_frame();
            ++ticks;
        }
    }
    Routine stop_everything_of_mine() {
        co_await next_frame();
        stop_all_routines();
        ++ticks;  // a sequence that stops itself runs on to its next wait, then ends
        co_await next_frame();
        ticks += 1000;
    }
};

class SequenceOwners : public AppTest {};

TEST_F(SequenceOwners, StoppingOneBehaviourLeavesTheOthersRunning) {
    std::vector<Counter*> counters;
    for (int i = 0; i < 20; ++i) {
        auto* c = app().create_object("C" + std::to_string(i))->add_component<Counter>();
        for (int k = 0; k < 3; ++k) c->start_routine(c->count_frames());
        counters.push_back(c);
    }
    EXPECT_EQ(app().routines().size(), 60u);
    step(2);
    for (int i = 0; i < 20; i += 2) app().destroy(&counters[static_cast<size_t>(i)]->game_object());
    counters[1]->stop_all_routines();
    counters[3]->game_object().set_active(false);
    EXPECT_EQ(counters[1]->running_routine_count(), 0);
    EXPECT_EQ(counters[5]->running_routine_count(), 3);
    step();  // the destroys happen at the end of this frame
    EXPECT_EQ(app().routines().size(), 3u * 8u);
    const int before = counters[5]->ticks;
    const int stopped = counters[1]->ticks;
    step(4);
    EXPECT_EQ(counters[5]->ticks, before + 12);
    EXPECT_EQ(counters[1]->ticks, stopped);

    // New sequences of a behaviour whose old ones were stopped run normally.
    counters[1]->start_routine(counters[1]->count_frames());
    step(2);
    EXPECT_EQ(counters[1]->ticks, stopped + 2);
    EXPECT_EQ(counters[1]->running_routine_count(), 1);
}

TEST_F(SequenceOwners, ASequenceMayStopAllSequencesOfItsOwnBehaviour) {
    auto* c = app().create_object("C")->add_component<Counter>();
    c->start_routine(c->count_frames());
    c->start_routine(c->stop_everything_of_mine());
    c->start_routine(c->count_frames());
    step(5);
    EXPECT_EQ(c->running_routine_count(), 0);
    EXPECT_EQ(app().routines().size(), 0u);
    EXPECT_LT(c->ticks, 1000);
}

}  // namespace
}  // namespace sy::test
