/*
 * Runs tweens as heap-held states in one list, each pairing timing options with a driver that
 * writes the value. Creating a tween only queues a state; nothing is read or written until
 * after_update next walks the list, which leaves room to chain setters on the returned handle.
 * Each pass turns frame time into loop progress, and the driver eases and applies it. Killing only
 * marks a state dead: states are freed at the end of a pass, so pointers held during callbacks
 * stay valid. Handles carry an id that is looked up on every use.
 */
#include "platform/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/math.hpp"
#include "platform/tween/typing.hpp"

namespace sy {

namespace detail {

// What a tween moves. `raw` is the linear progress of the current loop (already mirrored on the way
// back of a yoyo loop); most drivers ease it with `ease`.
struct TweenDriver {
    virtual ~TweenDriver() = default;
    // Called once, right before the first apply, so starting values are read after the delay and
    // not at creation. Later loops reuse them.
    virtual void start() {}
    virtual void apply(float raw, Ease ease) = 0;
};

struct TweenState {
    TweenId id = 0;
    TweenOptions options;
    Handle<GameObject> target;
    // Tells a tween that never had a target from one whose target is destroyed; the handle reads
    // as null in both cases.
    bool has_target = false;
    std::unique_ptr<TweenDriver> driver;
    double delay_left = 0.0;
    double elapsed = 0.0;  // within the current loop
    int loop = 0;          // loops finished so far
    bool started = false;
    // Cleared when the tween completes, fails or is killed. Nothing sets it again, so a dead state
    // just waits for compact.
    bool alive = true;

    bool target_gone() const { return has_target && !target; }
    bool live() const { return alive && !target_gone(); }
};

}  // namespace detail

namespace {

using detail::TweenDriver;
using detail::TweenState;

// Frames of 1/60 s do not add up to a float duration exactly; this much short of the end counts as there.
constexpr double kTimeEpsilon = 1e-5;

// This form gives exactly a at t = 0 and b at t = 1 for finite values. t may leave that range with
// overshooting curves: from 0 to 10 at t = 1.1 gives 11.
float blend(float a, float b, float t) { return a * (1.0f - t) + b * t; }
glm::vec2 blend(const glm::vec2& a, const glm::vec2& b, float t) { return a * (1.0f - t) + b * t; }
glm::vec3 blend(const glm::vec3& a, const glm::vec3& b, float t) { return a * (1.0f - t) + b * t; }
Color blend(const Color& a, const Color& b, float t) {
    return {blend(a.r, b.r, t), blend(a.g, b.g, t), blend(a.b, b.b, t), blend(a.a, b.a, t)};
}

template <TweenValue V>
struct ValueDriver : TweenDriver {
    std::function<V()> get;
    std::function<void(const V&)> set;
    V from{};
    V end{};
    void start() override {
        // Without a getter the tween runs from the value-initialised `from`.
        if (get) from = get();
    }
    void apply(float raw, Ease ease) override {
        if (set) set(blend(from, end, evaluate_ease(ease, raw)));
    }
};

struct RotateDriver : TweenDriver {
    GameObject* object = nullptr;  // only touched while the tween's target lives
    bool world = true;
    glm::quat from{1, 0, 0, 0};
    glm::quat end{1, 0, 0, 0};
    void start() override {
        from = world ? object->rotation() : object->local_rotation;
        // The shorter way round.
        if (glm::dot(from, end) < 0.0f) end = -end;
    }
    void apply(float raw, Ease ease) override {
        const float t = evaluate_ease(ease, raw);
        // Eased values outside 0..1, as back and elastic curves produce, are held at `from` or
        // `end`, so rotations do not overshoot. The ends are used as they are, without slerp
        // rounding.
        glm::quat q = t <= 0.0f ? from : t >= 1.0f ? end : glm::normalize(glm::slerp(from, end, t));
        if (world) object->set_rotation(q);
        else object->local_rotation = q;
    }
};

// A shake is a run of short legs between random offsets around the starting scale; the last leg returns
// to it. Each leg is eased on its own.
struct ShakeDriver : TweenDriver {
    GameObject* object = nullptr;
    // Points at the generator all shakes share. Numbers are drawn in start(), so for a given seed
    // a shake's shape depends on which shakes started before it.
    std::mt19937* rng = nullptr;
    float duration = 1.0f;
    glm::vec3 strength{1.0f};
    bool per_axis = false;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fade_out = true;

    glm::vec3 origin{1.0f};
    std::vector<glm::vec3> points;  // offset at the end of each leg
    std::vector<float> ends;        // progress (0..1) at the end of each leg

    void start() override {
        origin = object->local_scale;
        // Ten shakes per second over 0.5 s give 5 legs. At least two are needed: one out and one
        // back to the origin.
        const int legs = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        const float rnd = std::clamp(randomness, 0.0f, 180.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(*rng); };

        // Fading shakes slow down as they shrink: later legs last longer.
        std::vector<float> lengths(static_cast<size_t>(legs));
        float total = 0.0f;
        for (int i = 0; i < legs; ++i) {
            // Shares grow linearly when fading. With 4 legs they are 0.25, 0.5, 0.75 and 1, total
            // 2.5, so the legs end at progress 0.1, 0.3, 0.6 and 1.
            const float share = fade_out ? static_cast<float>(i + 1) / static_cast<float>(legs) : 1.0f;
            lengths[static_cast<size_t>(i)] = share;
            total += share;
        }
        ends.clear();
        float acc = 0.0f;
        for (float l : lengths) {
            acc += l / total;
            ends.push_back(acc);
        }
        // Summed fractions may miss 1 by rounding; the last leg has to end exactly there.
        ends.back() = 1.0f;

        // One strength for all axes is the size of the offset; per-axis strengths bound each axis.
        const float magnitude0 = per_axis ? glm::length(strength) : std::abs(strength.x);
        float magnitude = magnitude0;
        // With strength 1 and 4 legs the decay is 0.25, so the offsets measure 1, 0.75 and 0.5
        // before the final return to zero.
        const float decay = magnitude0 / static_cast<float>(legs);
        float angle = range(0.0f, 360.0f);
        points.clear();
        for (int i = 0; i < legs; ++i) {
            if (i == legs - 1) {
                points.emplace_back(0.0f);
                break;
            }
            // Each leg heads back the opposite way, off by up to rnd degrees. At 0 the shake runs
            // along one line; at 180 any direction can follow.
            if (i > 0) angle = angle - 180.0f + range(-rnd, rnd);
            const float a = glm::radians(angle);
            glm::vec3 offset(std::cos(a) * magnitude, std::sin(a) * magnitude, 0.0f);
            // Turn the direction out of the screen plane a little, so all three axes shake.
            const glm::quat tilt = glm::angleAxis(glm::radians(range(-rnd, rnd)), glm::vec3(0, 1, 0));
            offset = tilt * offset;
            // The magnitude is the length of the whole strength vector, so a single axis could
            // exceed its own bound without this clamp.
            if (per_axis) offset = glm::clamp(offset, -glm::abs(strength), glm::abs(strength));
            points.push_back(offset);
            if (fade_out) magnitude = std::max(0.0f, magnitude - decay);
        }
    }

    void apply(float raw, Ease ease) override {
        // The offsets exist only after start().
        if (points.empty()) return;
        if (raw >= 1.0f) {
            // The last offset is zero, so this lands on the original scale exactly.
            object->local_scale = origin + points.back();
            return;
        }
        // Finds the leg that contains raw. With leg ends 0.1, 0.3, 0.6 and 1, raw 0.45 gives k =
        // 2, begin 0.3 and span 0.3, so the leg is half done before easing.
        size_t k = 0;
        while (k + 1 < ends.size() && raw >= ends[k]) ++k;
        const float begin = k == 0 ? 0.0f : ends[k - 1];
        const float span = std::max(1e-6f, ends[k] - begin);
        const float t = evaluate_ease(ease, (raw - begin) / span);
        const glm::vec3 a = k == 0 ? glm::vec3(0.0f) : points[k - 1];
        // Written from the stored origin each time, so offsets do not add up over frames. Other
        // changes to the scale during the shake are overwritten.
        object->local_scale = origin + blend(a, points[k], t);
    }
};

struct TextDriver : TweenDriver {
    explicit TextDriver(std::string text, bool rich) : typed(std::move(text), rich) {}
    TypedText typed;
    std::function<void(const std::string&)> set;
    // -1 matches no count, so the first apply reports the text even when it shows zero characters.
    int shown = -1;
    void apply(float raw, Ease ease) override {
        const float t = evaluate_ease(ease, raw);
        // Rounds to the nearest character: 10 characters at t = 0.26 show 3. The clamp is for
        // curves that overshoot, which would otherwise ask for a negative or too large prefix.
        const int n = t >= 1.0f ? typed.visible_count()
                                : std::clamp(static_cast<int>(std::lround(t * static_cast<float>(typed.visible_count()))),
                                             0, typed.visible_count());
        // The setter is called only when the count changes, not on every frame.
        if (n == shown) return;
        shown = n;
        if (set) set(typed.prefix(n));
    }
};

// True when the handle was pointed at an object, even one that is gone by now.
bool names_object(const Handle<GameObject>& h) {
    // An expired weak pointer still owns its control block and so orders differently from an empty
    // one. Testing for null instead would turn a tween on an already destroyed object into one
    // without a target, which would then run.
    const std::weak_ptr<GameObject> empty;
    const auto& w = h.weak();
    return w.owner_before(empty) || empty.owner_before(w);
}

std::unique_ptr<ShakeDriver> make_shake(GameObject& object, std::mt19937& rng, float duration, const glm::vec3& strength,
                                        bool per_axis, int vibrato, float randomness, bool fade_out) {
    auto d = std::make_unique<ShakeDriver>();
    d->object = &object;
    d->rng = &rng;
    d->duration = duration;
    d->strength = strength;
    d->per_axis = per_axis;
    d->vibrato = vibrato;
    d->randomness = randomness;
    d->fade_out = fade_out;
    return d;
}

// Linear progress of loop `loop` at fraction `p`, mirrored on the way back of a yoyo.
float loop_progress(const TweenOptions& o, int loop, float p) {
    // Loops count from 0, so odd ones run back: loop 1 at p = 0.25 gives 0.75. Mirroring comes
    // before easing, so the way back retraces the same curve.
    return (o.loop_type == LoopType::Yoyo && loop % 2 == 1) ? 1.0f - p : p;
}

}  // namespace

// ---- handle ------------------------------------------------------------------------------------------

bool Tween::is_active() const { return owner_ && owner_->find(id_) != nullptr; }

Tween& Tween::set_ease(Ease ease) {
    // find() returns null for finished, killed or orphaned tweens, which is what makes the setters
    // do nothing then.
    if (auto* t = owner_ ? owner_->find(id_) : nullptr) t->options.ease = ease;
    return *this;
}

Tween& Tween::set_delay(float seconds) {
    // The countdown runs on delay_left, so both fields are set; calling this while the tween waits
    // restarts the wait.
    if (auto* t = owner_ ? owner_->find(id_) : nullptr; t && !t->started) {
        t->options.delay = seconds;
        t->delay_left = seconds;
    }
    return *this;
}

Tween& Tween::set_unscaled(bool unscaled) {
    if (auto* t = owner_ ? owner_->find(id_) : nullptr) t->options.unscaled = unscaled;
    return *this;
}

Tween& Tween::set_loops(int loops, LoopType type) {
    if (auto* t = owner_ ? owner_->find(id_) : nullptr) {
        // Any negative count means endless and 0 becomes one loop, the same normalisation as in
        // add().
        t->options.loops = loops < 0 ? -1 : std::max(1, loops);
        t->options.loop_type = type;
    }
    return *this;
}

Tween& Tween::on_complete(std::function<void()> fn) {
    if (auto* t = owner_ ? owner_->find(id_) : nullptr) t->options.on_complete = std::move(fn);
    return *this;
}

Tween& Tween::on_update(std::function<void()> fn) {
    if (auto* t = owner_ ? owner_->find(id_) : nullptr) t->options.on_update = std::move(fn);
    return *this;
}

void Tween::kill(bool complete) {
    if (owner_) owner_->kill(id_, complete);
}

// ---- system ------------------------------------------------------------------------------------------

Tweens::Tweens(App& app) : app_(app), rng_(static_cast<std::mt19937::result_type>(app.options().seed)) {}

// Defined here because destroying the list needs the complete TweenState, which the header only
// declares.
Tweens::~Tweens() = default;

Tween Tweens::add(std::unique_ptr<TweenDriver> driver, Handle<GameObject> target, bool has_target, TweenOptions options) {
    auto t = std::make_unique<TweenState>();
    // Ids start at 1 and are not reused, so a default handle with id 0 finds nothing and an old
    // handle cannot reach a newer tween.
    t->id = next_id_++;
    if (options.loops == 0 || options.loops < -1) options.loops = options.loops < 0 ? -1 : 1;
    t->options = std::move(options);
    t->delay_left = t->options.delay;
    t->target = std::move(target);
    t->has_target = has_target;
    t->driver = std::move(driver);
    // The map can hold raw pointers because growing the list moves the owning pointers, not the
    // states. compact() erases the entry when it drops the state.
    by_id_[t->id] = t.get();
    const Tween handle(this, t->id);
    tweens_.push_back(std::move(t));
    return handle;
}

template <TweenValue V>
Tween Tweens::create(ValueTweenDef<V> def) {
    auto d = std::make_unique<ValueDriver<V>>();
    d->get = std::move(def.get);
    d->set = std::move(def.set);
    d->end = def.end;
    // Has to be asked before the handle is moved out of the definition on the next line.
    const bool has_target = names_object(def.target);
    Handle<GameObject> target = std::move(def.target);
    // Narrows the definition to its options part, as the getter, setter and end value have already
    // gone to the driver.
    TweenOptions& options = def;
    return add(std::move(d), std::move(target), has_target, std::move(options));
}

// The header declares these instantiations extern and create() is defined only here, so a new
// value type needs an entry in both places as well as a blend overload.
template Tween Tweens::create<float>(ValueTweenDef<float>);
template Tween Tweens::create<glm::vec2>(ValueTweenDef<glm::vec2>);
template Tween Tweens::create<glm::vec3>(ValueTweenDef<glm::vec3>);
template Tween Tweens::create<Color>(ValueTweenDef<Color>);

Tween Tweens::move(GameObject& object, const glm::vec3& to, float duration) {
    // The lambdas keep a raw pointer. The handle passed as target guards it: advance() and
    // complete_now() return early once the object is gone.
    GameObject* o = &object;
    return this->to<glm::vec3>(o->handle(), [o] { return o->position(); }, [o](const glm::vec3& p) { o->set_position(p); },
                               to, duration);
}

Tween Tweens::local_move(GameObject& object, const glm::vec3& to, float duration) {
    GameObject* o = &object;
    return this->to<glm::vec3>(o->handle(), [o] { return o->local_position; },
                               [o](const glm::vec3& p) { o->local_position = p; }, to, duration);
}

Tween Tweens::scale(GameObject& object, const glm::vec3& to, float duration) {
    GameObject* o = &object;
    return this->to<glm::vec3>(o->handle(), [o] { return o->local_scale; },
                               [o](const glm::vec3& s) { o->local_scale = s; }, to, duration);
}

Tween Tweens::rotate(GameObject& object, const glm::vec3& euler_degrees, float duration) {
    auto d = std::make_unique<RotateDriver>();
    d->object = &object;
    d->world = true;
    // Only the final orientation survives the conversion, not the number of turns: from 0 degrees,
    // a target of 270 turns 90 degrees backwards.
    d->end = euler_to_quat(euler_degrees);
    TweenOptions o;
    o.duration = duration;
    return add(std::move(d), object.handle(), true, std::move(o));
}

Tween Tweens::local_rotate(GameObject& object, const glm::vec3& euler_degrees, float duration) {
    auto d = std::make_unique<RotateDriver>();
    d->object = &object;
    d->world = false;
    d->end = euler_to_quat(euler_degrees);
    TweenOptions o;
    o.duration = duration;
    return add(std::move(d), object.handle(), true, std::move(o));
}

Tween Tweens::shake_scale(GameObject& object, float duration, float strength, int vibrato, float randomness, bool fade_out) {
    TweenOptions o;
    o.duration = duration;
    // A single strength is spread over all axes, but with per_axis false the driver reads only x,
    // as the size of the offset.
    return add(make_shake(object, rng_, duration, glm::vec3(strength), false, vibrato, randomness, fade_out), object.handle(),
               true, std::move(o));
}

Tween Tweens::shake_scale(GameObject& object, float duration, const glm::vec3& strength, int vibrato, float randomness,
                          bool fade_out) {
    TweenOptions o;
    o.duration = duration;
    return add(make_shake(object, rng_, duration, strength, true, vibrato, randomness, fade_out), object.handle(), true,
               std::move(o));
}

Tween Tweens::value(float from, float to, float duration, std::function<void(float)> set, Handle<GameObject> target) {
    auto d = std::make_unique<ValueDriver<float>>();
    d->get = [from] { return from; };
    d->set = [fn = std::move(set)](const float& v) {
        // The wrapping lambda makes the driver's setter non-empty even when `set` is empty, so the
        // check has to be repeated here.
        if (fn) fn(v);
    };
    d->end = to;
    const bool has_target = names_object(target);
    TweenOptions o;
    o.duration = duration;
    return add(std::move(d), std::move(target), has_target, std::move(o));
}

Tween Tweens::type_text(std::function<void(const std::string&)> set, std::string text, float duration,
                        Handle<GameObject> target, bool rich_text) {
    auto d = std::make_unique<TextDriver>(std::move(text), rich_text);
    d->set = std::move(set);
    const bool has_target = names_object(target);
    TweenOptions o;
    o.duration = duration;
    return add(std::move(d), std::move(target), has_target, std::move(o));
}

// ---- running -----------------------------------------------------------------------------------------

detail::TweenState* Tweens::find(TweenId id) const {
    auto it = by_id_.find(id);
    // A dead tween keeps its map entry until the next compact(), so liveness is checked as well as
    // presence.
    if (it == by_id_.end() || !it->second->live()) return nullptr;
    return it->second;
}

void Tweens::kill(TweenId id, bool complete) {
    TweenState* t = find(id);
    if (!t) return;
    // Completing comes before the kill mark, since complete_now() ignores tweens that are no
    // longer live.
    if (complete) complete_now(*t);
    t->alive = false;
}

int Tweens::kill_tweens_of(const GameObject& target, bool complete) {
    int n = 0;
    // Fixed up front, so tweens that completion callbacks start on the same object are appended
    // past the range and survive.
    const size_t count = tweens_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
        TweenState& t = *tweens_[i];
        // Checked at each step because an earlier completion callback may already have killed this
        // tween; it is then not counted.
        if (!t.live() || !t.has_target || t.target.get() != &target) continue;
        if (complete) complete_now(t);
        t.alive = false;
        ++n;
    }
    --depth_;
    return n;
}

void Tweens::kill_all(bool complete) {
    // As in kill_tweens_of, tweens started by completion callbacks during the walk are left
    // running.
    const size_t count = tweens_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
        TweenState& t = *tweens_[i];
        if (!t.live()) continue;
        if (complete) complete_now(t);
        t.alive = false;
    }
    --depth_;
}

int Tweens::running_count() const {
    // The list may still contain dead states awaiting compact(), so its size would overcount.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->live(); }));
}

int Tweens::count_of(const GameObject& target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&target](const auto& t) {
        return t->live() && t->has_target && t->target.get() == &target;
    }));
}

void Tweens::fail(TweenState& t, const char* what) {
    // The error ends just this tween, and no completion callback follows from here.
    t.alive = false;
    app_.log().error(std::string("A tween stopped on an error: ") + what);
}

void Tweens::complete_now(TweenState& t) {
    if (!t.live()) return;
    // Marked over first, so a callback that kills or completes this tween again does nothing.
    t.alive = false;
    try {
        // A tween still in its delay has not read its start values; the driver needs them before
        // it can apply the end.
        if (!t.started) {
            t.started = true;
            t.driver->start();
        }
        const TweenOptions& o = t.options;
        // An endless tween has no last loop, so it finishes the current one. A yoyo of 2 loops
        // ends on loop 1, which mirrors progress 1 to 0 and so lands on the start value.
        const int last = o.loops > 0 ? o.loops - 1 : t.loop;
        t.driver->apply(loop_progress(o, last, 1.0f), o.ease);
        if (o.on_complete) {
            const auto fn = o.on_complete;  // the callback may replace the tween's own copy
            fn();
        }
    } catch (const std::exception& e) {
        fail(t, e.what());
    } catch (...) {
        fail(t, "unknown error");
    }
}

bool Tweens::advance(TweenState& t, double dt) {
    if (!t.live()) return false;
    if (!t.started) {
        t.delay_left -= dt;
        if (t.delay_left > kTimeEpsilon) return true;
        // The part of the frame beyond the delay counts towards the tween: with 0.01 s left and a
        // 0.016 s frame, it starts 0.006 s in.
        dt = std::max(0.0, -t.delay_left);
        t.delay_left = 0.0;
        t.started = true;
        t.driver->start();
        // The getter run by start() is caller code and may have killed the tween or destroyed its
        // target.
        if (!t.live()) return false;
    }
    TweenOptions& o = t.options;
    const double d = std::max(0.0f, o.duration);
    t.elapsed += dt;
    bool done = false;
    float p = 0.0f;
    if (d <= 0.0) {
        // Zero or negative durations jump straight to the end. A finite tween completes at once,
        // on its last loop so that yoyo parity holds; an endless one applies the end of its
        // current loop every frame.
        done = o.loops > 0;
        if (o.loops > 0) t.loop = o.loops - 1;
        p = 1.0f;
    } else {
        int spins = 0;
        // One long frame may cover several loops: with a duration of 0.25 and 0.6 s elapsed, an
        // endless tween passes two loops and goes on at 0.1 s, p = 0.4.
        while (t.elapsed + kTimeEpsilon >= d) {
            // The last loop is not counted up, so t.loop still names it when loop_progress() picks
            // the direction.
            if (o.loops > 0 && t.loop >= o.loops - 1) {
                done = true;
                break;
            }
            t.elapsed -= d;
            ++t.loop;
            if (++spins > 10000) {  // an absurdly short endless loop: keep the phase, drop the rest
                t.elapsed = std::fmod(t.elapsed, d);
                break;
            }
        }
        // The tolerance can end a loop slightly early and leave elapsed just below zero, hence the
        // clamp.
        p = done ? 1.0f : static_cast<float>(std::clamp(t.elapsed / d, 0.0, 1.0));
    }
    t.driver->apply(loop_progress(o, t.loop, p), o.ease);
    if (o.on_update) {
        // Called through a copy, because the callback may replace on_update and would otherwise
        // destroy the function it is running in.
        const auto fn = o.on_update;
        fn();
        // A callback that kills the tween or destroys its target also prevents completion.
        if (!t.live()) return false;
    }
    if (!done) return true;
    // Marked over before the callback, so inside on_complete the handle reads inactive, and
    // killing the object's tweens does not complete this one again.
    t.alive = false;
    if (o.on_complete) {
        const auto fn = o.on_complete;
        fn();
    }
    return false;
}

void Tweens::after_update() {
    const Clock& clock = app_.time();
    const double scaled = clock.delta_time;
    const double unscaled = clock.unscaled_delta_time;
    // Tweens started during this pass (by callbacks) move from the next frame on.
    const size_t count = tweens_.size();
    ++depth_;
    // Walks by index because callbacks may append tweens and reallocate the list, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = tweens_[i].get();
        // A destroyed target ends the tween here without callbacks.
        if (!t->live()) {
            t->alive = false;
            continue;
        }
        try {
            // The clock is chosen anew each frame, so set_unscaled also takes effect on a running
            // tween.
            advance(*t, t->options.unscaled ? unscaled : scaled);
        } catch (const std::exception& e) {
            // Errors are caught per tween, so one failing callback does not keep the others from
            // moving.
            fail(*t, e.what());
        } catch (...) {
            fail(*t, "unknown error");
        }
    }
    --depth_;
    // States are freed only once no walk is in progress; an enclosing walk would still be indexing
    // the list.
    if (depth_ == 0) compact();
}

void Tweens::compact() {
    auto keep = tweens_.begin();
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
        if ((*it)->live()) {
            // Survivors slide forward in their existing order, so tweens keep running in the order
            // they were created.
            if (keep != it) *keep = std::move(*it);
            ++keep;
        } else {
            by_id_.erase((*it)->id);
        }
    }
    tweens_.erase(keep, tweens_.end());
}

}  // namespace sy
