/*
 * Turns a recorded run into a compact byte string and back, and reads and writes it as a file.
 * encode lays out a header, the starting states, a run-length coded control stream, the resets and
 * the poses, then appends a checksum; decode walks the same layout in the same order, so a change
 * to one needs the same change in the other. decode first reads every field within bounds, then
 * verifies the checksum, then tests that the values make sense, and fills the caller's Replay only
 * when all of it passed.
 */
#include "driving/replay/replay_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <openssl/evp.h>

#include "platform/device/prefs.hpp"

namespace sy {

namespace {

// An array of single characters, not a string literal, so sizeof is 8 with no terminating zero;
// the version's two bytes follow at offsets 8 and 9.
constexpr char kMagic[8] = {'S', 'Y', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t kCheckBytes = 8;
// Three shorts of movement and four of rotation, two bytes each; decode uses it to bound the pose
// count.
constexpr size_t kPoseBytes = 14;
// Bits of a change record's first byte, telling which values follow it. They stay below 0x80,
// since that bit marks a run of unchanged steps.
constexpr std::uint8_t kThrottle = 1, kBrake = 2, kSteer = 4, kButtons = 8;

// Keeps the first 8 bytes of the SHA-256 digest, enough to notice a damaged file.
std::string check_of(const char* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1 || length < kCheckBytes) return std::string(kCheckBytes, '\0');
    return std::string(reinterpret_cast<const char*>(digest), kCheckBytes);
}

// Appends numbers low byte first whatever the machine's own order, so 0x1234 becomes 34 12. The
// comma operators fix the order of the calls, which separate function arguments would not.
class Writer {
public:
    std::string out;
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)), u8(static_cast<std::uint8_t>(v >> 8)); }
    void u32(std::uint32_t v) { u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v >> 16)); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void vec(const glm::vec3& v) { f32(v.x), f32(v.y), f32(v.z); }
    void quat(const glm::quat& q) { f32(q.x), f32(q.y), f32(q.z), f32(q.w); }
};

// Reads the fields in order; the first that runs past the end or is not a number ends the read with the
// field's name in the fault.
class Reader {
public:
    // Keeps a reference to the bytes, so the string must outlive the reader. The end is passed in
    // so that the trailing checksum is not read as a field.
    Reader(const std::string& bytes, size_t end) : b_(bytes), end_(end) {}
    std::string fault;
    bool ok() const { return fault.empty(); }
    size_t left() const { return end_ - at_; }
    // Compares with what is left instead of adding to the position, so a huge length from the file
    // cannot overflow. Once a fault is set each later read fails here too, which keeps the first
    // fault's text and lets callers read several fields before testing ok().
    bool need(size_t n, const char* field) {
        if (!ok()) return false;
        if (left() < n) {
            fault = std::string("cut off in ") + field;
            return false;
        }
        return true;
    }
    std::uint8_t u8(const char* field) {
        if (!need(1, field)) return 0;
        return static_cast<std::uint8_t>(b_[at_++]);
    }
    std::uint16_t u16(const char* field) {
        if (!need(2, field)) return 0;
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const std::uint16_t lo = u8(field);
        return static_cast<std::uint16_t>(lo | (u8(field) << 8));
    }
    std::uint32_t u32(const char* field) {
        if (!need(4, field)) return 0;
        const std::uint32_t lo = u16(field);
        return lo | (static_cast<std::uint32_t>(u16(field)) << 16);
    }
    float f32(const char* field) {
        const std::uint32_t bits = u32(field);
        float v;
        std::memcpy(&v, &bits, 4);
        // Tests ok() first so that a cut-off fault is not replaced by this one.
        if (ok() && !std::isfinite(v)) fault = std::string(field) + " is not a number";
        return ok() ? v : 0.0f;
    }
    glm::vec3 vec(const char* field) {
        const float x = f32(field), y = f32(field), z = f32(field);
        return {x, y, z};
    }
    glm::quat quat(const char* field) {
        // The file holds x, y, z, w, while the glm constructor takes w first.
        const float x = f32(field), y = f32(field), z = f32(field), w = f32(field);
        return {w, x, y, z};
    }
    // Returns a pointer into the source string, not a copy, or null when fewer than n bytes are
    // left.
    const char* bytes(size_t n, const char* field) {
        if (!need(n, field)) return nullptr;
        const char* p = b_.data() + at_;
        at_ += n;
        return p;
    }

private:
    const std::string& b_;
    size_t end_;
    size_t at_ = 0;
};

// Rounds to the nearest unit and limits to plus or minus 32767: 0.0126 m at scale 1000 becomes 13.
// The range is symmetric, so -32768 is never written.
std::int16_t to_i16(float v, float scale) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v * scale), -32767l, 32767l));
}

}  // namespace

// Squeezes one step's controls into four bytes, limiting them to their ranges first. The rounding
// loses a little: a throttle of 0.5 is stored as 128 and comes back as about 0.502.
ReplayStep ReplayStep::from(const DriveControls& c, bool nitro) {
    ReplayStep s;
    s.throttle = static_cast<std::uint8_t>(std::lround(std::clamp(c.throttle, 0.0f, 1.0f) * 255.0f));
    s.brake = static_cast<std::uint8_t>(std::lround(std::clamp(c.brake, 0.0f, 1.0f) * 255.0f));
    s.steer = static_cast<std::int8_t>(std::lround(std::clamp(c.steer, -1.0f, 1.0f) * 127.0f));
    s.buttons = static_cast<std::uint8_t>((c.handbrake ? kHandbrake : 0) | (c.reverse ? kReverse : 0) | (nitro ? kNitro : 0));
    return s;
}

// Undoes from() except for nitro, which stays in the buttons byte and has to be read from there.
DriveControls ReplayStep::controls() const {
    DriveControls c;
    c.throttle = static_cast<float>(throttle) / 255.0f;
    c.brake = static_cast<float>(brake) / 255.0f;
    // A decoded byte may be -128, which from() never produces; raising it to -127 keeps the
    // steering within -1 to 1.
    c.steer = static_cast<float>(std::max<int>(steer, -127)) / 127.0f;
    c.handbrake = buttons & kHandbrake;
    c.reverse = buttons & kReverse;
    return c;
}

ReplayPose Replay::pose_at(float steps_in) const {
    if (poses.empty()) return {start.position, start.rotation};
    const float k = std::max(0.0f, steps_in) / static_cast<float>(kPoseEvery);
    const size_t i = std::min(static_cast<size_t>(k), poses.size() - 1);
    if (i + 1 >= poses.size()) return poses.back();
    const float f = k - static_cast<float>(i);
    return {glm::mix(poses[i].position, poses[i + 1].position, f), glm::slerp(poses[i].rotation, poses[i + 1].rotation, f)};
}

// Writes in a fixed order that decode repeats field by field. Narrowing casts do not check their
// values, so level and vehicle must fit 16 bits.
std::string Replay::encode() const {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u16(static_cast<std::uint16_t>(kVersion));
    w.u8(static_cast<std::uint8_t>(mode));
    w.u16(static_cast<std::uint16_t>(level));
    w.u16(static_cast<std::uint16_t>(vehicle));
    w.u8(static_cast<std::uint8_t>(environment));
    w.f32(stepSeconds);
    auto state = [&w](const ReplayStart& st) {
        w.vec(st.position);
        w.quat(st.rotation);
        w.vec(st.velocity);
        w.vec(st.spin);
    };
    state(start);
    // The count fits one byte, so both it and the loop stop at 255 cars; they must share the limit
    // or the fields after them would shift.
    w.u8(static_cast<std::uint8_t>(std::min<size_t>(others.size(), 255)));
    for (size_t i = 0; i < others.size() && i < 255; ++i) state(others[i]);
    w.u32(static_cast<std::uint32_t>(steps.size()));
    // An unfinished run's -1 is stored as all bits set and turns back into -1 through the signed
    // cast in decode.
    w.u32(static_cast<std::uint32_t>(finishStep));
    // The control stream: a record where something changed, runs of unchanged steps between.
    Writer c;
    // Starts from a default step, as decode does, so opening steps without input need no record.
    ReplayStep last;
    size_t run = 0;
    // Writes the waiting run as bytes of up to 128 steps, storing the length less one in the low
    // seven bits. 300 unchanged steps become 128, 128 and 44, that is FF FF AB.
    auto flush_run = [&] {
        while (run > 0) {
            const size_t n = std::min<size_t>(run, 128);
            c.u8(static_cast<std::uint8_t>(0x80 | (n - 1)));
            run -= n;
        }
    };
    for (const ReplayStep& s : steps) {
        if (s == last) {
            ++run;
            continue;
        }
        // The waiting steps still carry the old values, so they must go out before the record that
        // changes them. The record itself stands for one step.
        flush_run();
        const std::uint8_t changed = static_cast<std::uint8_t>((s.throttle != last.throttle ? kThrottle : 0) | (s.brake != last.brake ? kBrake : 0) |
                                                               (s.steer != last.steer ? kSteer : 0) | (s.buttons != last.buttons ? kButtons : 0));
        c.u8(changed);
        if (changed & kThrottle) c.u8(s.throttle);
        if (changed & kBrake) c.u8(s.brake);
        if (changed & kSteer) c.u8(static_cast<std::uint8_t>(s.steer));
        if (changed & kButtons) c.u8(s.buttons);
        last = s;
    }
    // Without this a run of unchanged steps at the end would be lost, and decode would refuse the
    // file for holding too few steps.
    flush_run();
    // The stream was built in its own Writer because its length has to stand before it.
    w.u32(static_cast<std::uint32_t>(c.out.size()));
    w.out += c.out;
    w.u32(static_cast<std::uint32_t>(resets.size()));
    for (int r : resets) w.u32(static_cast<std::uint32_t>(r));
    // Poses: the first whole, then each as millimetres moved since the one before as it reads back, so the
    // rounding never adds up; the rotation as four signed shorts.
    w.u32(static_cast<std::uint32_t>(poses.size()));
    glm::vec3 at = poses.empty() ? glm::vec3(0.0f) : poses.front().position;
    if (!poses.empty()) w.vec(at);
    // The loop includes the first pose, whose movement is zero; it is needed there for its
    // rotation. A jump beyond 32.767 m on an axis is cut to that, and the remainder passes into
    // the next pose's movement, because movement is measured from the position as read back.
    for (const ReplayPose& p : poses) {
        const glm::vec3 d = p.position - at;
        const std::int16_t dx = to_i16(d.x, 1000.0f), dy = to_i16(d.y, 1000.0f), dz = to_i16(d.z, 1000.0f);
        w.i16(dx), w.i16(dy), w.i16(dz);
        at += glm::vec3(dx, dy, dz) / 1000.0f;
        const glm::quat q = glm::normalize(p.rotation);
        w.i16(to_i16(q.x, 32767.0f)), w.i16(to_i16(q.y, 32767.0f)), w.i16(to_i16(q.z, 32767.0f)), w.i16(to_i16(q.w, 32767.0f));
    }
    // Covers every byte before it, magic and version included, so nothing may be appended after
    // this.
    w.out += check_of(w.out.data(), w.out.size());
    return w.out;
}

// Returns false with a labelled reason on the first problem and leaves out as it was, because the
// work is done in a local Replay.
bool Replay::decode(const std::string& bytes, const std::string& label, Replay& out, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = label + ": " + why;
        return false;
    };
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a replay file (it does not start with SYREPLAY)");
    if (bytes.size() < sizeof kMagic + 2) return refuse("cut off in the version");
    // The version is looked at before the layout and the checksum, so a newer file is reported as
    // newer and not as damaged.
    const int version = static_cast<std::uint8_t>(bytes[8]) | (static_cast<std::uint8_t>(bytes[9]) << 8);
    if (version == 0) return refuse("version 0 is no replay version");
    if (version > kVersion)
        return refuse("written by a newer version of the game (replay version " + std::to_string(version) + ", this one reads " +
                      std::to_string(kVersion) + ")");
    // Guarantees that the subtraction below does not wrap round.
    if (bytes.size() < sizeof kMagic + 2 + kCheckBytes) return refuse("cut off in the header");
    const size_t body = bytes.size() - kCheckBytes;
    Reader r(bytes, body);
    r.bytes(sizeof kMagic + 2, "the header");
    Replay p;
    // Mode and environment stay plain integers until their ranges are checked further down; only
    // then are they cast to their enums.
    const int mode = r.u8("the mode");
    p.level = r.u16("the level");
    p.vehicle = r.u16("the vehicle");
    const int environment = r.u8("the environment");
    p.stepSeconds = r.f32("the step length");
    p.start.position = r.vec("the start position");
    p.start.rotation = r.quat("the start rotation");
    p.start.velocity = r.vec("the start velocity");
    p.start.spin = r.vec("the start spin");
    const int other_count = r.u8("the computer cars");
    for (int k = 0; k < other_count && r.ok(); ++k) {
        ReplayStart o;
        o.position = r.vec("the computer cars");
        o.rotation = r.quat("the computer cars");
        o.velocity = r.vec("the computer cars");
        o.spin = r.vec("the computer cars");
        // A proper rotation has a squared length of 1; below 0.25, less than half the length, it
        // is refused.
        if (r.ok() && glm::dot(o.rotation, o.rotation) < 0.25f) return refuse("computer car " + std::to_string(k) + " has no rotation");
        p.others.push_back(o);
    }
    const std::uint32_t steps = r.u32("the step count");
    const auto finish = static_cast<std::int32_t>(r.u32("the finish step"));
    const std::uint32_t control_bytes = r.u32("the control stream's length");
    // May be null when the stream is cut off; it is used only after the reader's ok() has been
    // checked.
    const char* controls = r.bytes(control_bytes, "the control stream");
    std::vector<int> resets;
    const std::uint32_t reset_count = r.u32("the reset count");
    // Checks the count against the bytes left, four for each reset, before the loop grows a vector
    // from a number in the file.
    if (r.ok() && reset_count > r.left() / 4) return refuse("cut off in the resets (" + std::to_string(reset_count) + " named)");
    for (std::uint32_t i = 0; i < reset_count && r.ok(); ++i) resets.push_back(static_cast<int>(r.u32("the resets")));
    const std::uint32_t pose_count = r.u32("the pose count");
    // Sets aside 12 bytes for the whole first position, and the min keeps the subtraction from
    // wrapping. With 40 bytes left, (40 - 12) / 14 allows 2 poses, so a count of 3 is refused.
    if (r.ok() && pose_count > 0 && pose_count > (r.left() - std::min<size_t>(r.left(), 12)) / kPoseBytes)
        return refuse("cut off in the poses (" + std::to_string(pose_count) + " named)");
    glm::vec3 at = pose_count > 0 ? r.vec("the first pose") : glm::vec3(0.0f);
    for (std::uint32_t i = 0; i < pose_count && r.ok(); ++i) {
        const auto dx = static_cast<std::int16_t>(r.u16("the poses"));
        const auto dy = static_cast<std::int16_t>(r.u16("the poses"));
        const auto dz = static_cast<std::int16_t>(r.u16("the poses"));
        // Adds up the movements with the same arithmetic as encode, so both sides arrive at the
        // same running position.
        at += glm::vec3(dx, dy, dz) / 1000.0f;
        glm::quat q;
        q.x = static_cast<std::int16_t>(r.u16("the poses")) / 32767.0f;
        q.y = static_cast<std::int16_t>(r.u16("the poses")) / 32767.0f;
        q.z = static_cast<std::int16_t>(r.u16("the poses")) / 32767.0f;
        q.w = static_cast<std::int16_t>(r.u16("the poses")) / 32767.0f;
        if (r.ok() && glm::dot(q, q) < 0.25f) return refuse("pose " + std::to_string(i) + " has no rotation");
        p.poses.push_back({at, r.ok() ? glm::normalize(q) : glm::quat(1, 0, 0, 0)});
    }
    // Layout faults are reported before the checksum is compared, so a shortened file says where
    // it breaks off.
    if (!r.ok()) return refuse(r.fault);
    if (r.left() != 0) return refuse(std::to_string(r.left()) + " bytes after the poses");
    if (check_of(bytes.data(), body) != bytes.substr(body)) return refuse("damaged (its check does not match its contents)");

    // Fields that read whole must also make sense.
    if (mode > static_cast<int>(GameMode::Parking)) return refuse("mode " + std::to_string(mode) + " is not a driving mode");
    p.mode = static_cast<GameMode>(mode);
    if (environment < static_cast<int>(EnvironmentEnum::SUNNY) || environment > static_cast<int>(EnvironmentEnum::DESSERT))
        return refuse("environment " + std::to_string(environment) + " does not exist");
    p.environment = static_cast<EnvironmentEnum>(environment);
    if (p.level < 1) return refuse("level 0 does not exist (levels count from 1)");
    if (!(p.stepSeconds > 0.0f && p.stepSeconds <= 0.1f)) return refuse("the step length " + std::to_string(p.stepSeconds) + " s is out of range");
    // Limits the step count before the reserve below uses it to allocate memory.
    if (steps > static_cast<std::uint32_t>(kMostSteps)) return refuse(std::to_string(steps) + " steps is longer than a run can be");
    // Either -1 for no finish or an existing step; a run of 0 steps allows only -1.
    if (finish < -1 || finish >= static_cast<std::int64_t>(steps)) return refuse("the finish step " + std::to_string(finish) + " is outside the run");
    p.finishStep = finish;
    if (glm::dot(p.start.rotation, p.start.rotation) < 0.25f) return refuse("the start rotation is no rotation");
    // One pose for step 0 and one for each full kPoseEvery steps after it: 2 * kPoseEvery + 1
    // steps want 3 poses, one step fewer wants 2.
    const size_t want_poses = steps == 0 ? 0 : (steps - 1) / kPoseEvery + 1;
    if (pose_count != want_poses)
        return refuse(std::to_string(pose_count) + " poses for " + std::to_string(steps) + " steps (want " + std::to_string(want_poses) + ")");
    // Resets must lie within the run and not go backwards; two at the same step are accepted.
    for (size_t i = 0; i < resets.size(); ++i)
        if (resets[i] < 0 || resets[i] >= static_cast<int>(steps) || (i > 0 && resets[i] < resets[i - 1]))
            return refuse("reset " + std::to_string(i) + " at step " + std::to_string(resets[i]) + " is outside the run or out of order");
    p.resets = std::move(resets);

    // The control stream must give exactly the steps the header names.
    p.steps.reserve(steps);
    ReplayStep last;
    size_t i = 0;
    while (i < control_bytes) {
        const std::uint8_t head = static_cast<std::uint8_t>(controls[i++]);
        if (head & 0x80) {
            // The low seven bits hold the length less one, so 0x80 repeats the previous step once
            // and 0xFF 128 times.
            const size_t n = (head & 0x7f) + 1u;
            if (p.steps.size() + n > steps) return refuse("the control stream runs past step " + std::to_string(steps));
            p.steps.insert(p.steps.end(), n, last);
            continue;
        }
        // Zero would be a record that changes nothing, and bits above 0x0f have no field, so
        // neither can come from encode.
        if (head == 0 || head > 0x0f) return refuse("control byte " + std::to_string(i - 1) + " is no record");
        // One value byte follows for each bit set: 0x05 is followed by throttle and steering.
        // Counting them first lets the reads below go without further bounds checks, and they must
        // keep encode's order.
        const int fields = __builtin_popcount(head);
        if (control_bytes - i < static_cast<size_t>(fields)) return refuse("cut off in the control stream");
        if (head & kThrottle) last.throttle = static_cast<std::uint8_t>(controls[i++]);
        if (head & kBrake) last.brake = static_cast<std::uint8_t>(controls[i++]);
        if (head & kSteer) last.steer = static_cast<std::int8_t>(controls[i++]);
        if (head & kButtons) last.buttons = static_cast<std::uint8_t>(controls[i++]);
        // Only the low three bits are accepted, matching the three flags that from() combines.
        if (last.buttons > 7) return refuse("control byte " + std::to_string(i - 1) + " sets buttons no car has");
        if (p.steps.size() + 1 > steps) return refuse("the control stream runs past step " + std::to_string(steps));
        p.steps.push_back(last);
    }
    // Overruns were stopped inside the loop, so this catches a stream that ends too early.
    if (p.steps.size() != steps)
        return refuse("the control stream holds " + std::to_string(p.steps.size()) + " steps, the header names " + std::to_string(steps));
    out = std::move(p);
    return true;
}

// Checks that the path is a regular file and limits its size before loading it into memory. decode
// gets the path as its label, so its reasons name the file.
bool Replay::read(const std::string& path, Replay& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such replay file";
        return false;
    }
    // Thirty minutes of the busiest controls and poses stay well under this; anything larger is not ours.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > 8u * 1024u * 1024u) {
        error = path + ": too large for a replay (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::string bytes;
    if (!read_file(path, bytes)) {
        error = path + ": could not be read";
        return false;
    }
    return decode(bytes, path, out, error);
}

// The result of creating the folder is not looked at; a folder that could not be made shows in the
// result of the file write, which is what the caller gets.
bool Replay::write(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return write_file_atomic(path, encode(), true);
}

}  // namespace sy
