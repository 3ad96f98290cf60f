#pragma once
// The tween engine: an engine system that advances every running tween once per frame, after timed
// sequences and delayed calls. Scaled tweens use the frame's scaled delta (standing still at time
// scale 0), unscaled ones its real delta.
//
// Reach it with app.system<sy::Tweens>(). See tween.hpp for the definition and the handle.
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/scene/engine_system.hpp"
#include "platform/tween/tween.hpp"

namespace sy {

class App;

namespace detail {
struct TweenState;
struct TweenDriver;
}

class Tweens : public EngineSystem {
public:
    explicit Tweens(App& app);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    void after_update() override;

    // ---- generic value tweens ------------------------------------------------------------------------
    template <TweenValue V>
    Tween create(ValueTweenDef<V> def);
    // The same from loose arguments; V is taken from `end` (float, glm::vec2, glm::vec3 or Color).
    template <TweenValue V>
    Tween to(Handle<GameObject> target, std::type_identity_t<std::function<V()>> get,
             std::type_identity_t<std::function<void(const V&)>> set, V end, float duration);

    // ---- objects --------------------------------------------------------------------------------------
    // World position / position local to the parent.
    Tween move(GameObject& object, const glm::vec3& to, float duration);
    Tween local_move(GameObject& object, const glm::vec3& to, float duration);
    // Rotation to euler angles in degrees, the shorter way round.
    Tween rotate(GameObject& object, const glm::vec3& euler_degrees, float duration);
    Tween local_rotate(GameObject& object, const glm::vec3& euler_degrees, float duration);
    // Local scale.
    Tween scale(GameObject& object, const glm::vec3& to, float duration);
    Tween scale(GameObject& object, float to, float duration) { return scale(object, glm::vec3(to), duration); }
    // Shakes the local scale with random offsets that shrink towards the end (when `fade_out`) and ends
    // at the scale it started from. `vibrato`: shakes per second; `randomness`: 0..180 degrees of
    // change between one shake's direction and the reverse of the last one.
    Tween shake_scale(GameObject& object, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fade_out = true);
    Tween shake_scale(GameObject& object, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fade_out = true);

    // ---- free values ----------------------------------------------------------------------------------
    // A float from `from` to `to`, handed to `set` every frame.
    Tween value(float from, float to, float duration, std::function<void(float)> set, Handle<GameObject> target = {});
    // Types `text` out over `duration`: `set` receives the growing text, from the first character to all
    // of it. With `rich_text`, tags are never split.
    Tween type_text(std::function<void(const std::string&)> set, std::string text, float duration,
                    Handle<GameObject> target = {}, bool rich_text = true);

    // ---- control --------------------------------------------------------------------------------------
    // Kills every tween of `target` (optionally completing each first); returns how many.
    int kill_tweens_of(const GameObject& target, bool complete = false);
    void kill_all(bool complete = false);
    // Tweens running or waiting out their delay.
    int running_count() const;
    int count_of(const GameObject& target) const;

    // Used by Tween handles.
    detail::TweenState* find(TweenId id) const;
    void kill(TweenId id, bool complete);

private:
    Tween add(std::unique_ptr<detail::TweenDriver> driver, Handle<GameObject> target, bool has_target, TweenOptions options);
    // Advances one tween by dt seconds; false once it is over.
    bool advance(detail::TweenState& t, double dt);
    void complete_now(detail::TweenState& t);
    void fail(detail::TweenState& t, const char* what);
    void compact();

    App& app_;
    std::vector<std::unique_ptr<detail::TweenState>> tweens_;
    std::unordered_map<TweenId, detail::TweenState*> by_id_;
    TweenId next_id_ = 1;
    int depth_ = 0;  // > 0 while the list is walked
    std::mt19937 rng_;
};

extern template Tween Tweens::create<float>(ValueTweenDef<float>);
extern template Tween Tweens::create<glm::vec2>(ValueTweenDef<glm::vec2>);
extern template Tween Tweens::create<glm::vec3>(ValueTweenDef<glm::vec3>);
extern template Tween Tweens::create<Color>(ValueTweenDef<Color>);

template <TweenValue V>
Tween Tweens::to(Handle<GameObject> target, std::type_identity_t<std::function<V()>> get,
                 std::type_identity_t<std::function<void(const V&)>> set, V end, float duration) {
    ValueTweenDef<V> def;
    def.target = std::move(target);
    def.get = std::move(get);
    def.set = std::move(set);
    def.end = end;
    def.duration = duration;
    return create(std::move(def));
}

}  // namespace sy
