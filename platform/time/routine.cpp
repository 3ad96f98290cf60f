/*
 * Runs timed sequences as coroutines, each tracked by a SequenceState. Starting one runs it to its
 * first wait, where WaitAwaiter notes on the state what it is waiting for; the resume methods for
 * the frame phases later test that note and continue the sequences that are due. Nested routines
 * share their parent's state: root owns the outermost frame, current is the step to resume. Ended
 * records stay listed until compact() runs, which is put off while a pass or a sequence is active.
 */
#include "platform/time/routine.hpp"

#include <algorithm>
#include <string>

#include "platform/log/log.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/time/clock.hpp"

namespace sy {

// A nested routine hands control straight back to the one awaiting it; a root has no continuation,
// so it marks the sequence finished and returns to resume(). The frame stays suspended here, which
// keeps its promise readable until it is destroyed.
coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.seq) p.seq->finished = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    child.seq = parent.promise().seq;
    child.continuation = parent;
    // From here on the scheduler resumes the child, not the parent, until the child ends.
    if (child.seq) child.seq->current = h_;
    return h_;
}

void Routine::await_resume() {
    // Rethrowing puts a nested routine's error into its parent, which may catch it. Uncaught, it
    // climbs to the root, where resume() logs it.
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    SequenceState* s = h.promise().seq;
    if (!s) return;
    // This also moves current back to a parent that has carried on after its nested routine ended.
    s->current = h;
    s->wait = kind;
    Clock& c = s->scheduler->clock();
    switch (kind) {
    // With time at 10.0, a wait of 1.5 is due once time reaches 11.5.
    case WaitKind::Scaled: s->until = c.time + amount; break;
    case WaitKind::Realtime: s->until = c.unscaled_time + amount; break;
    case WaitKind::NextFrame: s->after_frame = c.frame_count; break;
    case WaitKind::Until:
        s->predicate = std::move(predicate);
        s->after_frame = c.frame_count;
        break;
    case WaitKind::FixedStep: s->after_fixed_step = c.fixed_step_count; break;
    default: break;
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : seqs_)
        if (s->root) s->root.destroy();
}

RoutineId RoutineScheduler::start(Behaviour* owner, Routine routine) {
    // Real ids begin at 1, so 0 can mean that nothing was started.
    if (!routine.valid()) return 0;
    auto s = std::make_unique<SequenceState>();
    s->id = next_id_++;
    s->owner = owner;
    s->root = routine.release();
    s->root.promise().seq = s.get();
    s->current = s->root;
    s->scheduler = this;
    // The state lives on the heap, so this reference survives seqs_ growing when the routine
    // starts others during its first run.
    SequenceState& ref = *s;
    by_owner_[owner].push_back(s.get());
    seqs_.push_back(std::move(s));
    const RoutineId id = ref.id;
    resume(ref);
    return id;
}

void RoutineScheduler::resume(SequenceState& s) {
    if (s.finished || s.stop_requested) return;
    // While this is set, finish() only notes a stop request, since destroying a coroutine that is
    // executing is undefined.
    s.running = true;
    s.wait = WaitKind::Ready;
    ++depth_;
    s.current.resume();
    --depth_;
    s.running = false;
    if (s.root.done()) s.finished = true;
    // An error ends this sequence alone: it is logged and cleared, and does not reach the caller.
    if (s.root.promise().error) {
        try {
            std::rethrow_exception(s.root.promise().error);
        } catch (const std::exception& e) {
            log_.error(std::string("A timed sequence stopped on an error: ") + e.what());
        } catch (...) {
            log_.error("A timed sequence stopped on an unknown error");
        }
        s.root.promise().error = nullptr;
        s.finished = true;
    }
    if (s.finished || s.stop_requested) finish(s);
}

void RoutineScheduler::finish(SequenceState& s) {
    if (s.running) {
        s.stop_requested = true;  // destroyed once it suspends
        return;
    }
    if (s.root) {
        auto root = s.root;
        // Cleared before destroying, so a destructor in the frame that leads back here cannot
        // destroy it twice.
        s.root = {};
        root.destroy();
    }
    s.finished = true;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& s : seqs_)
        if (s->id == id && !s->finished) {
            finish(*s);
            // Compacting invalidates the loop's iterators, hence the immediate return.
            if (depth_ == 0) compact();
            return;
        }
}

void RoutineScheduler::stop_all(const Behaviour* owner) {
    // Stopped sequences are destroyed at once; their records go at the next compaction, so tearing down
    // many behaviours costs no more than one pass over the list.
    auto it = by_owner_.find(owner);
    if (it == by_owner_.end()) return;
    for (SequenceState* s : it->second)
        if (!s->finished) finish(*s);
}

int RoutineScheduler::count(const Behaviour* owner) const {
    auto it = by_owner_.find(owner);
    if (it == by_owner_.end()) return 0;
    int n = 0;
    for (const SequenceState* s : it->second)
        if (!s->finished && !s->stop_requested) ++n;
    return n;
}

size_t RoutineScheduler::size() const {
    size_t n = 0;
    for (const auto& s : seqs_)
        if (!s->finished && !s->stop_requested) ++n;
    return n;
}

void RoutineScheduler::compact() {
    const auto gone = [](const SequenceState* s) { return s->finished && !s->running; };
    const Behaviour* last_owner = nullptr;
    bool any = false;
    for (const auto& s : seqs_) {
        // One visit clears all of an owner's ended records, so neighbours with the same owner are
        // skipped. The any flag is needed because a null owner would otherwise match the initial
        // last_owner.
        if (!gone(s.get()) || (any && s->owner == last_owner)) continue;
        any = true;
        last_owner = s->owner;
        auto it = by_owner_.find(s->owner);
        if (it == by_owner_.end()) continue;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
        if (list.empty()) by_owner_.erase(it);
    }
    if (!any) return;
    // This comes last because by_owner_ holds plain pointers to the states destroyed here.
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [&gone](const auto& s) { return gone(s.get()); }), seqs_.end());
}

template <class Pred>
void RoutineScheduler::resume_where(Pred pred) {
    // Sequences started during this pass wait for the next one; the list may grow while we walk it.
    const size_t n = seqs_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        SequenceState* s = seqs_[i].get();
        if (s->finished || s->stop_requested || s->running) continue;
        if (pred(*s)) {
            --depth_;
            resume(*s);
            ++depth_;
        }
    }
    --depth_;
    if (depth_ == 0) compact();
}

void RoutineScheduler::resume_after_update() {
    const Clock& c = clock_;
    resume_where([&c](SequenceState& s) {
        switch (s.wait) {
        case WaitKind::NextFrame: return c.frame_count > s.after_frame;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
        // still satisfies a wait until 1.0.
        case WaitKind::Scaled: return c.time + 1e-9 >= s.until;
        case WaitKind::Realtime: return c.unscaled_time + 1e-9 >= s.until;
        // The frame test comes first, so a condition is not checked in the frame its wait began,
        // even if it already holds.
        case WaitKind::Until: return c.frame_count > s.after_frame && s.predicate && s.predicate();
        case WaitKind::Ready: return true;
        default: return false;
        }
    });
}

void RoutineScheduler::resume_after_fixed_step() {
    const Clock& c = clock_;
    // A wait taken at step count 12 resumes once the count is 13, so the count must rise before
    // this pass.
    resume_where([&c](SequenceState& s) { return s.wait == WaitKind::FixedStep && c.fixed_step_count > s.after_fixed_step; });
}

void RoutineScheduler::resume_end_of_frame() {
    // No frame number is compared: a wait begun earlier in the frame ends in this pass, and one
    // begun during the pass lasts until the next.
    resume_where([](SequenceState& s) { return s.wait == WaitKind::EndOfFrame; });
}

}  // namespace sy
