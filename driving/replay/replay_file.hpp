#pragma once
// A recorded run: what reached the player's car in every physics step from "GO!" on, with the level, the
// vehicle and the car's state at the start, and the car's pose ten times a second (the ghost is drawn
// from those). A replay starts the level again, puts the car in its recorded start state and hands it
// the recorded controls step by step, so the run plays again exactly as it was driven.
//
// The file is binary and small (a minute is a few KB): a header, then the control stream, one record per
// step change, then the resets and the poses, then a check over all of it.
//
//   "SYREPLAY" u16 version, u8 mode, u16 level, u16 vehicle, u8 environment, f32 step seconds,
//   start state (position, rotation x y z w, velocity, spin: 13 f32), u8 computer cars + a start state each,
//   u32 steps, i32 finish step (-1: none),
//   u32 control bytes + bytes, u32 resets + u32 step each, u32 poses + 14 bytes each, 8 bytes SHA-256 check.
//
// Control records: a byte with the top bit set is a run of 1..128 steps that repeat the last controls;
// otherwise its low bits say which fields follow (throttle u8, brake u8, steer i8, buttons u8).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/game_enums.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

// One step's controls as the file keeps them. The recorder rounds the live run's controls to these, so a
// replay hands the car exactly the values it had.
struct ReplayStep {
    std::uint8_t throttle = 0;  // 0..255
    std::uint8_t brake = 0;     // 0..255
    std::int8_t steer = 0;      // -127..127
    std::uint8_t buttons = 0;   // kHandbrake | kReverse | kNitro
    static constexpr std::uint8_t kHandbrake = 1, kReverse = 2, kNitro = 4;

    static ReplayStep from(const DriveControls& c, bool nitro);
    DriveControls controls() const;
    bool nitro() const { return buttons & kNitro; }
    bool operator==(const ReplayStep&) const = default;
};

struct ReplayPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ReplayStart {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spin{0.0f};
};

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr int kPoseEvery = 5;        // steps between poses: ten a second
    static constexpr int kMostSteps = 90000;    // thirty minutes of 0.02 s steps
    GameMode mode = GameMode::MegaRamp;
    int level = 1;
    int vehicle = 0;
    EnvironmentEnum environment = EnvironmentEnum::SUNNY;
    float stepSeconds = 0.02f;
    ReplayStart start;
    std::vector<ReplayStart> others; // the computer cars at "GO!", in the order the scene holds them
    std::vector<ReplayStep> steps;   // from "GO!" on
    int finishStep = -1;             // the step the finish was reached in, -1 when the run did not finish
    std::vector<int> resets;         // steps before which the player put the car back ("Reset car")
    std::vector<ReplayPose> poses;   // the car after every kPoseEvery-th step (0, 5, 10, ...)

    // The run's time from "GO!" to the finish, to the step; 0 when it did not finish.
    float finish_seconds() const { return finishStep >= 0 ? static_cast<float>(finishStep + 1) * stepSeconds : 0.0f; }
    // The pose at `steps_in` steps (fractions between poses are blended).
    ReplayPose pose_at(float steps_in) const;

    std::string encode() const;
    // Reads a replay from bytes; false with one line naming `label` and what is wrong in `error`.
    static bool decode(const std::string& bytes, const std::string& label, Replay& out, std::string& error);
    // Reads a replay file; false with one line naming the file and what is wrong.
    static bool read(const std::string& path, Replay& out, std::string& error);
    // Writes it whole (temporary file, rename); false when the disk refused it.
    bool write(const std::string& path) const;
};

}  // namespace sy
