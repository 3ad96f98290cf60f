/*
 * Turns the JSON text of a level into a TrackBuild: road meshes and colliders, the driving line,
 * items, stunt triggers, fail zones, spawn and finish. Builder::run reads the level's fields, then
 * sends the pieces in file order through piece(), which makes road sections from a cursor (pos_,
 * yaw_, pitch_), adds them to the open strip and the line, and moves the cursor to their end.
 * Spawn, sea and pillars come last, since they need the finished line and bounds. A fault is
 * thrown from wherever it is found, and build_track_text then returns false with an empty build.
 */
#include "driving/track/track_builder.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "core/strict_fields.hpp"
#include "driving/track/track_pieces.hpp"
#include "platform/render/mesh_builder.hpp"

namespace sy {

namespace {

using nlohmann::json;
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
constexpr float kStep = 1.5f;        // metres between road sections
constexpr float kThickness = 1.0f;   // slab thickness: hard landings must not pass through
constexpr float kTransition = 30.0f; // radius of every vertical transition of the drop-in and landings
// What one level may hold. The shipped levels stay far below (35 pieces, 1.4 km, 17,000 triangles); a file
// beyond is refused before it costs a long load (a 30,000-piece file took 37 s to build).
constexpr size_t kMaxPieces = 200;
constexpr float kMaxLength = 8000.0f;  // metres of driving line
constexpr int kMaxTriangles = 120000;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Swaps red and blue and sets full alpha, from 0xRRGGBB to 0xAABBGGRR: 0x3b3f47 becomes
// 0xff473f3b.
std::uint32_t hex(std::uint32_t rgb) { return 0xff000000u | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff); }

const std::uint32_t kAsphalt = hex(0x3b3f47), kKerbRed = hex(0xd8302f), kKerbWhite = hex(0xf2f2f2), kLine = hex(0xf5f1e0),
                    kUnder = hex(0x2a2d33), kPillar = hex(0x9aa3ad), kLoopRoad = hex(0x4d5566), kLoopKerbA = hex(0xffc61a),
                    kLoopKerbB = hex(0x1d1d1d), kRail = hex(0xe8e8e8), kGateA = hex(0x111111), kGateB = hex(0xfafafa),
                    kGatePost = hex(0xe84a2f), kGripA = hex(0x22b8cf), kGripB = hex(0xf8f9fa);

// Colour of the slab's sides by piece type. Types not named here, such as straight and curve,
// share the last one.
std::uint32_t side_colour(const std::string& type) {
    if (type == "ramp" || type == "kicker" || type == "megaramp") return hex(0xf39c12);
    if (type == "gap") return hex(0x27ae60);
    if (type == "loop") return hex(0x8e44ad);
    if (type == "bridge" || type == "beam") return hex(0xc0392b);
    if (type == "bank") return hex(0x16a085);
    if (type == "finish") return hex(0x2c3e50);
    return hex(0x2e86de);
}

// Rotation whose z axis is f. f must have unit length; u may lean, since the true up is rebuilt
// from f and the right vector. If u is parallel to f the cross product is zero and cannot be
// normalised.
glm::quat basis(const glm::vec3& f, const glm::vec3& u) {
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

// One cross-section of the road: p is the middle of the surface, f the driving direction, u the
// surface's up and w the full width. r() points to the driver's right.
struct Frame {
    glm::vec3 p{0.0f}, f{0, 0, 1}, u{0, 1, 0};
    float w = 8.0f;
    glm::vec3 r() const { return glm::normalize(glm::cross(u, f)); }
};

using Fields = FieldReader;

// A profile in a piece's vertical plane: x forward, y up, sampled every step along its length.
using Profile = std::vector<glm::vec2>;

// Appends the arc's points after start but not start itself, so that profiles can be chained
// without doubled points. Points lie at most kStep apart along the arc: a turn from 0 to 30
// degrees at radius 20 is 10.5 m long and gets 7 points.
void arc_profile(Profile& out, glm::vec2 start, float dir_from, float dir_to, float radius) {
    // Direction angles in radians above the horizontal; the arc turns from one to the other.
    const float len = std::abs(dir_to - dir_from) * radius;
    const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
    const float sgn = dir_to > dir_from ? 1.0f : -1.0f;
    // Centre of the circle: to the left of the direction (up) when turning upward.
    const glm::vec2 normal = sgn * glm::vec2(-std::sin(dir_from), std::cos(dir_from));
    const glm::vec2 centre = start + normal * radius;
    for (int i = 1; i <= n; ++i) {
        const float a = dir_from + (dir_to - dir_from) * static_cast<float>(i) / static_cast<float>(n);
        // The normal points from the arc to its centre, so going back along it by the radius gives
        // the point. At dir_from this would give start again.
        const glm::vec2 nn = sgn * glm::vec2(-std::sin(a), std::cos(a));
        out.push_back(centre - nn * radius);
    }
}

// Follows the same rule as arc_profile: start is left out and end is the last point added.
void line_profile(Profile& out, glm::vec2 start, glm::vec2 end) {
    const float len = glm::length(end - start);
    const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
    for (int i = 1; i <= n; ++i) out.push_back(glm::mix(start, end, static_cast<float>(i) / static_cast<float>(n)));
}

// Builds one level straight into out_. Nothing resets the cursor, the strip or the section
// counter, so an instance serves for one run(). A throw leaves out_ half filled, and the caller
// has to clear it.
class Builder {
public:
    explicit Builder(TrackBuild& out) : out_(out) {}

    void run(const json& root) {
        if (!root.is_object()) throw FieldFault{out_.file + ": expected an object"};
        Fields top(root, out_.file);
        out_.name = top.text("name", "");
        out_.coinsReward = top.whole("coinsReward", 0, 100000, 0);
        out_.giveReward = top.flag("giveReward", true);
        // The default of 0 lies outside the accepted range and so marks a level that gives no par
        // time; "laps" below works the same way.
        out_.par = top.number("par", 1.0f, 3600.0f, 0.0f);
        width_ = top.number("width", 4.0f, 16.0f, 8.0f);
        barrier_ = top.number("barriers", 0.0f, 1.5f, 0.0f);
        if (top.has("environment")) {
            static const char* kEnvironments[] = {"sunny", "night", "mountains", "city", "desert"};
            const std::string env = top.text("environment", "");
            // Stores the position in the list counted from 1, so city gives 4, and 0 is left to
            // mean that no environment was named.
            for (int k = 0; k < 5; ++k)
                if (env == kEnvironments[k]) out_.environment = k + 1;
            if (!out_.environment) top.fail("environment", "expected sunny, night, mountains, city or desert, got \"" + env + "\"");
        }
        if (barrier_ > 0.0f && barrier_ < 0.4f) top.fail("barriers", "must be 0 (none) or between 0.4 and 1.5 m high");
        out_.assist = top.number("assist", 0.0f, 1.0f, 0.0f);
        out_.steer_assist = top.number("steerAssist", 0.0f, 1.0f, 0.0f);
        out_.laps = top.whole("laps", 1, 20, 0);
        // The object is checked before its fields are read, so that a number or a list here is
        // reported under "start". Without the field the road begins at height 20 with heading 0,
        // the same values as the defaults inside it.
        if (top.has("start")) {
            if (!root.at("start").is_object()) top.fail("start", "expected an object");
            Fields st(root.at("start"), out_.file + ": start");
            pos_.y = st.number("height", -50.0f, 200.0f, 20.0f);
            yaw_ = glm::radians(st.number("heading", -360.0f, 360.0f, 0.0f));
            st.check_unknown();
        } else {
            pos_.y = 20.0f;
        }
        if (!top.has("spawn")) top.fail("spawn", "missing");
        const json& spawn = root.at("spawn");
        if (!spawn.is_object()) top.fail("spawn", "expected an object");
        if (!top.has("pieces") || !root.at("pieces").is_array() || root.at("pieces").empty())
            top.fail("pieces", "expected a list of pieces");
        if (root.at("pieces").size() > kMaxPieces)
            top.fail("pieces", "holds " + std::to_string(root.at("pieces").size()) + " pieces; a level holds at most " +
                                   std::to_string(kMaxPieces));
        top.check_unknown();
        // pos_ and yaw_ move with each piece, so the start is kept for the closing test of a lap
        // race.
        const glm::vec3 start_pos = pos_;
        const float start_yaw = yaw_;

        // This first slot belongs to the sea. Pieces append their own zones behind it, and
        // finish_level overwrites the front.
        out_.fail_zones.emplace_back();  // the sea, sized once the whole level is known
        const json& pieces = root.at("pieces");
        out_.piece_count = static_cast<int>(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            piece_ = static_cast<int>(i);
            const std::string where = out_.file + ": piece " + std::to_string(i);
            if (!pieces[i].is_object()) throw FieldFault{where + ": expected an object"};
            Fields f(pieces[i], where);
            piece(f, i + 1 == pieces.size());
            f.check_unknown();
            // Tested after each piece, so a level that grows too large stops at the piece that
            // passes the limit and the message can name it.
            if (!out_.line.empty() && out_.line.back().distance > kMaxLength)
                top.fail("pieces", "the road is longer than " + FieldReader::shown(kMaxLength) + " m by piece " + std::to_string(i));
            if (out_.triangle_count() > kMaxTriangles)
                top.fail("pieces", "the level has more than " + std::to_string(kMaxTriangles) + " triangles by piece " + std::to_string(i));
        }
        // The last strip is still open here. It must be turned into geometry before finish_level,
        // which measures the bounds from the collider vertices.
        flush_strip();
        if (!have_finish_) throw FieldFault{out_.file + ": piece " + std::to_string(pieces.size() - 1) + ": field \"type\": the last piece must be a finish"};
        if (out_.laps > 0) check_closed(top, start_pos, start_yaw);

        Fields sp(spawn, out_.file + ": spawn");
        // The default of -1 cannot be written in the file, so it tells a missing field from piece
        // 0.
        const int sp_piece = sp.whole("piece", 0, out_.piece_count - 1, -1);
        if (sp_piece < 0) sp.fail("piece", "missing");
        const float at = sp.number("at", 0.0f, 1000.0f);
        sp.check_unknown();
        place_spawn(sp_piece, at, sp);

        finish_level();
    }

private:
    // Heading 0 looks along +z and a growing yaw turns right, so 90 degrees looks along +x.
    glm::vec3 fwd_h() const { return {std::sin(yaw_), 0.0f, std::cos(yaw_)}; }
    static glm::vec3 fwd_h_at(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
    static glm::vec3 right_h_at(float yaw) { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }
    float lip_yaw() const { return yaw_; }  // a gap flies straight on
    // The precision counts significant digits, not decimals: 1.234 gives "1.2" and 12.3 gives
    // "12".
    static std::string fmt1(float x) {
        std::ostringstream s;
        s.precision(2);
        s << x;
        return s.str();
    }
    glm::vec3 right_h() const { return {std::cos(yaw_), 0.0f, -std::sin(yaw_)}; }

    // One of the current piece type's own fields, with the range and the default of track_piece_types().
    float field(Fields& f, const char* name, std::optional<float> fallback = std::nullopt) {
        // The table of piece types holds the ranges, so a new field has to be added there as well
        // as in the code that reads it; a name the table lacks is reported as a fault.
        const TrackPieceField* pf = track_piece_field(*type_info_, name);
        if (!pf) throw FieldFault{f.where() + ": field \"" + name + "\": not in the list of " + type_ + " fields"};
        if (pf->required) return f.number(name, pf->min, pf->max);
        // The fallback serves defaults that depend on the level, such as a loop's shift of one
        // metre more than the road width.
        return f.number(name, pf->min, pf->max, fallback ? *fallback : pf->start);
    }

    // Handles one piece in a fixed order: sections from the cursor, road, driving line, then items
    // and stunts, and the cursor last. Items and stunts find their places among the line points
    // from line_start on, so the line has to be filled before them. The type is stored first,
    // because field() and add_road read it.
    void piece(Fields& f, bool last) {
        const std::string type = f.text("type", "");
        if (type.empty()) f.fail("type", "missing");
        if (have_finish_) f.fail("type", "nothing may follow the finish");
        if (pending_kicker_ && type != "gap") f.fail("type", "a kicker must be followed by a gap, not a " + type);
        type_ = type;
        type_info_ = track_piece_type(type);
        if (!type_info_) f.fail("type", "unknown piece \"" + type + "\"");
        const float w = width_;
        // The design speed for types that set none of their own, such as straight and taper.
        float speed = 26.0f;
        const size_t line_start = out_.line.size();
        std::vector<Frame> frames;
        if (type == "straight") {
            const float len = field(f, "length");
            frames = straight(len, w);
        } else if (type == "taper") {
            const float len = field(f, "length");
            const float to = field(f, "width");
            frames = straight(len, w);
            for (size_t k = 0; k < frames.size(); ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(std::max<size_t>(1, frames.size() - 1));
                // Eases the width in and out so the road's edges have no kink at either end. Going
                // from 8 m to 12 m, a quarter of the way along gives e = 0.156 and a width of 8.6
                // m.
                const float e = t * t * (3.0f - 2.0f * t);
                frames[k].w = w + (to - w) * e;
            }
            width_ = to;  // the rest of the level keeps the new width
        } else if (type == "ramp") {
            const float len = field(f, "length");
            const float rise = field(f, "rise");
            // The left side is the smallest radius of the half-cosine slope built below. A length
            // of 20 m with a rise of 4 m gives 20.3 m and passes; a rise of 5 m gives 16.2 m and
            // is refused.
            if (std::abs(rise) > 1e-3f && 2.0f * len * len / (std::abs(rise) * kPi * kPi) < 20.0f)
                f.fail("rise", "too steep for its length: the transitions would be tighter than 20 m");
            Profile pr;
            const int n = std::max(2, static_cast<int>(std::ceil(len / kStep)));
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                // Half a cosine wave, level at both ends, so the ramp meets flat road without an
                // edge. A negative rise goes down in the same way.
                pr.push_back({t * len, rise * (1.0f - std::cos(kPi * t)) * 0.5f});
            }
            frames = from_profile(pr, w);
            speed = 24.0f;
        } else if (type == "curve" || type == "bank") {
            const float radius = field(f, "radius");
            const float angle = field(f, "angle");
            if (std::abs(angle) < 1.0f) f.fail("angle", "must turn at least 1 degree");
            const float bank = type == "bank" ? field(f, "bank") : 0.0f;
            frames = curve(radius, glm::radians(angle), glm::radians(bank), w);
            // The speed at which the turn asks for 8 m/s² sideways, or 11 when banked. A radius of
            // 50 m gives 20 m/s flat and 23.5 m/s banked; from about 85 m on, the flat curve
            // reaches the cap of 26.
            speed = std::min(26.0f, std::sqrt((type == "bank" ? 11.0f : 8.0f) * radius));
        } else if (type == "kicker") {
            const float len = field(f, "length");
            const float angle = glm::radians(field(f, "angle"));
            Profile pr;
            // This radius makes the arc cover exactly len on the ground: 10 m at 30 degrees gives
            // a radius of 20 m and a lip 2.7 m up.
            arc_profile(pr, {0, 0}, 0.0f, angle, len / std::sin(angle));
            frames = from_profile(pr, w);
            // Hands the lip's angle to the gap that follows. It is set after from_profile, which
            // reads pitch_ to decide whether its first section starts level.
            pitch_ = angle;
            pending_kicker_ = true;
            speed = 0.0f;  // set by the gap that follows
        } else if (type == "gap") {
            if (piece_ == 0) f.fail("type", "a level cannot start with a gap");
            const float len = field(f, "length");
            speed = field(f, "speed");
            // gap() moves pos_ to the landing, while stunts() later needs the point and angle the
            // car took off from, so both are kept here.
            lip_ = pos_;
            lip_pitch_ = pitch_;
            // Must stay equal to xd in gap(), the distance from the lip to the touchdown.
            gap_reach_ = len + 6.0f;
            frames = gap(f, len, speed, w);
        } else if (type == "megaramp") {
            const float drop = field(f, "drop");
            const float slope = glm::radians(field(f, "slope"));
            // Height used up by the two arcs, whose radii are 1 and 1.8 times kTransition. At a
            // slope of 30 degrees it is 11.3 m, and the rest of the drop becomes the straight
            // slope between them. A change to the lower arc's factor must change 2.8 too.
            const float curve_drop = 2.8f * kTransition * (1.0f - std::cos(slope));
            if (drop < curve_drop) f.fail("drop", "too small for the slope: at least " + std::to_string(static_cast<int>(std::ceil(curve_drop))));
            Profile pr;
            arc_profile(pr, {0, 0}, 0.0f, -slope, kTransition);
            const float straight_drop = drop - curve_drop;
            const glm::vec2 a = pr.back();
            // Goes down by straight_drop and forward by as much as the slope needs for that, so
            // the steepness matches the arcs at both ends.
            const glm::vec2 b = a + glm::vec2(straight_drop / std::tan(slope), -straight_drop);
            line_profile(pr, a, b);
            arc_profile(pr, b, -slope, 0.0f, kTransition * 1.8f);  // the bottom is taken fast
            frames = from_profile(pr, w);
            speed = 30.0f;
        } else if (type == "loop") {
            const float radius = field(f, "radius");
            // By default the exit lies one metre more than the road width to the side, so an 8 m
            // road leaves its loop with 1 m between it and the way in.
            const float shift = field(f, "shift", w + 1.0f);
            frames = loop(radius, shift, w);
            speed = 24.0f;
        } else if (type == "bridge") {
            const float len = field(f, "length");
            const float bw = field(f, "width");
            // Uses its own width without touching width_, so the road after the bridge has the
            // level's width again.
            frames = straight(len, bw);
            speed = 20.0f;
        } else if (type == "beam") {
            const float len = field(f, "length");
            const float bw = field(f, "width");
            frames = straight(len, bw);
            speed = 13.0f;
        } else if (type == "platform") {
            if (piece_ == 0) f.fail("type", "a level cannot start with a platform");
            const float len = field(f, "length");
            const float rise = field(f, "rise");
            // The default ride moves at 4 m/s and lasts at least 1.5 s: 20 m takes 5 s.
            const float ride = field(f, "ride", std::max(1.5f, len / 4.0f));
            frames = platform(len, rise, ride, w);
            speed = 6.0f;
        } else if (type == "timedgap") {
            if (piece_ == 0) f.fail("type", "a level cannot start with a timed gap");
            const float len = field(f, "length");
            const float away = field(f, "away");
            const float bridged = field(f, "bridged");
            frames = shuttle(len, away, bridged, w);
            speed = 12.0f;
        } else if (type == "finish") {
            const float len = field(f, "length");
            frames = straight(len, w + 4.0f);
            speed = 20.0f;
            have_finish_ = true;
            if (!last) f.fail("type", "the finish must be the last piece");
        } else {
            f.fail("type", "unknown piece \"" + type + "\"");
        }
        if (type != "kicker" && type != "gap" && pending_kicker_) pending_kicker_ = false;
        if (type == "gap") pending_kicker_ = false;
        // The piece's own "speed" replaces the default of its type. A gap has read the same field
        // already, so it gets the same value again.
        speed = f.number("speed", 5.0f, 60.0f, speed);
        // Line points store their piece number, and the run-up search below uses it as an index
        // here, so one entry is needed for each piece, in order.
        piece_types_.push_back(type);

        const bool gravity_road = type == "loop";
        // A gap adds its landing to the road itself, and the decks of a platform or a timed gap
        // are moving objects, so none of these may enter the strip here.
        if (type != "gap" && type != "platform" && type != "timedgap") add_road(frames, gravity_road, type == "bridge");
        // The driving line through this piece.
        for (const Frame& fr : frames) add_line_point(fr, speed, false, gravity_road);
        // Marks the points with the index of the platform just added, by which the cornering
        // assist knows to leave the steering alone there.
        if (type == "platform")
            for (size_t k = line_start; k < out_.line.size(); ++k) out_.line[k].platform = static_cast<int>(out_.platforms.size()) - 1;
        if (type == "timedgap" && out_.line.size() > line_start) {
            // The void's first point is the road's last one, which the line already holds.
            out_.shuttles.back().at_out = out_.line.back().distance;
            // The void begins one deck length before the last point, since the deck fills the void
            // from end to end.
            out_.shuttles.back().at_in = out_.shuttles.back().at_out - out_.shuttles.back().deck_size.z;
        }
        if (type == "gap" && line_start > 0)  // the run-up to a jump (up to 60 m, not through turns) runs at its speed
            for (size_t k = line_start; k-- > 0;) {
                const std::string& t = piece_types_[static_cast<size_t>(out_.line[k].piece)];
                if (out_.line[line_start - 1].distance - out_.line[k].distance > 60.0f || t == "curve" || t == "bank" || t == "loop") break;
                // What the car loses climbing to the lip is added before it, so it leaves at the design speed.
                const float climb = out_.line[line_start - 1].position.y - out_.line[k].position.y;
                // Energy at the lip plus the height still to climb. For a jump at 20 m/s, a point
                // 2.7 m below the lip gets sqrt(400 + 53) + 0.3, about 21.6 m/s. The 25 keeps the
                // root at 5 m/s or more where the road falls towards the lip.
                out_.line[k].speed = std::sqrt(std::max(25.0f, speed * speed + 2.0f * kGravity * climb)) + 0.3f;
            }
        // A half-open range of line indices, which place_spawn uses to find the piece. It holds
        // until finish_level cuts the front off the line.
        piece_frames_[piece_] = {line_start, out_.line.size()};
        items(f, type, line_start);
        stunts(f, type, line_start, speed);
        if (type == "finish") finish(frames);
        if (!frames.empty()) {
            pos_ = frames.back().p;
            const glm::vec3 fh = glm::normalize(glm::vec3(frames.back().f.x, 0.0f, frames.back().f.z));
            // The next piece takes its heading from the last section, which is how a curve turns
            // the road. A loop and a kicker leave the heading as it was.
            if (type != "loop" && type != "kicker") yaw_ = std::atan2(fh.x, fh.z);
        }
        // Just the piece right after a kicker sees a sloped start; after other pieces the road is
        // level again.
        if (type != "kicker") pitch_ = 0.0f;
    }

    // A deck that waits at the road's end, its ride over the void, and the fail zone below. Returns the
    // driving line's frames: across the deck, then along the ride to the road beyond.
    std::vector<Frame> platform(float len, float rise, float ride, float w) {
        constexpr float kDeck = 10.0f;
        // The deck interrupts the road, so the slab so far is closed at the edge.
        flush_strip();
        const glm::vec3 fh = fwd_h(), rh = right_h();
        const glm::quat rot = glm::quat_cast(glm::mat3(rh, kUp, fh));
        TrackPlatform pl;
        pl.piece = piece_;
        pl.deck = {pos_ + fh * (kDeck * 0.5f), rot};
        pl.deck_size = {w, kThickness, kDeck};
        // The car is caught once it is wholly on the deck: from 4.6 m in (a 4 m car's tail is then on it).
        const float z0 = 4.6f - kDeck * 0.5f, z1 = kDeck * 0.5f - 0.5f;
        // Given in the deck's own space, where z runs from -5 to 5. The box goes from -0.4 to 4.5,
        // so it is 4.9 m long around z = 2.05.
        pl.catcher.pose.position = {0.0f, 1.5f, (z0 + z1) * 0.5f};
        pl.catcher.size = {w - 0.6f, 3.0f, z1 - z0};
        // The way from the waiting deck to the arrived one. The deck's far edge then lies at kDeck
        // + len, where the next piece starts.
        pl.travel = fh * len + kUp * rise;
        pl.ride = ride;
        out_.platforms.push_back(pl);
        TrackBox box;
        box.size = {w + 30.0f, 3.0f, len + 2.0f};
        // Centred 8 m under the lower end of the ride: with a rise of -3 it lies 11 m below the
        // waiting deck's surface.
        box.pose.position = pos_ + fh * (kDeck + len * 0.5f) + kUp * (std::min(0.0f, rise) - 8.0f);
        box.pose.rotation = rot;
        box.piece = piece_;
        out_.fail_zones.push_back(box);
        std::vector<Frame> out;
        const float total = kDeck + len;
        const int n = std::max(2, static_cast<int>(std::ceil(total / kStep)));
        for (int i = 0; i <= n; ++i) {
            const float d = total * static_cast<float>(i) / static_cast<float>(n);
            // The line stays level over the deck and climbs evenly along the ride, so its last
            // frame is where the road goes on.
            const float lift = d <= kDeck ? 0.0f : rise * (d - kDeck) / len;
            out.push_back({pos_ + fh * d + kUp * lift, fh, kUp, w});
        }
        return out;
    }

    // A deck across a void that slides off to the right and back; the fail zone below. Returns the line's
    // frames across the void.
    std::vector<Frame> shuttle(float len, float away, float bridged, float w) {
        flush_strip();
        const glm::vec3 fh = fwd_h(), rh = right_h();
        const glm::quat rot = glm::quat_cast(glm::mat3(rh, kUp, fh));
        TrackShuttle sh;
        sh.deck = {pos_ + fh * (len * 0.5f), rot};
        sh.deck_size = {w, kThickness, len};
        // Moves the deck its own width plus 2 m to the right, which leaves 2 m open between it and
        // the road's line.
        sh.slide = rh * (w + 2.0f);
        sh.away = away;
        sh.bridged = bridged;
        out_.shuttles.push_back(sh);
        TrackBox box;
        box.size = {w + 30.0f, 3.0f, len + 2.0f};
        box.pose.position = pos_ + fh * (len * 0.5f) + kUp * -8.0f;
        box.pose.rotation = rot;
        box.piece = piece_;
        out_.fail_zones.push_back(box);
        return straight(len, w);
    }

    static TrackPose facing(const glm::vec3& at, const glm::vec3& forward) {
        const glm::vec3 f = glm::normalize(forward);
        // forward must not point straight up or down, or this cross product has no length.
        const glm::vec3 r = glm::normalize(glm::cross(kUp, f));
        return {at, glm::quat_cast(glm::mat3(r, glm::cross(f, r), f))};
    }

    // A box across the road at a line point, standing on it.
    TrackBox gate(const TrackLinePoint& p, float width, float height, float depth) const {
        const glm::vec3 r = glm::normalize(glm::cross(p.up, p.forward));
        TrackBox b;
        // The centre is lifted by half the height so that the box's lower face lies on the road.
        b.pose = {p.position + p.up * (height * 0.5f), glm::quat_cast(glm::mat3(r, p.up, p.forward))};
        b.size = {width, height, depth};
        b.piece = piece_;
        return b;
    }

    // The stunt fields of a piece: barrel rolls, slow motion and the landing fix at a jump's lip; falling
    // crates, grip changes and hammers on the road.
    void stunts(Fields& f, const std::string& type, size_t line_start, float speed) {
        const int rolls = f.whole("rolls", 1, 3, 0);
        const std::string roll_dir = f.text("rollDirection", "left");
        const float roll_speed = f.number("rollSpeed", 5.0f, 60.0f, 12.0f);
        const bool slow = f.flag("slowMotion", false), fix = f.flag("fixRotation", false);
        const bool on_gap = type == "gap";
        if (!on_gap) {
            for (const char* key : {"rolls", "rollDirection", "rollSpeed", "slowMotion", "fixRotation"})
                if (f.has(key)) f.fail(key, "only a gap can hold it");
        } else {
            if ((f.has("rollDirection") || f.has("rollSpeed")) && rolls == 0) f.fail("rolls", "missing: rollDirection and rollSpeed need it");
            if (roll_dir != "left" && roll_dir != "right") f.fail("rollDirection", "expected \"left\" or \"right\", got \"" + roll_dir + "\"");
            const glm::vec3 fh = fwd_h_at(lip_yaw());
            const glm::quat rot = glm::quat_cast(glm::mat3(right_h_at(lip_yaw()), kUp, fh));
            // Point on the ballistic path x metres out from the lip, by the same formula as in
            // gap(), so triggers placed with it hang on the line the car flies. From a level lip
            // at 20 m/s, 10 m out lies 1.2 m lower.
            auto flight_at = [&](float x) {
                const float th = lip_pitch_, c = std::cos(th);
                return lip_ + fh * x + kUp * (x * std::tan(th) - kGravity * x * x / (2.0f * speed * speed * c * c));
            };
            if (rolls > 0) {
                // The roll starts with the car clear of the lip and must be over before it lands.
                constexpr float kStartAt = 5.5f;
                // Distance over the horizontal part of the speed. From a level lip at 24 m/s, a 20
                // m gap leaves 20.5 m and 0.85 s, short of the 0.8 + 0.2 s needed; a 30 m gap
                // leaves 1.27 s and passes.
                const float flight = (gap_reach_ - kStartAt) / (speed * std::cos(lip_pitch_));
                const float roll_time = speed / 30.0f;
                if (flight < roll_time + 0.2f)
                    f.fail("rolls", "the flight after the lip (" + fmt1(flight) + " s) is too short for a roll of " + fmt1(roll_time) +
                                        " s and the car's levelling: make the gap longer or the jump higher");
                if (roll_speed > speed - 2.0f) f.fail("rollSpeed", "must lie at least 2 m/s under the gap's speed, so the car rolls");
                TrackRoll r;
                r.trigger.pose = {flight_at(kStartAt) + kUp * 0.6f, rot};
                r.trigger.size = {width_ + 4.0f, 6.0f, 1.2f};
                r.trigger.piece = piece_;
                r.rolls = rolls;
                r.direction = roll_dir == "left" ? 1 : -1;
                r.minVelocity = roll_speed;
                out_.rolls.push_back(r);
            }
            if (slow) {
                TrackSlowMotion m;
                m.trigger.pose = {flight_at(2.0f) + kUp * 0.6f, rot};
                m.trigger.size = {width_ + 4.0f, 6.0f, 1.2f};
                m.trigger.piece = piece_;
                // The chase rig looks at the car from about 8 m behind and 1.8 m above.
                const glm::vec3 car{0.0f, -1.8f, 7.7f};
                for (const glm::vec3& at : {glm::vec3(7.5f, -1.2f, 8.5f), glm::vec3(-3.0f, -1.0f, 17.0f), glm::vec3(-5.0f, 4.0f, 3.0f)})
                    m.views.push_back(facing(at, car - at));
                out_.slow_motions.push_back(m);
            }
            if (fix) {
                TrackBox b;
                // Past the lip by more than the car's length, so no wheel still touches the kicker.
                b.pose = {flight_at(7.5f) + kUp * 0.6f, rot};
                b.size = {width_ + 4.0f, 6.0f, 1.2f};
                b.piece = piece_;
                out_.fix_rotations.push_back(b);
            }
        }

        const bool road = type == "straight" || type == "taper" || type == "bridge" || type == "beam" || type == "ramp" || type == "curve" || type == "bank" ||
                          type == "finish";
        // Crates and hammers need a level, straight piece, so ramps, curves and the finish are
        // left out here although they may change the grip.
        const bool flat = type == "straight" || type == "bridge" || type == "beam";
        const int falling = f.whole("falling", 1, 8, 0);
        const int hammers = f.whole("hammers", 1, 4, 0);
        const float swing = f.number("swing", 2.0f, 8.0f, 4.0f);
        if (f.has("swing") && hammers == 0) f.fail("hammers", "missing: swing needs it");
        if ((falling || hammers) && !flat) f.fail(falling ? "falling" : "hammers", "only a straight, a bridge or a beam can hold it");
        if (f.has("grip") && !road) f.fail("grip", "only a road piece can hold it");
        const size_t end = out_.line.size();
        if (f.has("hint")) {
            const std::string text = f.text("hint");
            if (text.empty() || text.size() > 40) f.fail("hint", "expected a text of 1 to 40 characters");
            if (out_.line.empty()) f.fail("hint", "this piece has no road to hold it");
            // 15 m before the piece (or at the start of the line): read, and acted on a moment later, where it starts.
            const size_t at = std::min(line_start, out_.line.size() - 1);
            size_t k = at;
            while (k > 0 && out_.line[at].distance - out_.line[k].distance < 15.0f) --k;
            out_.hints.push_back({gate(out_.line[k], out_.line[k].width + 6.0f, 6.0f, 1.5f), text});
        }
        // What follows reads the piece's first and last line points, so a piece that added none
        // stops here.
        if (end <= line_start) return;
        const TrackLinePoint& first = out_.line[line_start];
        const float d0 = first.distance, d1 = out_.line[end - 1].distance;
        auto point_at = [&](float d) {
            // Takes the last point before d, or the piece's first one. It does not interpolate, so
            // the result can lie up to one section short of d.
            size_t k = line_start;
            while (k + 1 < end && out_.line[k + 1].distance < d) ++k;
            return out_.line[k];
        };
        if (f.has("grip")) {
            if (!f.raw("grip").is_object()) f.fail("grip", "expected {\"linear\": 0..1, \"angular\": 0..1}");
            Fields g(f.raw("grip"), f.where() + ": grip");
            TrackGrip grip;
            grip.linear = g.number("linear", 0.0f, 1.0f);
            grip.angular = g.number("angular", 0.0f, 1.0f);
            g.check_unknown();
            grip.trigger = gate(first, first.width + 2.0f, 5.0f, 1.5f);
            out_.grips.push_back(grip);
            // A band across the road shows where the grip changes.
            const glm::vec3 r = glm::normalize(glm::cross(first.up, first.forward));
            // Six tiles side by side: on an 8 m road their centres run from -3.3 m to 3.3 m in
            // steps of 1.33 m.
            for (int k = 0; k < 6; ++k)
                box_into(out_.dressing, first.position + r * ((static_cast<float>(k) - 2.5f) * first.width / 6.0f) + first.up * 0.02f + first.forward * 0.8f,
                         {first.width / 6.0f - 0.1f, 0.03f, 0.8f}, grip.trigger.pose.rotation, k % 2 ? kGripA : kGripB);
        }
        if (falling) {
            TrackFalling fall;
            fall.trigger = gate(first, first.width + 6.0f, 6.0f, 1.5f);
            const float len = d1 - d0;
            // Crates stand 5 m apart where there is room and otherwise share the piece evenly:
            // eight on 20 m are 2.2 m apart.
            const float spacing = std::min(5.0f, len / static_cast<float>(falling + 1));
            for (int k = 0; k < falling; ++k) {
                const float d = spacing * static_cast<float>(k + 1);
                // The car's centre passes this crate (d + 2) m after its nose reached the trigger; the crate lands half a second later.
                const float t = (d + 2.0f) / speed + 0.5f;
                // The height from which a fall lasts t. On a beam at 13 m/s, the crate at 5 m gets
                // t = 1.04 s and 5.3 m. At 26 m/s the same crate would get 2.9 m and is raised to
                // 4 m.
                const float h = std::clamp(0.5f * kGravity * t * t, 4.0f, 60.0f);
                const TrackLinePoint p = point_at(d0 + d);
                const glm::vec3 r = glm::normalize(glm::cross(p.up, p.forward));
                TrackBox crate;
                // A narrow road gets smaller crates, at most half its width, so that one crate
                // does not fill it.
                const float side = std::min(1.3f, p.width * 0.5f);
                crate.size = {side, side, side};
                crate.pose = {p.position + kUp * (h + side * 0.5f), glm::quat_cast(glm::mat3(r, p.up, p.forward))};
                crate.piece = piece_;
                fall.crates.push_back(crate);
            }
            out_.falling.push_back(fall);
        }
        if (hammers) {
            TrackHammers hm;
            hm.swing = swing;
            hm.road_half_width = first.width * 0.5f;
            const float len = d1 - d0;
            for (int k = 0; k < hammers; ++k) {
                // Splits the piece into equal parts with no hammer at either end: two on 30 m hang
                // at 10 m and 20 m.
                const float d = d0 + len * static_cast<float>(k + 1) / static_cast<float>(hammers + 1);
                const TrackLinePoint p = point_at(d);
                const glm::vec3 r = glm::normalize(glm::cross(p.up, p.forward));
                // Hanging straight down, the end of the arm is 1.1 m above the road.
                hm.pivots.push_back({p.position + p.up * (1.1f + hm.arm), glm::quat_cast(glm::mat3(r, p.up, p.forward))});
                // Distance along the line; finish_level shifts it when the line is cut at the
                // spawn.
                hm.at.push_back(p.distance);
                // The gantry the hammer hangs from, wide of its swing.
                const float reach = hm.arm + 1.5f;
                for (float s : {-1.0f, 1.0f})
                    box_into(out_.dressing, p.position + r * (reach * s) + p.up * ((1.1f + hm.arm + 0.6f) * 0.5f), {0.5f, 1.1f + hm.arm + 0.6f, 0.5f},
                             hm.pivots.back().rotation, kPillar);
                box_into(out_.dressing, p.position + p.up * (1.1f + hm.arm + 0.6f), {2.0f * reach + 0.5f, 0.5f, 0.5f}, hm.pivots.back().rotation, kPillar);
            }
            // The hammers wake when the car is 40 m from the first.
            size_t k = line_start;
            // The search goes back from the piece's start, so a first hammer more than 40 m into
            // the piece is woken at that start.
            const float wake_at = hm.at.front() - 40.0f;
            while (k > 0 && out_.line[k].distance > wake_at) --k;
            hm.wake = gate(out_.line[k], out_.line[k].width + 6.0f, 6.0f, 1.5f);
            out_.hammers.push_back(hm);
        }
    }

    // Sections including both ends. The first one repeats the end of the piece before, which lets
    // add_road join the two. A length of 10 m gives 7 parts of 1.43 m.
    std::vector<Frame> straight(float len, float w) const {
        std::vector<Frame> out;
        const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
        for (int i = 0; i <= n; ++i) out.push_back({pos_ + fwd_h() * (len * static_cast<float>(i) / static_cast<float>(n)), fwd_h(), kUp, w});
        return out;
    }

    // Stands a profile up on the cursor's heading and adds the origin in front, which the profile
    // functions leave out.
    std::vector<Frame> from_profile(const Profile& pr, float w) const {
        Profile pts{{0.0f, 0.0f}};
        pts.insert(pts.end(), pr.begin(), pr.end());
        std::vector<Frame> out;
        const glm::vec3 fh = fwd_h(), rh = right_h();
        for (size_t i = 0; i < pts.size(); ++i) {
            // The direction comes from the neighbours on both sides, so the surface turns evenly
            // through a point; the first and last points use their one neighbour.
            const glm::vec2 a = pts[i > 0 ? i - 1 : 0], b = pts[std::min(i + 1, pts.size() - 1)];
            glm::vec2 d = b - a;
            // A level start keeps the joint with the road before it smooth. gap() sets pitch_ for
            // its landing so that this does not flatten the front edge.
            if (i == 0 && pitch_ == 0.0f) d = {1.0f, 0.0f};
            if (glm::length(d) < 1e-5f) d = {1.0f, 0.0f};
            d = glm::normalize(d);
            Frame fr;
            fr.p = pos_ + fh * pts[i].x + kUp * pts[i].y;
            fr.f = glm::normalize(fh * d.x + kUp * d.y);
            fr.u = glm::normalize(glm::cross(fr.f, rh));
            fr.w = w;
            out.push_back(fr);
        }
        return out;
    }

    // The radius is measured to the middle of the road. A positive angle turns right, with the
    // centre on the right. A quarter turn at radius 20 is 31.4 m long and gets 21 parts.
    std::vector<Frame> curve(float radius, float angle, float bank, float w) const {
        std::vector<Frame> out;
        const float len = radius * std::abs(angle);
        const int n = std::max(2, static_cast<int>(std::ceil(len / kStep)));
        const float sgn = angle > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 centre = pos_ + right_h() * radius * sgn;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float yaw = yaw_ + angle * t;
            const glm::vec3 f(std::sin(yaw), 0.0f, std::cos(yaw));
            const glm::vec3 r(std::cos(yaw), 0.0f, -std::sin(yaw));
            Frame fr;
            fr.p = centre - r * radius * sgn;
            fr.f = f;
            // Banks lean in over the first and last quarter of the turn.
            const float ramp = std::clamp(std::min(t, 1.0f - t) / 0.25f, 0.0f, 1.0f);
            // Full bank holds from a quarter to three quarters of the turn. An eighth of the way
            // in, ramp is 0.5 and half the bank is reached. The sign tilts the surface towards the
            // inside for turns either way.
            const float roll = bank * ramp * ramp * (3.0f - 2.0f * ramp) * sgn;
            fr.u = glm::normalize(kUp * std::cos(roll) + r * std::sin(roll));
            fr.w = w;
            out.push_back(fr);
        }
        return out;
    }

    // A vertical circle that drifts sideways as it goes round, so the way out lies beside the way
    // in, at the same height. A radius of 8 m gives 42 sections, and small loops get at least 24.
    std::vector<Frame> loop(float radius, float shift, float w) const {
        std::vector<Frame> out;
        const int n = std::max(24, static_cast<int>(std::ceil(2.0f * kPi * radius / 1.2f)));
        const glm::vec3 fh = fwd_h(), rh = right_h();
        auto local = [&](float phi) {
            const float s = phi / (2.0f * kPi);
            // The drift starts and ends with no sideways speed, so the loop meets the road before
            // and after it head on.
            const float x = shift * s * s * (3.0f - 2.0f * s);
            return pos_ + rh * x + kUp * (radius * (1.0f - std::cos(phi))) + fh * (radius * std::sin(phi));
        };
        for (int i = 0; i <= n; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            Frame fr;
            fr.p = local(phi);
            const float h = 0.01f;
            // Measured from two points close by rather than worked out, so the sideways drift is
            // part of the direction.
            fr.f = glm::normalize(local(phi + h) - local(phi - h));
            const glm::vec3 towards_centre = kUp * std::cos(phi) - fh * std::sin(phi);
            // Takes the part along the road out of the direction to the centre, which leaves an up
            // vector square to the driving direction. At the top it points down.
            fr.u = glm::normalize(towards_centre - fr.f * glm::dot(towards_centre, fr.f));
            fr.w = w;
            out.push_back(fr);
        }
        return out;
    }

    // The flight over a gap and the landing matched to it. Returns the landing's road frames; the flight
    // goes into the driving line and the coin row.
    std::vector<Frame> gap(Fields& f, float len, float speed, float w) {
        const float th = pitch_;
        const float c2 = std::cos(th) * std::cos(th);
        // Height relative to the lip after x metres of free flight, with its slope on the next
        // line. The touchdown, the landing's surface and the flight part of the driving line come
        // from these two.
        auto y = [&](float x) { return x * std::tan(th) - kGravity * x * x / (2.0f * speed * speed * c2); };
        auto dy = [&](float x) { return std::tan(th) - kGravity * x / (speed * speed * c2); };
        const float xd = len + 6.0f;
        const float sd = dy(xd);
        // At touchdown the path must already go down, since the landing is a slope that follows
        // it. From a level lip at 20 m/s over 20 m, xd is 26 m and the slope -0.64, a landing of
        // about 33 degrees.
        if (sd > -0.05f) f.fail("length", "too short for this speed: the car is still rising where the landing would start");
        const float alpha = std::atan(-sd);
        if (alpha > glm::radians(55.0f)) f.fail("speed", "too slow for this gap: the landing would be steeper than 55 degrees");
        const glm::vec3 fh = fwd_h();
        // The flight, for the driving line and coins; the car's centre rides about 0.75 m above it.
        flight_.clear();
        for (float x = kStep; x < xd; x += kStep) {
            Frame fr;
            fr.p = pos_ + fh * x + kUp * y(x);
            fr.f = glm::normalize(fh + kUp * dy(x));
            fr.u = glm::normalize(glm::cross(fr.f, right_h()));
            fr.w = w;
            flight_.push_back(fr);
            // These points go into the line now, because piece() appends the returned landing
            // frames afterwards and distances must grow in driving order.
            add_line_point(fr, speed, true, false);
        }
        // The landing: just under the flight (more margin at its front edge for a slower car), then
        // straight along the touchdown slope, then a transition to flat.
        Profile pr;
        // Six metres of landing ahead of the touchdown, from 1.75 m under the flight at the front
        // edge to 0.35 m at xd. The small tolerance keeps the last point despite rounding.
        for (float x = len; x <= xd + 1e-3f; x += 1.0f) {
            const float margin = 0.35f + 1.4f * (xd - x) / (xd - len);
            pr.push_back({x, y(x) - margin});
        }
        // The same point as the last one above; line_profile leaves its start out, so it is not
        // doubled.
        const glm::vec2 touch{xd, y(xd) - 0.35f};
        const glm::vec2 run_end = touch + glm::vec2(std::cos(alpha), -std::sin(alpha)) * 10.0f;
        line_profile(pr, touch, run_end);
        // The bottom of the landing pushes the car into its springs; at this speed a curve of v^2 / g adds
        // one g, which the suspension takes without the body touching the road.
        arc_profile(pr, run_end, -alpha, 0.0f, std::max(kTransition, speed * speed / kGravity));
        // Frames from the landing's first point on.
        const glm::vec3 start = pos_;
        // from_profile builds from pos_, so the cursor jumps to the landing's front edge.
        // Distances from the lip use start from here on.
        pos_ = start + fh * pr.front().x + kUp * pr.front().y;
        Profile rel;
        // Relative to the front edge, and without that point, since from_profile adds the origin
        // itself.
        for (size_t i = 1; i < pr.size(); ++i) rel.push_back(pr[i] - pr.front());
        const float saved = pitch_;
        pitch_ = -alpha;  // the landing's first section already slopes
        std::vector<Frame> land = from_profile(rel, w);
        pitch_ = saved;
        if (land.size() > 1) land.front().f = land[1].f, land.front().u = land[1].u;
        // Closes the slab at the lip before the landing is added, and the next flush ends the
        // landing's own slab.
        flush_strip();
        add_road(land, false, false);
        flush_strip();
        // The landing frames after touchdown join the driving line.
        std::vector<Frame> after;
        // The part of the landing before the touchdown stays out of the line, since the flight
        // points already cover that distance.
        for (const Frame& fr : land)
            if (glm::dot(fr.p - start, fh) >= xd) after.push_back(fr);
        // Fail zone under the gap, below the lower of lip and landing edge.
        const float low = std::min(0.0f, pr.front().y) - 4.0f;
        TrackBox box;
        box.size = {w + 30.0f, 3.0f, len + 4.0f};
        box.pose.position = start + fh * (len * 0.5f) + kUp * (low - 1.5f);
        box.pose.rotation = glm::quat_cast(glm::mat3(right_h(), kUp, fh));
        box.piece = piece_;
        out_.fail_zones.push_back(box);
        return after;
    }

    // Appends a point and measures its distance along straight steps from the point before. Height
    // and sideways movement count, so a loop adds its full length.
    void add_line_point(const Frame& fr, float speed, bool airborne, bool loop) {
        TrackLinePoint p;
        p.position = fr.p;
        p.forward = fr.f;
        p.up = fr.u;
        p.speed = speed;
        p.width = fr.w;
        p.piece = piece_;
        p.airborne = airborne;
        p.loop = loop;
        if (!out_.line.empty()) {
            const float step = glm::length(fr.p - out_.line.back().position);
            // Where two pieces meet, the same place arrives twice. The first point stays, with its
            // own piece number, and takes the lower speed: a straight at 26 followed by a bridge
            // at 20 gives 20 at the joint.
            if (step < 0.05f) {
                out_.line.back().speed = std::min(out_.line.back().speed, speed);
                return;
            }
            p.distance = out_.line.back().distance + step;
        }
        out_.line.push_back(p);
    }

    // Road strips: sections joined in one slab until the width or the kind changes, or a gap breaks it.
    void add_road(const std::vector<Frame>& frames, bool loop, bool rails) {
        if (frames.empty()) return;
        // A level with barriers has them along every road but its loops; a bridge keeps its own rails.
        const float rail = rails ? 0.7f : (barrier_ > 0.0f && !loop ? barrier_ : 0.0f);
        rails = rail > 0.0f;
        // Joins when kind, rails and width agree and the ends meet within 5 cm. A bridge narrower
        // than the road therefore starts a slab of its own with closed ends.
        const bool joins = !strip_.empty() && strip_loop_ == loop && strip_rails_ == rails && std::abs(strip_rail_ - rail) < 1e-3f &&
                           std::abs(strip_.back().w - frames.front().w) < 1e-3f && glm::length(strip_.back().p - frames.front().p) < 0.05f;
        if (!joins) flush_strip();
        strip_loop_ = loop;
        strip_rails_ = rails;
        strip_rail_ = rail;
        // A joined piece skips its first section, which the strip already ends with.
        for (size_t i = joins ? 1 : 0; i < frames.size(); ++i) {
            strip_.push_back(frames[i]);
            strip_colour_.push_back(side_colour(type_));
        }
    }

    static void quad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n,
                     std::uint32_t colour) {
        // Each quad gets four vertices of its own, so that normals and colours stay sharp at the
        // edges.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec3* p : {&a, &b, &c, &d}) {
            Vertex v;
            v.position = *p;
            v.normal = n;
            v.color = colour;
            m.vertices.push_back(v);
        }
        // Swaps two corners when the winding faces away from n, so callers can list the corners in
        // either direction.
        const bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0.0f;
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + (flip ? (i == 1 ? 2u : i == 2 ? 1u : i) : i));
    }

    static void box_into(Mesh& m, const glm::vec3& centre, const glm::vec3& size, const glm::quat& rot, std::uint32_t colour) {
        glm::mat4 t = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rot);
        m.append(mesh_builder::box(size), t, colour);
    }

    // Turns the open strip into collider and visible mesh and empties it. It runs when the road
    // breaks or changes, and once more after the last piece.
    void flush_strip() {
        // A single section has nothing to be joined to, so it is dropped.
        if (strip_.size() < 2) {
            strip_.clear();
            strip_colour_.clear();
            return;
        }
        Mesh& mesh = strip_loop_ ? out_.loop_road : out_.road;
        TrackCollider& col = strip_loop_ ? out_.loop_collider : out_.road_collider;
        const size_t n = strip_.size();
        // Collider: four corners per section, closed at both ends.
        const int base = static_cast<int>(col.vertices.size());
        for (const Frame& fr : strip_) {
            // Corner order is left top, right top, right bottom, left bottom. The index arithmetic
            // below relies on it.
            const glm::vec3 r = fr.r() * (fr.w * 0.5f), down = -fr.u * kThickness;
            col.vertices.insert(col.vertices.end(), {fr.p - r, fr.p + r, fr.p + r + down, fr.p - r + down});
        }
        auto tri = [&col](int a, int b, int c) { col.indices.insert(col.indices.end(), {a, b, c}); };
        for (size_t i = 0; i + 1 < n; ++i) {
            const int a = base + static_cast<int>(i) * 4, b = a + 4;
            // Four sides of two triangles for each part of the slab, with k2 wrapping the fourth
            // side round to the first corner.
            for (int k = 0; k < 4; ++k) {
                const int k2 = (k + 1) % 4;
                tri(a + k, b + k, b + k2);
                tri(a + k, b + k2, a + k2);
            }
        }
        const int last = base + static_cast<int>(n - 1) * 4;
        tri(base, base + 1, base + 2), tri(base, base + 2, base + 3);
        // Wound the other way round from the front cap, because this end faces in the opposite
        // direction.
        tri(last, last + 2, last + 1), tri(last, last + 3, last + 2);
        if (strip_rails_)
            for (float side : {-1.0f, 1.0f}) {
                // Rails collide as thin upright walls with two vertices per section, while the
                // visible ones are boxes in the dressing mesh.
                const int rb = static_cast<int>(col.vertices.size());
                for (const Frame& fr : strip_) {
                    const glm::vec3 e = fr.p + fr.r() * (fr.w * 0.5f * side);
                    col.vertices.insert(col.vertices.end(), {e, e + fr.u * strip_rail_});
                }
                for (size_t i = 0; i + 1 < n; ++i) {
                    const int a = rb + static_cast<int>(i) * 2;
                    tri(a, a + 2, a + 3), tri(a, a + 3, a + 1);
                }
            }

        // Render: kerbs, lane, centre line on top; sides and underside.
        const float kerb = std::min(0.7f, strip_.front().w * 0.15f);
        for (size_t i = 0; i + 1 < n; ++i) {
            const Frame& A = strip_[i];
            const Frame& B = strip_[i + 1];
            const glm::vec3 ra = A.r(), rb = B.r();
            // A tapering road changes its width from section to section: each end of a section has its own.
            const float hw = A.w * 0.5f, hwb = B.w * 0.5f;
            // The kerb colours change every two sections. seg_counter_ counts on from strip to
            // strip, so the pattern does not start over with each one.
            const bool alt = ((seg_counter_ + i) / 2) % 2 == 0;
            // Cuts across the road for kerb, lane, centre line, lane and kerb: at 8 m wide they
            // lie at -4, -3.3, -0.12, 0.12, 3.3 and 4.
            const float cuts[] = {-hw, -hw + kerb, -0.12f, 0.12f, hw - kerb, hw};
            const float cutsb[] = {-hwb, -hwb + kerb, -0.12f, 0.12f, hwb - kerb, hwb};
            const bool narrow = A.w < 4.0f;
            for (int band = 0; band < 5; ++band) {
                std::uint32_t colour = kAsphalt;
                if (band == 0 || band == 4)
                    colour = strip_loop_ ? (alt ? kLoopKerbA : kLoopKerbB) : (alt ? kKerbRed : kKerbWhite);
                // The centre line is drawn on alternate pairs of sections, which makes it dashed;
                // roads under 4 m wide and loops go without.
                if (band == 2) colour = (!strip_loop_ && !narrow && alt) ? kLine : (strip_loop_ ? kLoopRoad : kAsphalt);
                if (strip_loop_ && band != 0 && band != 4 && band != 2) colour = kLoopRoad;
                quad(mesh, A.p + ra * cuts[band], B.p + rb * cutsb[band], B.p + rb * cutsb[band + 1], A.p + ra * cuts[band + 1], A.u, colour);
            }
            const glm::vec3 da = -A.u * kThickness, db = -B.u * kThickness;
            const std::uint32_t side = strip_colour_[i];
            quad(mesh, A.p - ra * hw, A.p - ra * hw + da, B.p - rb * hwb + db, B.p - rb * hwb, -ra, side);
            quad(mesh, A.p + ra * hw, B.p + rb * hwb, B.p + rb * hwb + db, A.p + ra * hw + da, ra, side);
            quad(mesh, A.p - ra * hw + da, A.p + ra * hw + da, B.p + rb * hwb + db, B.p - rb * hwb + db, -A.u, kUnder);
            if (strip_rails_)
                for (float s : {-1.0f, 1.0f}) {
                    const glm::vec3 ea = A.p + ra * (hw * s), eb = B.p + rb * (hwb * s);
                    // The extra 2 cm of length lets neighbouring rail boxes overlap, so no slit
                    // shows between them.
                    box_into(out_.dressing, (ea + eb) * 0.5f + A.u * (strip_rail_ * 0.5f), {0.15f, strip_rail_, glm::length(eb - ea) + 0.02f},
                             basis(glm::normalize(eb - ea), A.u), kRail);
                }
            // Pillars down to the water, every few sections, under roads that are not loops.
            if (!strip_loop_ && (seg_counter_ + i) % 10 == 5 && A.u.y > 0.8f) {
                // Noted here and built in finish_level, because the sea level they reach down to
                // depends on the whole level.
                pillars_.push_back({A.p, A.p.y - kThickness});
            }
        }
        for (const Frame* e : {&strip_.front(), &strip_.back()}) {
            const glm::vec3 r = e->r() * (e->w * 0.5f), d = -e->u * kThickness;
            const bool front = e == &strip_.front();
            quad(mesh, e->p - r, e->p + r, e->p + r + d, e->p - r + d, front ? -e->f : e->f, strip_colour_.front());
        }
        seg_counter_ += n;
        strip_.clear();
        strip_colour_.clear();
    }

    void items(Fields& f, const std::string& type, size_t line_start) {
        const float offset = f.number("offset", -TrackPieceItems::kMaxOffset, TrackPieceItems::kMaxOffset, 0.0f);
        const int coins = f.whole("coins", 0, TrackPieceItems::kMaxCoins, 0);
        const bool star = f.flag("star", false), nitro = f.flag("nitro", false), boost = f.flag("boost", false),
                   checkpoint = f.flag("checkpoint", false);
        if (type == "finish") out_.instruction = f.text("instruction", "Reach the finish!");
        else if (f.has("instruction")) f.fail("instruction", "only a finish has an instruction");
        const size_t end = out_.line.size();
        if (end <= line_start && (coins || star || nitro || boost || checkpoint)) f.fail("type", "this piece has no room for items");
        if ((boost || checkpoint || nitro || star) && type == "gap") f.fail(boost ? "boost" : checkpoint ? "checkpoint" : nitro ? "nitro" : "star", "only coins can hang over a gap");
        const float d0 = out_.line[line_start].distance, d1 = out_.line[end - 1].distance;
        auto at = [&](float frac, float lift) {
            // The fraction counts along the piece's line points. For a gap these are the flight
            // and the landing after touchdown.
            const float want = d0 + (d1 - d0) * frac;
            size_t k = line_start;
            while (k + 1 < end && out_.line[k + 1].distance < want) ++k;
            const TrackLinePoint& p = out_.line[k];
            const glm::vec3 r = glm::normalize(glm::cross(p.up, p.forward));
            TrackPose pose;
            pose.position = p.position + p.up * lift + r * offset;
            pose.rotation = glm::quat_cast(glm::mat3(r, p.up, p.forward));
            return pose;
        };
        const float lift = type == "gap" ? 0.9f : 1.0f;
        // Coins sit in the middle of equal shares of the piece: four lie at 0.125, 0.375, 0.625
        // and 0.875 of its length.
        for (int k = 0; k < coins; ++k) out_.items.push_back({TrackItemKind::Coin, at((static_cast<float>(k) + 0.5f) / static_cast<float>(coins), lift), piece_});
        // Star, nitro, boost and checkpoint have different places along the piece, so one piece
        // can hold all four without stacking them.
        if (star) out_.items.push_back({TrackItemKind::Star, at(0.5f, 1.1f), piece_});
        if (nitro) out_.items.push_back({TrackItemKind::Nitro, at(0.3f, 1.0f), piece_});
        if (boost) out_.items.push_back({TrackItemKind::Boost, at(0.6f, 0.02f), piece_});
        if (checkpoint) out_.items.push_back({TrackItemKind::Checkpoint, at(0.0f, 0.0f), piece_});
    }

    void finish(const std::vector<Frame>& frames) {
        // The line stands a quarter of the way along the pad and the car's final place three
        // quarters along. On a 20 m pad that is about 4.3 m and 15.7 m.
        const Frame& a = frames[frames.size() / 4];
        const glm::quat rot = glm::quat_cast(glm::mat3(a.r(), a.u, a.f));
        out_.finish.position = a.p;
        out_.finish.rotation = rot;
        out_.finish_trigger.pose = {a.p + a.u * 2.5f, rot};
        out_.finish_trigger.size = {a.w + 2.0f, 5.0f, 2.0f};
        const Frame& c = frames[frames.size() * 3 / 4];
        out_.finish_car_pos = {c.p + c.u * 0.8f, glm::quat_cast(glm::mat3(c.r(), c.u, c.f))};
        // Gate: two posts and a checkered banner; a checkered line on the road.
        const float hw = a.w * 0.5f + 0.4f;
        for (float s : {-1.0f, 1.0f}) box_into(out_.dressing, a.p + a.r() * (hw * s) + a.u * 3.0f, {0.6f, 6.0f, 0.6f}, rot, kGatePost);
        for (int i = 0; i < 16; ++i)
            for (int row = 0; row < 2; ++row) {
                // Spreads sixteen tiles between the posts, and the row number shifts the colour by
                // one to make the checks.
                const float x = -hw + (static_cast<float>(i) + 0.5f) * (2.0f * hw / 16.0f);
                box_into(out_.dressing, a.p + a.r() * x + a.u * (5.4f + 0.6f * static_cast<float>(row)), {2.0f * hw / 16.0f, 0.6f, 0.3f}, rot,
                         ((i + row) % 2) ? kGateA : kGateB);
            }
        for (int i = 0; i < 12; ++i)
            for (int row = 0; row < 2; ++row) {
                const float x = -a.w * 0.5f + (static_cast<float>(i) + 0.5f) * (a.w / 12.0f);
                // The two rows lie 0.35 m before and behind the line, so their 0.7 m tiles meet on
                // it.
                box_into(out_.dressing, a.p + a.r() * x + a.f * (0.35f * (static_cast<float>(row) - 0.5f) * 2.0f) + a.u * 0.01f,
                         {a.w / 12.0f, 0.02f, 0.7f}, rot, ((i + row) % 2) ? kGateA : kGateB);
            }
    }

    // A lap race drives round and round: the end of the finish pad must meet the start of piece 0, in
    // place and in heading, or the car would drop off a step or turn a kink at every lap.
    void check_closed(Fields& top, glm::vec3 start_pos, float start_yaw) {
        constexpr float kMaxGap = 0.5f;      // metres
        constexpr float kMaxTurn = 2.0f;     // degrees
        const float gap = glm::length(pos_ - start_pos);
        float turn = std::abs(glm::degrees(yaw_ - start_yaw));
        // Full turns do not count: a difference of 360 becomes 0, and 359 becomes 1 on the next
        // line.
        turn = std::fmod(turn, 360.0f);
        if (turn > 180.0f) turn = 360.0f - turn;
        if (gap <= kMaxGap && turn <= kMaxTurn) return;
        const glm::vec3 d = pos_ - start_pos;
        top.fail("laps", "a lap race's track must close, but the road ends " + FieldReader::shown(std::round(gap * 10.0f) / 10.0f) + " m from its start (" +
                             FieldReader::shown(std::round(glm::length(glm::vec2(d.x, d.z)) * 10.0f) / 10.0f) + " m across, " +
                             FieldReader::shown(std::round(d.y * 10.0f) / 10.0f) + " m up) heading " + FieldReader::shown(std::round(turn)) +
                             " degrees away from it (at most " + FieldReader::shown(kMaxGap) + " m and " + FieldReader::shown(kMaxTurn) + " degrees)");
    }

    // Finds the line point at metres into the piece and puts the car 1 m above it, turned along
    // the road. Pieces without points, places past the end and points in the air or on a loop are
    // refused.
    void place_spawn(int piece, float at, Fields& sp) {
        auto it = piece_frames_.find(piece);
        if (it == piece_frames_.end() || it->second.first >= it->second.second) sp.fail("piece", "that piece has no road to start on");
        const auto [b, e] = it->second;
        const float want = out_.line[b].distance + at;
        if (want > out_.line[e - 1].distance) sp.fail("at", "lies beyond the end of piece " + std::to_string(piece));
        size_t k = b;
        while (k + 1 < e && out_.line[k + 1].distance < want) ++k;
        const TrackLinePoint& p = out_.line[k];
        if (p.airborne || p.loop) sp.fail("piece", "the car cannot start in the air or on a loop");
        const glm::vec3 r = glm::normalize(glm::cross(p.up, p.forward));
        out_.spawn.position = p.position + p.up * 1.0f;
        out_.spawn.rotation = glm::quat_cast(glm::mat3(r, p.up, p.forward));
        // finish_level cuts the line here, after the last use of indices into the full line.
        spawn_index_ = k;
    }

    // Works out what depends on the whole level. The bounds come first, then the sea level under
    // them, then the pillars and the sea zone that use it. The line is cut before it is repeated
    // for laps, so that the laps start at the spawn.
    void finish_level() {
        Bounds b;
        for (const auto& v : out_.road_collider.vertices) b.add(v);
        for (const auto& v : out_.loop_collider.vertices) b.add(v);
        out_.bounds = b;
        out_.sea_level = b.min.y - 14.0f;
        for (const Pillar& p : pillars_) {
            const float bottom = out_.sea_level;
            // A road close to the bottom gets no stub of a pillar.
            if (p.top - bottom < 1.0f) continue;
            box_into(out_.dressing, {p.at.x, (p.top + bottom) * 0.5f, p.at.z}, {1.4f, p.top - bottom, 1.4f}, glm::quat(1, 0, 0, 0), kPillar);
        }
        // The whole level sits over water: a fail zone just under its surface catches every fall.
        TrackBox sea;
        const glm::vec3 c = b.center();
        // Reaches 100 m past the road on each side, so cars that fly off are caught too.
        sea.size = {b.max.x - b.min.x + 200.0f, 6.0f, b.max.z - b.min.z + 200.0f};
        sea.pose.position = {c.x, out_.sea_level - 1.0f, c.z};
        out_.fail_zones.front() = sea;
        // The line starts where the car starts.
        if (spawn_index_ > 0) {
            out_.line.erase(out_.line.begin(), out_.line.begin() + static_cast<long>(spawn_index_));
            const float d0 = out_.line.front().distance;
            for (auto& p : out_.line) p.distance -= d0;
            // Distances stored outside the line need the same shift. With the spawn 12 m in, a
            // hammer at 50 m moves to 38 m.
            for (auto& h : out_.hammers)
                for (float& at : h.at) at -= d0;
            for (auto& sh : out_.shuttles) sh.at_in -= d0, sh.at_out -= d0;
        }
        // A lap race's driving line runs round the closed track lap after lap, each lap from the start.
        out_.lap_points = out_.laps > 0 ? out_.line.size() : 0;
        if (out_.laps > 1 && !out_.line.empty()) {
            const std::vector<TrackLinePoint> lap(out_.line.begin(), out_.line.end());
            // Adds the step from the last point back to the first. With the last point at 990 m
            // and a closing step of 10 m, the second lap starts at 1000 m.
            const float lap_length = lap.back().distance + glm::length(lap.front().position - lap.back().position);
            for (int k = 1; k < out_.laps; ++k)
                for (TrackLinePoint p : lap) {
                    p.distance += lap_length * static_cast<float>(k);
                    out_.line.push_back(p);
                }
        }
        // Comes after the last geometry has been added, as the pillars above still go into the
        // dressing.
        out_.road.changed();
        out_.loop_road.changed();
        out_.dressing.changed();
    }

    struct Pillar {
        glm::vec3 at;
        float top;
    };

    TrackBuild& out_;
    glm::vec3 pos_{0.0f};
    float yaw_ = 0.0f;
    // Slope in radians at which the next piece starts: the lip's angle after a kicker, otherwise
    // 0.
    float pitch_ = 0.0f;
    float width_ = 8.0f;
    int piece_ = 0;
    std::string type_;
    const TrackPieceType* type_info_ = nullptr;
    bool pending_kicker_ = false;
    bool have_finish_ = false;
    std::vector<std::string> piece_types_;
    // Sections of the slab being collected, with one side colour each in strip_colour_; both are
    // emptied together.
    std::vector<Frame> strip_;
    std::vector<std::uint32_t> strip_colour_;
    bool strip_loop_ = false, strip_rails_ = false;
    float strip_rail_ = 0.0f;  // the rails' height, metres
    float barrier_ = 0.0f;     // the level's barriers along the roads, metres high (0: none)
    size_t seg_counter_ = 0;
    std::vector<Frame> flight_;
    glm::vec3 lip_{0.0f};  // where the current gap's flight starts
    float lip_pitch_ = 0.0f;
    float gap_reach_ = 0.0f;  // from the lip to the touchdown
    std::map<int, std::pair<size_t, size_t>> piece_frames_;
    std::vector<Pillar> pillars_;
    size_t spawn_index_ = 0;
};

}  // namespace

// The build is cleared before the work and again after a failure, so a caller that gets false
// holds an empty level and the reason in error.
bool build_track_text(const std::string& text, const std::string& file_label, TrackBuild& out, std::string& error) {
    out = TrackBuild{};
    out.file = file_label;
    if (read_strictly(error, [&] { Builder(out).run(parse_json_text(text, file_label)); })) return true;
    out = TrackBuild{};
    return false;
}

// Fetches the text and leaves the building to build_track_text, so both ways in apply the same
// checks.
bool build_track_file(const std::string& path, TrackBuild& out, std::string& error) {
    // Every mode has a level_03.json: the message names the mode's folder too.
    return read_file_with(path, true, error,
                          [&](const std::string& text, const std::string& label) { return build_track_text(text, label, out, error); });
}

}  // namespace sy
