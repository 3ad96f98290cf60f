#pragma once
// The time trial's ghost: the track's best run drawn as a see-through car beside the player, moved along
// the poses its recording kept (ten a second, blended between) from the player's own "GO!". It has no
// body and no colliders, so it touches nothing and nothing in the level sees it.
//
// Poses and not physics: a second car driven by the recorded controls would share the world with the
// player's car (the same triggers, boosts and roll jumps would have to act on it, and its mere presence
// changes the order Bullet solves the bodies in), so the ghost is drawn from where the best run was.
#include <memory>
#include <string>

#include "driving/replay/replay_file.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class GhostCar : public Behaviour {
public:
    static void describe(Describe<GhostCar>& d) { (void)d; }
    static constexpr float kAlpha = 0.35f;

    // Puts the track's best run on the track as a ghost, when there is one that reads; a file that does
    // not is refused with one warning naming it. Returns the ghost, or null.
    static GhostCar* Race(App& app, GameMode mode, int level);

    void late_update() override;
    const Replay& run() const { return run_; }

private:
    void dress(GameObject& model);
    Replay run_;
    long long start_count_ = 0;
};

}  // namespace sy
