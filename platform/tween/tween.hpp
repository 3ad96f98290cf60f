#pragma once
// One tween: a definition with defaults, and the handle a create call returns.
//
//   auto& tweens = app.system<sy::Tweens>();
//   tweens.move(*car, exit_point, 0.25f).set_ease(sy::Ease::Linear).on_complete([this] { next_leg(); });
//
// Generic value tweens drive any float, vec2, vec3 or Color through a getter and a setter:
//
//   sy::ValueTweenDef<float> def;
//   def.target = image.game_object().handle();   // the tween stops silently once this object is gone
//   def.get = [&image] { return image.color.a; };
//   def.set = [&image](const float& a) { image.color.a = a; };
//   def.end = 1.0f;
//   def.duration = 0.3f;
//   tweens.create(def);
//
// The start value is read when the tween starts (after its delay), so tweens chained in completion
// callbacks start where the previous one ended. Callbacks run on the main thread during the tween phase
// of the frame; they may start and kill tweens and destroy objects.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"
#include "platform/tween/ease.hpp"

namespace sy {

class Tweens;
using TweenId = std::uint64_t;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back from the end value to the start value
};

// What every tween has; the fields' defaults are the tween engine's defaults.
struct TweenOptions {
    float duration = 1.0f;          // seconds of one loop
    Ease ease = kDefaultEase;
    float delay = 0.0f;             // seconds before the tween starts (same clock as the tween)
    bool unscaled = false;          // true: real time, runs on while the game is paused at time scale 0
    int loops = 1;                  // -1: forever
    LoopType loop_type = LoopType::Restart;
    std::function<void()> on_complete;  // after the last loop, once the end value is set
    std::function<void()> on_update;    // every frame the tween has moved, after the value is set
};

// The values a generic tween can drive.
template <class V>
concept TweenValue = std::is_same_v<V, float> || std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                     std::is_same_v<V, Color>;

template <TweenValue V>
struct ValueTweenDef : TweenOptions {
    Handle<GameObject> target;  // optional; when set, the tween stops (without callbacks) once it is destroyed
    std::function<V()> get;     // read once, when the tween starts
    std::function<void(const V&)> set;
    V end{};
};

// A handle to a tween. It stays safe to use after the tween has finished or been killed: setters then
// do nothing and is_active() reads false.
class Tween {
public:
    Tween() = default;
    Tween(Tweens* owner, TweenId id) : owner_(owner), id_(id) {}

    TweenId id() const { return id_; }
    // Running or waiting out its delay; false once complete, killed, or its target is gone.
    bool is_active() const;

    // Setters are meant for right after the create call; a delay set once the tween has started is ignored.
    Tween& set_ease(Ease ease);
    Tween& set_delay(float seconds);
    Tween& set_unscaled(bool unscaled = true);
    Tween& set_loops(int loops, LoopType type = LoopType::Restart);
    Tween& on_complete(std::function<void()> fn);
    Tween& on_update(std::function<void()> fn);
    // Stops the tween; with `complete`, jumps to its end value and runs its completion callback first.
    void kill(bool complete = false);

private:
    Tweens* owner_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace sy
