/*
 * Turns a free-roam map's JSON text into a FreeMapBuild: meshes, colliders, pickups, a spawn pose
 * and a fail zone. The file entry point hands its text to build_free_map_text, which empties the
 * output and runs a Builder over the parsed document. Builder reads size and height first, since
 * the ground, the bounds checks and the placing of elements rest on them, then works through the
 * element list. Ramps come from a height profile and loops from a swept band, each in a local
 * frame with +z ahead, and both are made of quad() calls.
 */
#include "driving/free_roam/free_map.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "core/strict_fields.hpp"


namespace sy {

namespace {

using nlohmann::json;
constexpr float kPi = 3.14159265358979f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Takes 0xRRGGBB and returns 0xAABBGGRR with full alpha, swapping red and blue: 0xd8302f becomes
// 0xff2f30d8.
std::uint32_t rgb(std::uint32_t c) { return 0xff000000u | ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }

const std::uint32_t kTileA = rgb(0x596270), kTileB = rgb(0x646e7c), kKerbRed = rgb(0xd8302f), kKerbWhite = rgb(0xf2f2f2),
                    kCliffTop = rgb(0x8a6a48), kCliffBottom = rgb(0x6b4f36), kRampA = rgb(0xf59f00), kRampB = rgb(0x343a40),
                    kTableA = rgb(0x1c7ed6), kTableB = rgb(0xe7f5ff), kPipeA = rgb(0x37b24d), kPipeB = rgb(0xd3f9d8),
                    kSide = rgb(0x495057), kLoopA = rgb(0xe03131), kLoopB = rgb(0xf8f9fa), kRailColour = rgb(0xffd43b);
// Thickness and height of a loop's side rails. The thickness is added outside the band's width and
// takes nothing from the lane.
constexpr float kRail = 0.3f, kRailHeight = 0.9f;
// The longest element list build() accepts.
constexpr size_t kMaxElements = 400;  // the loops' side rails: thickness and height

// An [x, z] place on the ground, within `half` of the centre both ways.
glm::vec2 place(FieldReader& f, const std::string& key, float half) {
    const json& v = f.raw(key);
    // The reads below rely on fail() not coming back.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        f.fail(key, "expected [x, z], got " + FieldReader::shown(v));
    // The second component, p.y, holds the z coordinate.
    const glm::vec2 p(v[0].get<float>(), v[1].get<float>());
    // Written as a negated "within" test, so a NaN, which compares false with everything, is
    // refused as well.
    if (!(std::abs(p.x) <= half && std::abs(p.y) <= half))
        f.fail(key, "lies off the ground (" + FieldReader::shown(half) + " m from the centre at most), got " + FieldReader::shown(v));
    return p;
}

// A quad a b c d (in order round its edge) facing `n`, one colour; degenerate halves are left out, so a
// ramp's side that starts at zero height stays a clean triangle for the collider.
void quad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n, std::uint32_t colour) {
    // Vertices are not shared between triangles, so each face keeps its own flat normal and
    // colour.
    auto vert = [&](const glm::vec3& p) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.color = colour;
        v.uv = {p.x, p.z};
        m.vertices.push_back(v);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    auto tri = [&](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
        // The cross product's length is twice the triangle's area, so a triangle with two equal
        // corners is dropped before it adds vertices. Its direction against n decides the winding,
        // which lets callers list the corners either way round as long as n is right.
        const glm::vec3 f = glm::cross(q - p, r - p);
        if (glm::length(f) < 1e-6f) return;
        const std::uint32_t i = vert(p), j = vert(q), k = vert(r);
        if (glm::dot(f, n) < 0.0f) m.indices.insert(m.indices.end(), {i, k, j});
        else m.indices.insert(m.indices.end(), {i, j, k});
    };
    tri(a, b, c);
    tri(a, c, d);
}

// A solid under a height profile (z forward, h up, z rising), `width` wide and centred on x = 0, standing on
// y = 0. Its top is striped across every `stripe` metres of surface.
Mesh profile_block(const std::vector<glm::vec2>& s, float width, std::uint32_t top_a, std::uint32_t top_b, float stripe) {
    // Needs at least one point, and z rising from each point to the next: the normal below comes
    // from that difference and points upwards only while z grows. There is no face underneath.
    Mesh m;
    const float hw = width * 0.5f;
    float along = 0.0f;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const float z0 = s[i].x, h0 = s[i].y, z1 = s[i + 1].x, h1 = s[i + 1].y;
        // The strip's direction (dz, dh) turned a quarter: a climb of 1 over 1 gives (0, 0.71,
        // -0.71), up and back towards a car coming along +z.
        const glm::vec3 n = glm::normalize(glm::vec3(0.0f, z1 - z0, -(h1 - h0)));
        const float len = std::hypot(z1 - z0, h1 - h0);
        // Each strip has one colour, chosen at its middle. With stripes of 1.5, a strip from 1.4
        // to 1.8 has its middle at 1.6, which gives 1 and so top_b. A long flat strip is not
        // divided.
        const std::uint32_t c = static_cast<int>((along + len * 0.5f) / stripe) % 2 == 0 ? top_a : top_b;
        along += len;
        quad(m, {-hw, h0, z0}, {hw, h0, z0}, {hw, h1, z1}, {-hw, h1, z1}, n, c);
        // Where the profile starts at height 0 the first two corners coincide, and quad() keeps
        // just the other triangle.
        quad(m, {-hw, 0, z0}, {-hw, h0, z0}, {-hw, h1, z1}, {-hw, 0, z1}, {-1, 0, 0}, kSide);
        quad(m, {hw, 0, z0}, {hw, h0, z0}, {hw, h1, z1}, {hw, 0, z1}, {1, 0, 0}, kSide);
    }
    const glm::vec2 first = s.front(), last = s.back();
    // End walls are added only where the profile ends above 1 cm: a kicker gets one at its lip and
    // none at its foot.
    if (first.y > 0.01f) quad(m, {-hw, 0, first.x}, {hw, 0, first.x}, {hw, first.y, first.x}, {-hw, first.y, first.x}, {0, 0, -1}, kSide);
    if (last.y > 0.01f) quad(m, {-hw, 0, last.x}, {hw, 0, last.x}, {hw, last.y, last.x}, {-hw, last.y, last.x}, {0, 0, 1}, kSide);
    m.changed();
    return m;
}

// A vertical loop standing on y = 0, entered at the origin heading +z and left `shift` to the right (+x),
// heading +z again. Its centre line is a helix of constant pitch round a horizontal axis: a car that rolls
// in straight follows it round and out without steering, as a wheel follows the straightest line on a
// cylinder. The whole band is turned so that the helix meets the ground heading +z. A slab `width` wide
// and a metre thick, its driving face towards the axis, striped every three metres.
Mesh loop_band(float radius, float width, float shift) {
    Mesh m;
    // About one section per metre round, but no fewer than 48: radius 6 is 37.7 m round and gets
    // 48, radius 16 is 100.5 m and gets 101.
    const int n = std::max(48, static_cast<int>(std::ceil(2.0f * kPi * radius / 1.0f)));
    const float hw = width * 0.5f, thick = 1.0f;
    const float lead = shift / (2.0f * kPi * radius);  // sideways metres per metre round
    // Undoes the sideways lead at the entry. With shift 10 and radius 6 the lead is 0.265, a turn
    // of about 14.9 degrees. The turn swings the far end too, so the exit lies about 9.67 m right
    // and 2.56 m ahead of the entry.
    const glm::mat3 turn = glm::mat3(glm::rotate(glm::mat4(1.0f), -std::atan(lead), kUp));
    struct Section {
        glm::vec3 p, r, u;
    };
    std::vector<Section> sec;
    // n + 1 sections, because the last one, a full turn on, lies beside the first and must not be
    // joined to it.
    for (int i = 0; i <= n; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 p(shift * phi / (2.0f * kPi), radius * (1.0f - std::cos(phi)), radius * std::sin(phi));
        // The derivative of p along the circle, so the band's sections stand square to the
        // direction of travel.
        const glm::vec3 f = glm::normalize(glm::vec3(lead, std::sin(phi), std::cos(phi)));
        const glm::vec3 u(0.0f, std::cos(phi), -std::sin(phi));  // towards the axis, square to f already
        sec.push_back({turn * p, turn * glm::normalize(glm::cross(u, f)), turn * u});
    }
    for (int i = 0; i < n; ++i) {
        const Section &a = sec[static_cast<size_t>(i)], &b = sec[static_cast<size_t>(i + 1)];
        // The stripe is chosen by where the segment starts, so colours change at section borders
        // and not at exactly 3 m.
        const float along = static_cast<float>(i) * 2.0f * kPi * radius / static_cast<float>(n);
        const std::uint32_t c = static_cast<int>(along / 3.0f) % 2 ? kLoopA : kLoopB;
        auto at = [](const Section& s, float x, float y) { return s.p + s.r * x + s.u * y; };
        // The mean of the two sections' directions serves as one normal for the whole segment;
        // quad() also uses it to set the winding.
        quad(m, at(a, -hw, 0), at(a, hw, 0), at(b, hw, 0), at(b, -hw, 0), (a.u + b.u) * 0.5f, c);  // driving face
        quad(m, at(a, -hw, -thick), at(a, hw, -thick), at(b, hw, -thick), at(b, -hw, -thick), -(a.u + b.u) * 0.5f, c);
        quad(m, at(a, hw, 0), at(a, hw, -thick), at(b, hw, -thick), at(b, hw, 0), (a.r + b.r) * 0.5f, kSide);
        quad(m, at(a, -hw, 0), at(a, -hw, -thick), at(b, -hw, -thick), at(b, -hw, 0), -(a.r + b.r) * 0.5f, kSide);
        // Rails along both edges keep a car that slips sideways in the band, as a toy track's walls do.
        for (float side : {-1.0f, 1.0f}) {
            // x0 is the rail's inner face at the lane's edge and x1 its outer one. Multiplying by
            // side makes `in` point to the middle of the lane from both edges.
            const float x0 = side * hw, x1 = side * (hw + kRail);
            const glm::vec3 in = -(a.r + b.r) * 0.5f * side;
            quad(m, at(a, x0, 0), at(a, x0, kRailHeight), at(b, x0, kRailHeight), at(b, x0, 0), in, kRailColour);
            quad(m, at(a, x1, 0), at(a, x1, kRailHeight), at(b, x1, kRailHeight), at(b, x1, 0), -in, kRailColour);
            quad(m, at(a, x0, kRailHeight), at(a, x1, kRailHeight), at(b, x1, kRailHeight), at(b, x0, kRailHeight), (a.u + b.u) * 0.5f, kRailColour);
        }
    }
    m.changed();
    return m;
}

void add_collider(TrackCollider& col, const Mesh& m) {
    // Taken before the new vertices go in: if the collider already holds 100, the mesh's index 3
    // becomes 103.
    const int base = static_cast<int>(col.vertices.size());
    for (const Vertex& v : m.vertices) col.vertices.push_back(v.position);
    for (std::uint32_t i : m.indices) col.indices.push_back(base + static_cast<int>(i));
}

// Fills the FreeMapBuild it is given by reference, appending to its meshes, colliders and lists,
// so it expects an empty one and is meant for a single build() call. half_ must be set from the
// map's size before the helpers run, as they all measure the ground by it.
class Builder {
public:
    explicit Builder(FreeMapBuild& out) : out_(out) {}

    void build(const json& doc, const std::string& label) {
        FieldReader f(doc, label);
        out_.name = f.text("name", "Free Ride");
        out_.instruction = f.text("instruction", "Free ride: jump, loop and explore!");
        out_.size = f.number("size", 100.0f, 1000.0f, 300.0f);
        out_.height = f.number("height", 1.0f, 50.0f, 6.0f);
        // Half the side of the square ground, which is centred on the origin: x and z run from
        // -half_ to half_.
        half_ = out_.size * 0.5f;
        if (!f.has("spawn")) f.fail("spawn", "missing");
        {
            FieldReader s(f.raw("spawn"), label + ": spawn");
            // Keeps the start at least 5 m from the edge: on a 300 m map, within 145 m of the
            // centre each way.
            const glm::vec2 at = place(s, "at", half_ - 5.0f);
            const float heading = s.number("heading", -360.0f, 360.0f, 0.0f);
            s.check_unknown();
            // Set one metre above the ground's surface, so the car comes down onto it instead of
            // starting inside it.
            out_.spawn.position = {at.x, out_.height + 1.0f, at.y};
            out_.spawn.rotation = glm::angleAxis(glm::radians(heading), kUp);
        }
        ground();
        if (f.has("elements")) {
            const json& list = f.raw("elements");
            if (!list.is_array()) f.fail("elements", "expected a list");
            // Checked before anything is built: the shipped park has 29 elements.
            if (list.size() > kMaxElements)
                f.fail("elements", "holds " + std::to_string(list.size()) + " elements; a map holds at most " + std::to_string(kMaxElements));
            // Elements are numbered from 0 in error messages, as in the JSON list.
            for (size_t i = 0; i < list.size(); ++i) element(list[i], label + ": element " + std::to_string(i));
        }
        f.check_unknown();
        // Below the ground's top, anywhere around: a car that leaves the ground is caught on its way down.
        const float top = out_.height - 2.5f, bottom = -60.0f;
        // With height 6 the zone reaches from 3.5 down to -60: centre -28.25, 63.5 tall. Its 2400
        // m sides go 700 m beyond the edge of even the largest map, 1000 m.
        out_.fail_zone.pose.position = {0.0f, (top + bottom) * 0.5f, 0.0f};
        out_.fail_zone.size = {2400.0f, top - bottom, 2400.0f};
        out_.ground.changed();
        out_.stunts.changed();
        out_.loops.changed();
    }

private:
    void ground() {
        Mesh& m = out_.ground;
        const float s = half_, h = out_.height, kerb = 2.0f, inner = s - kerb;
        // Tiles: a ten-metre checker of two asphalt greys, so speed and distance read at a glance.
        const int n = std::max(1, static_cast<int>(std::round(2.0f * inner / 10.0f)));
        // The count is rounded and the cell stretched to fit, so no part tile is left over: a 300
        // m map has 296 m inside the kerbs, which makes 30 tiles of about 9.87 m.
        const float cell = 2.0f * inner / static_cast<float>(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const float x0 = -inner + cell * static_cast<float>(i), z0 = -inner + cell * static_cast<float>(j);
                quad(m, {x0, h, z0}, {x0 + cell, h, z0}, {x0 + cell, h, z0 + cell}, {x0, h, z0 + cell}, kUp, (i + j) % 2 ? kTileA : kTileB);
            }
        // Red and white kerbs along the edge: the drop beyond them resets the car.
        const int k = std::max(2, static_cast<int>(std::round(2.0f * s / 4.0f)));
        const float seg = 2.0f * s / static_cast<float>(k);
        for (int i = 0; i < k; ++i) {
            const float a = -s + seg * static_cast<float>(i);
            const std::uint32_t c = i % 2 ? kKerbRed : kKerbWhite;
            // These two kerbs run the full width, corners included.
            quad(m, {a, h, inner}, {a + seg, h, inner}, {a + seg, h, s}, {a, h, s}, kUp, c);
            quad(m, {a, h, -s}, {a + seg, h, -s}, {a + seg, h, -inner}, {a, h, -inner}, kUp, c);
        }
        const int kz = std::max(2, static_cast<int>(std::round(2.0f * inner / 4.0f)));
        // The other two kerbs cover only the stretch between the first pair, so the corners are
        // not drawn twice in one plane.
        const float segz = 2.0f * inner / static_cast<float>(kz);
        for (int i = 0; i < kz; ++i) {
            const float a = -inner + segz * static_cast<float>(i);
            const std::uint32_t c = i % 2 ? kKerbWhite : kKerbRed;
            quad(m, {inner, h, a}, {s, h, a}, {s, h, a + segz}, {inner, h, a + segz}, kUp, c);
            quad(m, {-s, h, a}, {-inner, h, a}, {-inner, h, a + segz}, {-s, h, a + segz}, kUp, c);
        }
        // Cliffs down to below the surroundings' ground, in two bands of earth.
        const float bottom = -1.0f, mid = h * 0.45f;
        const glm::vec3 corners[4] = {{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 a = corners[i], b = corners[(i + 1) % 4];
            const glm::vec3 out = glm::normalize(glm::cross(b - a, kUp));
            auto at = [](glm::vec3 p, float y) { return glm::vec3(p.x, y, p.z); };
            quad(m, at(a, bottom), at(b, bottom), at(b, mid), at(a, mid), out, kCliffBottom);
            quad(m, at(a, mid), at(b, mid), at(b, h), at(a, h), out, kCliffTop);
        }
    }

    glm::mat4 frame(const glm::vec2& at, float heading) const {
        // Rotates first and then moves, so local y = 0 is the ground's surface and local +z the
        // heading: 90 degrees points along +x.
        return glm::rotate(glm::translate(glm::mat4(1.0f), {at.x, out_.height, at.y}), glm::radians(heading), kUp);
    }

    void solid(const Mesh& local, const glm::mat4& m) {
        // Mesh and collider are both taken from this one placed copy, so what the wheels touch is
        // what is seen.
        Mesh placed;
        placed.append(local, m);
        out_.stunts.append(placed, glm::mat4(1.0f));
        add_collider(out_.stunt_collider, placed);
    }

    // The element's footprint (its corners in its own frame) must stay on the ground.
    void on_ground(FieldReader& f, const glm::mat4& m, float half_width, float z0, float z1) {
        // Testing the four corners is enough, because the ground is a square and a rectangle with
        // its corners inside lies inside as a whole. A margin of 1 m is kept: 149 m on a 300 m
        // map.
        for (float x : {-half_width, half_width})
            for (float z : {z0, z1}) {
                const glm::vec3 p = glm::vec3(m * glm::vec4(x, 0, z, 1));
                if (std::abs(p.x) > half_ - 1.0f || std::abs(p.z) > half_ - 1.0f) f.fail("at", "the element reaches off the ground");
            }
    }

    // Reads one list entry, checks it and adds its geometry or pickups. The type picks the branch,
    // which reads that type's own fields, and the record goes into out_.elements at the end, in
    // the list's order.
    void element(const json& j, const std::string& where) {
        FieldReader f(j, where);
        const std::string type = f.text("type", "");
        if (type.empty()) f.fail("type", "missing");
        const glm::vec2 at = place(f, "at", half_);
        const float heading = f.number("heading", -360.0f, 360.0f, 0.0f);
        const glm::mat4 m = frame(at, heading);
        FreeMapElement info;
        info.type = type;
        info.pose.position = {at.x, out_.height, at.y};
        info.pose.rotation = glm::angleAxis(glm::radians(heading), kUp);
        // The same heading as in frame(), so coins laid along it line up with meshes placed by m.
        const glm::vec3 forward = info.pose.rotation * glm::vec3(0, 0, 1);
        if (type == "kicker") {
            const float w = f.number("width", 3.0f, 30.0f, 8.0f), len = f.number("length", 2.0f, 40.0f), h = f.number("height", 0.3f, 12.0f);
            // A curved face: flat where the wheels meet it, steepest at the lip.
            std::vector<glm::vec2> s;
            for (int i = 0; i <= 10; ++i) {
                const float t = static_cast<float>(i) / 10.0f;
                // With length 10 and height 3, the middle is 0.75 high and the curve's slope at
                // the lip is 2 * 3 / 10 = 0.6.
                s.push_back({-len * 0.5f + len * t, h * t * t});
            }
            on_ground(f, m, w * 0.5f, -len * 0.5f, len * 0.5f);
            solid(profile_block(s, w, kRampA, kRampB, 1.5f), m);
            info.length = len, info.height = h;
        } else if (type == "tabletop") {
            const float w = f.number("width", 3.0f, 40.0f, 10.0f), up = f.number("up", 3.0f, 60.0f), top = f.number("top", 0.0f, 80.0f),
                        down = f.number("down", 3.0f, 80.0f), h = f.number("height", 0.5f, 15.0f);
            // The element is centred on its "at" point: up 10, top 5 and down 15 run from -15 to
            // 15, with the crest between -5 and 0.
            const float total = up + top + down, z0 = -total * 0.5f;
            std::vector<glm::vec2> s;
            for (int i = 0; i <= 8; ++i) {  // the climb rounds into the top
                const float t = static_cast<float>(i) / 8.0f;
                // Half way up, this gives 0.707 * 0.8, or about 0.57 of the height.
                s.push_back({z0 + up * t, h * std::sin(t * kPi * 0.5f) * (0.6f + 0.4f * t)});
            }
            // Set outright, so rounding in the sine cannot leave the crest a little off the flat
            // top.
            s.back().y = h;
            // Without a flat top this point would repeat the crest and make a strip of no length.
            if (top > 0.0f) s.push_back({z0 + up + top, h});
            // Starts at 1 because the point at the landing's beginning is already in the list.
            for (int i = 1; i <= 8; ++i) {  // the landing eases out into the ground
                const float t = static_cast<float>(i) / 8.0f;
                s.push_back({z0 + up + top + down * t, h * 0.5f * (1.0f + std::cos(t * kPi))});
            }
            on_ground(f, m, w * 0.5f, z0, -z0);
            solid(profile_block(s, w, kTableA, kTableB, 2.0f), m);
            info.length = total, info.height = h;
        } else if (type == "quarterpipe") {
            const float w = f.number("width", 4.0f, 80.0f, 16.0f), r = f.number("radius", 2.0f, 20.0f), a = f.number("angle", 20.0f, 85.0f, 75.0f),
                        deck = f.number("deck", 0.5f, 20.0f, 3.0f);
            std::vector<glm::vec2> s;
            const int steps = 14;
            for (int i = 0; i <= steps; ++i) {
                const float t = glm::radians(a) * static_cast<float>(i) / static_cast<float>(steps);
                // An arc that leaves the ground level at "at", which is the foot here and not the
                // middle. Radius 5 and 75 degrees reach 4.83 m along and 3.71 m up. The limit of
                // 85 degrees keeps z rising, as profile_block needs.
                s.push_back({r * std::sin(t), r * (1.0f - std::cos(t))});
            }
            const float top = s.back().y;
            s.push_back({s.back().x + deck, top});
            on_ground(f, m, w * 0.5f, 0.0f, s.back().x);
            solid(profile_block(s, w, kPipeA, kPipeB, 1.2f), m);
            info.length = s.back().x, info.height = top;
        } else if (type == "loop") {
            // Width is read first because shift's lower limit and default depend on it: width 8
            // allows 8.5 to 40 and defaults to 10.
            const float r = f.number("radius", 6.0f, 16.0f), w = f.number("width", 5.0f, 14.0f, 8.0f), shift = f.number("shift", w + 0.5f, 40.0f, w + 2.0f);
            const Mesh loop = loop_band(r, w, shift);
            // The shift is allowed for on both sides although the band moves only to the right.
            // The extra metre at the front and back is the slab's thickness.
            on_ground(f, m, w * 0.5f + shift, -r - 1.0f, r + 1.0f);
            Mesh placed;
            // Raised by 1 cm, as the foot of the driving face would otherwise lie in the same
            // plane as the ground.
            placed.append(loop, glm::translate(m, {0.0f, 0.01f, 0.0f}));
            out_.loops.append(placed, glm::mat4(1.0f));
            add_collider(out_.loop_collider, placed);
            info.length = 2.0f * r, info.height = 2.0f * r;
        } else if (type == "coins") {
            const int count = f.whole("count", 1, 40);
            const float spacing = f.number("spacing", 1.0f, 20.0f, 4.0f), lift = f.number("height", 0.5f, 20.0f, 1.2f);
            // The row starts at "at" and runs ahead: 5 coins spaced 4 m apart end at 16 m. A
            // single coin has length 0.
            on_ground(f, m, 0.0f, 0.0f, spacing * static_cast<float>(count - 1));
            for (int k = 0; k < count; ++k) {
                TrackItem it;
                it.kind = TrackItemKind::Coin;
                it.pose.position = info.pose.position + forward * (spacing * static_cast<float>(k)) + glm::vec3(0, lift, 0);
                it.pose.rotation = info.pose.rotation;
                out_.items.push_back(it);
            }
            info.length = spacing * static_cast<float>(count - 1), info.height = lift;
        } else if (type == "nitro" || type == "boost") {
            TrackItem it;
            it.kind = type == "nitro" ? TrackItemKind::Nitro : TrackItemKind::Boost;
            // Nitro floats a metre up, while a boost lies 2 cm above the surface, clear of the
            // ground's plane. Both are single points, so place() is their only bounds check.
            it.pose.position = info.pose.position + glm::vec3(0, type == "nitro" ? 1.0f : 0.02f, 0);
            it.pose.rotation = info.pose.rotation;
            out_.items.push_back(it);
        } else {
            f.fail("type", "unknown element \"" + type + "\"");
        }
        f.check_unknown();
        out_.elements.push_back(info);
    }

    FreeMapBuild& out_;
    // Overwritten at the start of build(); 150 matches the default size of 300.
    float half_ = 150.0f;
};

}  // namespace

bool build_free_map_text(const std::string& text, const std::string& file_label, FreeMapBuild& out, std::string& error) {
    // Cleared first, so nothing of an earlier map remains. When this returns false, `out` may hold
    // a partly built map and should not be used.
    out = FreeMapBuild{};
    out.file = file_label;
    // Parsing happens inside the callback too, so malformed JSON is reported through `error` in
    // the same way as a bad field.
    return read_strictly(error, [&] { Builder(out).build(parse_json_text(text, file_label), file_label); });
}

bool build_free_map_file(const std::string& path, FreeMapBuild& out, std::string& error) {
    return read_file_with(path, true, error,
                          [&](const std::string& text, const std::string& label) { return build_free_map_text(text, label, out, error); });
}

}  // namespace sy
