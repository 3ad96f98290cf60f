#pragma once
// The track builder: turns a level's compact piece list (content/levels/<mode>/level_NN.json) into merged
// render meshes, Bullet triangle-mesh collider data, trigger volumes, pickups and a driving line. Pure data:
// nothing here touches the scene, so tools, tests and benchmarks build tracks too; TrackLevel (track_level.hpp)
// turns a TrackBuild into scene objects.
//
//   TrackBuild t;
//   std::string error;
//   if (!build_track_file(app.content_path("levels/megaramp/level_03.json"), t, error)) log(error);
//   // error: "level_03.json: piece 4: field \"radius\": must lie between 8 and 12, got 3"
//
// A level file:
//   {"name": "First Flight", "coinsReward": 150, "giveReward": true,
//    "start": {"height": 20, "heading": 0},           // optional: where piece 0 begins (x = z = 0)
//    "width": 8,                                       // optional: road width of every piece
//    "environment": "night",                           // optional: the level's own environment (sunny, night,
//                                                      // mountains, city, desert) over the player's choice
//    "barriers": 1.0,                                  // optional: barriers this high along every road but
//                                                      // the loops (0.4..1.5 m; 0, the default: none)
//    "laps": 3,                                        // optional: a lap race of this many laps (1..20); the
//                                                      // road's end must meet its start in place and heading
//    "par": 21.5,                                      // optional: the gold time (s) of the level grid's medal
//    "assist": 1,                                      // optional, 0..1: the cornering assist eases the gas
//                                                      // before bends taken too fast (cornering_assist.hpp)
//    "steerAssist": 0.5,                               // optional, 0..1: with neither steering key held, the
//                                                      // car is steered along the road, up to this much lock
//    "spawn": {"piece": 0, "at": 4},                   // required: metres into that piece
//    "pieces": [ {"type": "straight", "length": 40, "coins": 5}, ... ]}
//
// Piece types and their fields (all lengths in metres, angles in degrees, speeds in m/s); each type's own
// fields, their ranges and defaults are read through the list in track_pieces.hpp, which the track editor's
// palette is made from, so a new type goes there too:
//   straight  length
//   taper     length, width (4..16): a straight whose road narrows or widens smoothly to `width`, which the
//             rest of the level keeps
//   ramp      length, rise (negative goes down); an S-shaped climb, flat at both ends
//   curve     radius >= 20, angle (positive turns right)
//   bank      radius >= 20, angle, bank (tilt towards the inside, 5..45)
//   kicker    length, angle (launch angle 5..40); must be followed by a gap
//   gap       length (void before the landing), speed (design speed at the lip): no road; builds the
//             landing ramp matched to the flight from the lip at that speed, then a transition to flat
//   megaramp  drop (10..80), slope (15..50, default 35): a steep drop-in, 30 m transition at the top, 54 m at the bottom
//   loop      radius 8..12, shift (default width + 1): a vertical loop; its surface is tagged
//             "TrackGravity"; the exit lies `shift` to the right of the entry
//   bridge    length, width (default 5): a narrow deck with side rails
//   beam      length, width (default 2.6): a narrow beam without rails
//   platform  length (the void to cross, 6..40), rise (-10..10, default 0), ride (seconds, 1.5..12, default
//             length / 4): a deck that waits at the end of the road; the first car to stop on it is carried over
//             the void to the road beyond, where it drives off (the car must sit on the platform's layer)
//   timedgap  length (the void, 3..12), away (seconds the deck takes to slide off or back, 0.8..4, default 1.5),
//             bridged (seconds it lies across the void, 1..6, default 2.5): a deck that keeps sliding off the
//             road sideways and back; the car must cross while it is in place
//   finish    length (default 24): a wide pad with the finish gate and the finish trigger; last piece
// Stunt fields, on a gap: "rolls" (1..3: a roll trigger at the lip throws the car into that many barrel
// rolls; "rollDirection" "left" or "right", "rollSpeed" the slowest car that rolls, default 12 m/s; the
// flight must last the roll), "slowMotion" (true: a slow-motion camera cut at the lip), "fixRotation"
// (true: the car turns itself for the landing from the lip on).
// On a road piece: "falling" (1..8 crates hang over it and drop when the car reaches the piece, each landing
// just behind a car that keeps the piece's speed), "grip" ({"linear": 0..1, "angular": 0..1}: the car's
// steering helpers from the piece's start on, for the rest of the level), "hammers" (1..4 pendulums swing
// across the road once the car comes within 40 m of the first; "swing" their period in seconds, 2..8,
// default 4; the wake trigger wakes every hammer of the level, so a level has one stretch of them).
// Every piece may also carry: "speed" (the driving line's target speed there), "coins" (a row of coin
// items; on a gap they follow the flight), "star" (true), "nitro" (true: a nitro pickup), "boost" (true: a
// boost pad), "checkpoint" (true: a checkpoint at the piece's start), "offset" (sideways place of those
// items, metres right of the centre), "instruction" (finish only: the objective's HUD text), "hint" (a tutorial
// line, up to 40 characters, shown on the HUD once when the car comes within 15 m of the piece: "Steer right!").
// Unknown pieces or fields, a missing spawn or a bad number fail the whole load with one message naming
// the file, the piece index and the field.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh.hpp"

namespace sy {

struct TrackPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

// One point of the driving line, every metre or two along the road centre (and through the air over gaps).
struct TrackLinePoint {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    float distance = 0.0f;  // metres from the start of the line
    float speed = 20.0f;    // target speed here, m/s
    float width = 8.0f;
    int piece = 0;
    bool airborne = false;  // over a gap: no road under this point
    bool loop = false;
    int platform = -1;      // on a moving platform's ride: its index in TrackBuild::platforms
};

enum class TrackItemKind { Coin, Star, Nitro, Boost, Checkpoint };

struct TrackItem {
    TrackItemKind kind = TrackItemKind::Coin;
    TrackPose pose;  // on the road surface (coins and stars float above it)
    int piece = 0;
};

// A box-shaped trigger volume (fail zones, the finish line).
struct TrackBox {
    TrackPose pose;
    glm::vec3 size{1.0f};
    int piece = -1;  // -1: the whole level
};

// Stunt set pieces; TrackLevel makes them into triggers and moving objects.
struct TrackRoll {  // barrel rolls at a jump's lip
    TrackBox trigger;
    int rolls = 1;
    int direction = 1;  // 1 left, -1 right
    float minVelocity = 12.0f;
};

struct TrackSlowMotion {  // a slow-motion camera cut at a jump's lip
    TrackBox trigger;
    std::vector<TrackPose> views;  // placements of the camera inside the chase rig, looking at the car
};

struct TrackFalling {  // crates that drop when the car reaches the trigger
    TrackBox trigger;
    std::vector<TrackBox> crates;
};

struct TrackPlatform {  // a deck that carries the car over a void
    TrackPose deck;              // the deck's top centre where it waits
    glm::vec3 deck_size{8.0f};   // below the pose: size.y thick
    TrackBox catcher;            // the catch volume, in the deck's own coordinates
    glm::vec3 travel{0.0f};      // world offset of the ride
    float ride = 5.0f;           // seconds
    int piece = 0;
};

struct TrackGrip {  // a steering-helper change across the road
    TrackBox trigger;
    float linear = 0.5f, angular = 1.0f;
};

struct TrackHammers {  // pendulums across the road, woken by a trigger on the approach
    TrackBox wake;
    std::vector<TrackPose> pivots;  // each hammer's hinge above the road centre; its local z runs along the road
    float arm = 6.0f;               // hinge to the head's centre
    float swing = 4.0f;             // seconds per full swing
    float amplitude = 70.0f;        // degrees either side of hanging straight down
    glm::vec3 head{1.6f, 1.6f, 1.2f};
    float road_half_width = 4.0f;
    std::vector<float> at;          // each hammer's distance along the driving line
};

struct TrackShuttle {  // a deck across a void that slides off sideways and back, over and over
    TrackPose deck;             // its top centre while it bridges the void
    glm::vec3 deck_size{8.0f};  // below the pose
    glm::vec3 slide{0.0f};      // world offset when it is away
    float away = 1.5f, bridged = 2.5f;  // seconds: each slide, and the rest across the void
    float at_in = 0.0f, at_out = 0.0f;  // the void's ends, as distances along the driving line
};

struct TrackHintSpot {  // a tutorial line shown on the HUD as the car passes the trigger
    TrackBox trigger;
    std::string text;
};

// Triangles for one static collider.
struct TrackCollider {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    int triangle_count() const { return static_cast<int>(indices.size() / 3); }
};

struct TrackBuild {
    std::string file;  // the file name, for messages
    std::string name;
    int coinsReward = 0;
    float assist = 0.0f;  // the cornering assist's strength, 0 = none
    float steer_assist = 0.0f;  // how much of the keys' lock the assist may steer with, 0 = none
    bool giveReward = true;
    float par = 0.0f;  // the gold time in seconds, 0 when the level has none
    int laps = 0;      // a lap race's laps on a closed track; 0: from the start to the finish once
    size_t lap_points = 0;  // a lap race's driving line holds its laps one after the other, this many points each
    int environment = 0;  // the level's own environment (1 sunny .. 5 desert), 0: the one the player chose
    std::string instruction;  // the finish objective's text

    Mesh road;          // vertex-coloured road, kerbs, sides and undersides (everything but loops)
    Mesh loop_road;     // loop surfaces, drawn and collided separately
    Mesh dressing;      // pillars, rails, gate (vertex-coloured, render only)
    TrackCollider road_collider;
    TrackCollider loop_collider;  // tagged "TrackGravity" by TrackLevel

    TrackPose spawn;   // where the car's origin starts, about a metre above the road
    TrackPose finish;  // the finish gate's centre on the road
    TrackBox finish_trigger;
    TrackPose finish_car_pos;  // where the car is parked for the finish scene
    std::vector<TrackBox> fail_zones;  // the first covers the whole level from below
    std::vector<TrackItem> items;
    std::vector<TrackLinePoint> line;  // the driving line, start to finish (a lap race's: round every lap)
    std::vector<TrackRoll> rolls;
    std::vector<TrackSlowMotion> slow_motions;
    std::vector<TrackFalling> falling;
    std::vector<TrackPlatform> platforms;
    std::vector<TrackGrip> grips;
    std::vector<TrackBox> fix_rotations;  // triggers that ask the car to turn itself for the landing
    std::vector<TrackHammers> hammers;
    std::vector<TrackShuttle> shuttles;
    std::vector<TrackHintSpot> hints;
    float sea_level = -20.0f;          // the water plane under the level
    Bounds bounds;
    int piece_count = 0;

    int triangle_count() const { return road.triangle_count() + loop_road.triangle_count() + dressing.triangle_count(); }
};

// Builds from a file path or from its text; false with one message in `error`.
bool build_track_file(const std::string& path, TrackBuild& out, std::string& error);
bool build_track_text(const std::string& text, const std::string& file_label, TrackBuild& out, std::string& error);

}  // namespace sy
