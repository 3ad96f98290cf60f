#pragma once
// The novice: drives the player's car as a new player does, beside the expert Autopilot (autopilot.hpp). It
// presses and releases the arrow keys, Space and Left Shift as platform key events, like a keyboard, and
// knows only what a player sees:
//  - the road within `view` metres ahead (the driving line's points there, with their widths, the speeds
//    the road looks to ask for, the gaps and the moving parts on it), nothing beyond;
//  - it acts `reaction` seconds late (0.2..0.3 s, drawn once per run): the keys it wants now are pressed
//    that much later, and a key stays down (or up) at least 0.08 s;
//  - it misjudges: each run it drives a little faster or slower than the road asks, misreads its own
//    arrival at a swinging hammer or a sliding deck, and its aim wanders a little across the road, all
//    drawn from `seed`.
// It steers towards a point ahead on the road, keeps to the speed it thinks the road asks for, holds the
// gas or not through the air as it pleases, and hits nitro on a straight now and then; in a race it drives its
// own line and does not look out for the other cars. Off unless `drive`.
// The difficulty curve (tools/difficulty_curve.py) plays every level with it over many seeds.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class TrackLevel;

class NoviceBot : public Behaviour {
public:
    bool drive = false;
    int seed = 1;
    float view = 60.0f;  // metres of road ahead it sees
    static void describe(Describe<NoviceBot>& d) {
        d.field("drive", &NoviceBot::drive).field("seed", &NoviceBot::seed).field("view", &NoviceBot::view);
    }
    void start() override;
    void update() override;

    float reaction() const { return reaction_; }
    int line_index() const { return index_; }
    int presses() const { return presses_; }

private:
    std::set<std::string> intent();
    void press(const std::set<std::string>& keys);
    TrackLevel* track();
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    std::mt19937 rng_;
    bool seeded_ = false;
    float reaction_ = 0.25f;   // seconds
    float pace_ = 1.0f;        // how much faster than the road asks it likes to go
    float misjudge_ = 1.0f;    // how it reads its own arrival time at moving things
    float foresight_ = 0.7f;   // how much of its own lateness it allows for when it steers
    float feel_ = 1.0f;        // how much it thinks the wheels turn, against how much they do
    float wander_ = 0.0f;      // metres right of the line it aims at, drifting
    float wander_rate_ = 0.0f;
    int index_ = 0;
    int presses_ = 0;
    int gas_in_air_piece_ = -1;
    bool gas_in_air_ = false;
    int nitro_piece_ = -1;
    bool nitro_here_ = false;
    double last_air_ = -10.0;
    struct Planned {
        double at;
        std::set<std::string> keys;
    };
    std::deque<Planned> planned_;
    std::set<std::string> held_;
    std::set<std::string> last_intent_;
    std::map<std::string, double> changed_at_;
    Handle<TrackLevel> track_;
};

}  // namespace sy
