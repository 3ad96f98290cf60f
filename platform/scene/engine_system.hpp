#pragma once
// An engine module that takes part in the frame (physics worlds, tweens, renderer, audio, UI events).
// Systems are created on first use through App::system<T>() and run in ascending order().
namespace sy {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void begin_frame() {}              // after input is read, before the fixed steps
    virtual void physics_step(float) {}        // once per fixed step, after fixed updates; dispatch contacts here
    virtual void after_update() {}             // after timed sequences and delayed calls (tweens run here)
    virtual void after_late_update() {}        // layout, cameras
    virtual void render() {}
    virtual void end_of_frame() {}
    virtual void scene_unloading() {}          // before the old scene's objects are destroyed
    virtual void scene_loaded() {}
};

}  // namespace sy
