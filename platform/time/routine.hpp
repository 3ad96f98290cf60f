#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   sy::Routine LoadSequence() {
//       dialog->set_active(false);
//       co_await sy::wait_seconds(1.0f);   // scaled: stands still at time scale 0
//       app().scenes().load(SplashScreen);
//   }
//   start_routine(LoadSequence());
//
// Write each co_await as its own statement. A sequence stops when its behaviour is disabled, its object is
// deactivated or destroyed; stopping destroys the frame, so clean up with RAII rather than after a co_await.
// A Routine may co_await another Routine, which then runs as a nested step of the same sequence.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// emscripten's C++ library (libc++ 13, the browser build) has the coroutine types in std::experimental.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sy {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class Behaviour;
struct Clock;
class Log;
using RoutineId = std::uint64_t;

enum class WaitKind { Ready, NextFrame, EndOfFrame, FixedStep, Scaled, Realtime, Until };

struct SequenceState;

class Routine {
public:
    struct promise_type {
        SequenceState* seq = nullptr;
        coro::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine runs it inside the awaiting sequence.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// One running sequence.
struct SequenceState {
    RoutineId id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    coro::coroutine_handle<> current;  // the innermost nested step, resumed next
    WaitKind wait = WaitKind::Ready;
    double until = 0.0;
    long long after_frame = 0;       // a next-frame wait resumes only on a later frame
    long long after_fixed_step = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stop_requested = false;
    class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    RoutineScheduler(Clock& clock, Log& log) : clock_(clock), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineId start(Behaviour* owner, Routine routine);
    void stop(RoutineId id);
    void stop_all(const Behaviour* owner);
    int count(const Behaviour* owner) const;
    // Sequences still running.
    size_t size() const;

    // Frame phases.
    void resume_after_update();
    void resume_after_fixed_step();
    void resume_end_of_frame();

    Clock& clock() { return clock_; }

private:
    void resume(SequenceState& s);
    void finish(SequenceState& s);
    void compact();
    template <class Pred>
    void resume_where(Pred pred);

    Clock& clock_;
    Log& log_;
    std::vector<std::unique_ptr<SequenceState>> seqs_;
    // The sequences of each behaviour, so stopping one behaviour's sequences (every deactivation and
    // destroy does) does not walk all of them. Stopped sequences leave both lists at the next compaction.
    std::unordered_map<const Behaviour*, std::vector<SequenceState*>> by_owner_;
    RoutineId next_id_ = 1;
    int depth_ = 0;
};

// Awaitables.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double seconds) { return {WaitKind::Scaled, seconds, {}}; }
inline WaitAwaiter wait_realtime(double seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0.0, {}}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
inline WaitAwaiter next_fixed_step() { return {WaitKind::FixedStep, 0.0, {}}; }
inline WaitAwaiter wait_until(std::function<bool()> pred) { return {WaitKind::Until, 0.0, std::move(pred)}; }
inline WaitAwaiter wait_while(std::function<bool()> pred) {
    return {WaitKind::Until, 0.0, [p = std::move(pred)] { return !p(); }};
}

}  // namespace sy
