/*
 * Builds meshes from a few dimensions: simple solids, a plane, and road pieces swept along a path.
 * Each builder adds vertices with their normals, then triangles by index, and the mesh gets its
 * changed() call at the end so that bounds and version match. Winding is settled in one place:
 * add_triangle() turns each triangle towards an outward vector, so builders needn't track vertex
 * order. Vertices are repeated where normals or texture coordinates break. Texture coordinates are
 * lengths rather than 0..1, so a texture keeps its scale when a shape grows.
 */
#include "platform/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace sy::mesh_builder {

namespace {

constexpr float kPi = glm::pi<float>();

std::uint32_t add_vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    m.vertices.push_back(v);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A triangle wound so that its face normal agrees with `outward`.
void add_triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    // A negative dot product means the face looks away from `outward`; swapping two corners
    // reverses it. Only the sign matters, so `outward` need not be unit length.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad p0 p1 p2 p3 (in order around its edge) facing `n`.
void add_quad(Mesh& m, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
              const glm::vec3& n, float u_len, float v_len) {
    // The quad has four vertices of its own, so it shares no normal with a neighbouring face and
    // its edges stay sharp.
    const auto a = add_vertex(m, p0, n, {0, 0});
    const auto b = add_vertex(m, p1, n, {u_len, 0});
    const auto c = add_vertex(m, p2, n, {u_len, v_len});
    const auto d = add_vertex(m, p3, n, {0, v_len});
    add_triangle(m, a, b, c, n);
    add_triangle(m, a, c, d, n);
}

// Sweeps a rectangular cross-section along a path of frames. `up` is the face the road is driven on.
struct Frame {
    // Middle of the driven face; the section hangs below it along -up.
    glm::vec3 pos;
    glm::vec3 right;
    glm::vec3 up;
    float dist;  // along the path, for texture coordinates
};

// Needs at least two frames, since each end cap looks at its neighbour, and an end frame must not
// coincide with that neighbour or the cap's direction has no length. `width` is centred on the
// path.
Mesh sweep(const std::vector<Frame>& path, float width, float thickness) {
    Mesh m;
    const float hw = width * 0.5f;
    // Corners of the section in (right, up) units, going round: top-left, top-right, bottom-right, bottom-left.
    const glm::vec2 corners[4] = {{-hw, 0.0f}, {hw, 0.0f}, {hw, -thickness}, {-hw, -thickness}};
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 c0 = corners[side], c1 = corners[(side + 1) % 4];
        // The outward direction of this side in section units.
        const glm::vec2 mid = (c0 + c1) * 0.5f - glm::vec2(0.0f, -thickness * 0.5f);
        // `mid` is measured from the section's centre. With width 4 and thickness 1, side 0 has
        // mid (0, 0.5) and faces up, side 1 has (2, 0) and faces right; sides 2 and 3 face down
        // and left.
        const glm::vec2 out2 = std::fabs(c0.y - c1.y) < 1e-6f ? glm::vec2(0.0f, mid.y > 0 ? 1.0f : -1.0f)
                                                             : glm::vec2(mid.x > 0 ? 1.0f : -1.0f, 0.0f);
        const float side_len = glm::length(c1 - c0);
        // Each side gets its own two rows of vertices, so the four long edges stay sharp while
        // normals blend along the path.
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const auto& f : path) {
            const glm::vec3 n = glm::normalize(f.right * out2.x + f.up * out2.y);
            add_vertex(m, f.pos + f.right * c0.x + f.up * c0.y, n, {0.0f, f.dist});
            add_vertex(m, f.pos + f.right * c1.x + f.up * c1.y, n, {side_len, f.dist});
        }
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            // Two vertices a frame: a and a + 1 are here, a + 2 and a + 3 at the next frame.
            const auto a = first + static_cast<std::uint32_t>(i * 2);
            const glm::vec3 n = m.vertices[a].normal + m.vertices[a + 2].normal;
            add_triangle(m, a, a + 1, a + 3, n);
            add_triangle(m, a, a + 3, a + 2, n);
        }
    }
    // End caps.
    for (int end = 0; end < 2; ++end) {
        const Frame& f = end == 0 ? path.front() : path.back();
        const Frame& g = end == 0 ? path[1] : path[path.size() - 2];
        const glm::vec3 out = glm::normalize(f.pos - g.pos);
        glm::vec3 p[4];
        for (int k = 0; k < 4; ++k) p[k] = f.pos + f.right * corners[k].x + f.up * corners[k].y;
        add_quad(m, p[0], p[1], p[2], p[3], out, width, thickness);
    }
    m.changed();
    return m;
}

}  // namespace

// Centred on the origin, `size` being the full edge lengths. For size (2, 4, 6) the +x face has
// its centre at (1, 0, 0) and half edges (0, 0, 3) and (0, 2, 0).
Mesh box(const glm::vec3& size) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
        float ul, vl;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},
    };
    for (const auto& f : faces) {
        const glm::vec3 c = f.n * h;
        const glm::vec3 du = f.u * h, dv = f.v * h;
        add_quad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, f.n, f.ul, f.vl);
    }
    m.changed();
    return m;
}

// Lies at y = 0, centred on the origin and facing up. Subdivisions below 1 count as 1; 2 gives 9
// shared vertices and 8 triangles.
Mesh plane(float width, float depth, int subdivisions) {
    Mesh m;
    const int n = std::max(1, subdivisions);
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(n), fz = static_cast<float>(z) / static_cast<float>(n);
            add_vertex(m, {(fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth}, up, {fx * width, fz * depth});
        }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows have n + 1 vertices. With n = 2, cell (1, 1) starts at 4 and its corners are 4,
            // 5, 8 and 7.
            const auto a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            add_triangle(m, a, a + 1, a + row + 1, up);
            add_triangle(m, a, a + row + 1, a + row, up);
        }
    m.changed();
    return m;
}

Mesh cylinder(float radius, float height, int segments) {
    Mesh m;
    const int s = std::max(3, segments);
    const float h = height * 0.5f;
    const float circumference = 2.0f * kPi * radius;
    const auto side0 = static_cast<std::uint32_t>(m.vertices.size());
    // One pair more than there are segments: the last sits on the first but has u at the full
    // circumference, so the texture doesn't run backwards across the final segment.
    for (int i = 0; i <= s; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(s);
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = circumference * static_cast<float>(i) / static_cast<float>(s);
        add_vertex(m, n * radius + glm::vec3(0, -h, 0), n, {u, 0.0f});
        add_vertex(m, n * radius + glm::vec3(0, h, 0), n, {u, height});
    }
    for (int i = 0; i < s; ++i) {
        const auto a = side0 + static_cast<std::uint32_t>(i * 2);
        const glm::vec3 n = m.vertices[a].normal + m.vertices[a + 2].normal;
        add_triangle(m, a, a + 1, a + 3, n);
        add_triangle(m, a, a + 3, a + 2, n);
    }
    // The caps repeat the rim because their normals point along y. Their texture coordinates come
    // from the position, so the ring has no seam and its last triangle wraps to the first vertex.
    for (int cap = 0; cap < 2; ++cap) {
        const glm::vec3 n(0.0f, cap == 0 ? -1.0f : 1.0f, 0.0f);
        const auto centre = add_vertex(m, n * h, n, {0, 0});
        const auto ring0 = static_cast<std::uint32_t>(m.vertices.size());
        for (int i = 0; i < s; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(s);
            const glm::vec3 p(std::cos(a) * radius, n.y * h, std::sin(a) * radius);
            add_vertex(m, p, n, {p.x, p.z});
        }
        for (int i = 0; i < s; ++i)
            add_triangle(m, centre, ring0 + static_cast<std::uint32_t>(i), ring0 + static_cast<std::uint32_t>((i + 1) % s), n);
    }
    m.changed();
    return m;
}

namespace {
// A sphere whose upper half is lifted by `lift` and lower half lowered by it (a capsule when lift > 0).
Mesh stretched_sphere(float radius, float lift, int segments, int rings) {
    Mesh m;
    const int s = std::max(3, segments);
    int r = std::max(2, rings);
    if (lift > 0.0f && r % 2 == 1) ++r;  // a capsule needs a ring at the equator to split on
    const float circumference = 2.0f * kPi * radius;
    // Rows of vertices from the top pole (row 0) to the bottom pole (row r); a capsule repeats the equator.
    std::vector<std::pair<float, float>> rows;  // polar angle, vertical offset
    for (int j = 0; j <= r; ++j) {
        const float theta = kPi * static_cast<float>(j) / static_cast<float>(r);
        // A capsule stores its equator twice, once at each end of the straight side. With r = 4
        // and lift 1 the rows' offsets are 1, 1, 1, -1, -1, -1.
        if (lift > 0.0f && j == r / 2) {
            rows.push_back({theta, lift});
            rows.push_back({theta, -lift});
        } else {
            rows.push_back({theta, j < r / 2 || (lift <= 0.0f && j <= r / 2) ? lift : -lift});
        }
    }
    const auto cols = static_cast<std::uint32_t>(s + 1);
    float v_acc = 0.0f;
    glm::vec3 prev_p(0.0f);
    for (size_t j = 0; j < rows.size(); ++j) {
        const float theta = rows[j].first;
        for (int i = 0; i <= s; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(s);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const glm::vec3 p = n * radius + glm::vec3(0.0f, rows[j].second, 0.0f);
            // v is the distance walked down the first column, as each column has the same profile.
            // Between the two equator rows that adds 2 * lift, the straight side's length.
            if (i == 0) {
                if (j > 0) v_acc += glm::length(p - prev_p);
                prev_p = p;
            }
            add_vertex(m, p, n, {circumference * static_cast<float>(i) / static_cast<float>(s), v_acc});
        }
    }
    const auto nrows = static_cast<std::uint32_t>(rows.size());
    // In the first and last bands one edge of each cell sits on a pole, so one triangle fills it.
    // At least two rings mean those are never the same band.
    for (std::uint32_t j = 0; j + 1 < nrows; ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(s); ++i) {
            const auto a = j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            const glm::vec3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal + m.vertices[d].normal;
            if (j == 0) {
                add_triangle(m, a, c, d, out);  // the top pole's row collapses to a point
            } else if (j + 2 == nrows) {
                add_triangle(m, a, b, c, out);  // as does the bottom pole's
            } else {
                add_triangle(m, a, b, d, out);
                add_triangle(m, a, d, c, out);
            }
        }
    m.changed();
    return m;
}
}  // namespace

Mesh sphere(float radius, int segments, int rings) { return stretched_sphere(radius, 0.0f, segments, rings); }

Mesh capsule(float radius, float height, int segments, int rings) {
    // `height` includes both round ends: height 3 and radius 0.5 give lift 1, so the top is at
    // 1.5. A height within the diameter gives a plain sphere of the same radius.
    const float lift = std::max(0.0f, height * 0.5f - radius);
    return stretched_sphere(radius, lift, segments, rings);
}

// Stands on y = 0 rather than being centred in height, and rises from nothing at -z to size.y at
// +z.
Mesh wedge(const glm::vec3& size) {
    Mesh m;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    const glm::vec3 bl(-hx, 0, -hz), br(hx, 0, -hz), fl(-hx, 0, hz), fr(hx, 0, hz);
    const glm::vec3 tl(-hx, h, hz), tr(hx, h, hz);
    const float slope_len = std::sqrt(size.z * size.z + h * h);
    add_quad(m, bl, br, fr, fl, {0, -1, 0}, size.x, size.z);                                      // bottom
    add_quad(m, fl, fr, tr, tl, {0, 0, 1}, size.x, h);                                            // high end
    // The slope runs along (0, h, size.z), and (0, size.z, -h) is square to it and points up. For
    // size.z 4 and height 3 that is (0, 0.8, -0.6), with a slope length of 5.
    add_quad(m, bl, br, tr, tl, glm::normalize(glm::vec3(0.0f, size.z, -h)), size.x, slope_len);  // driving slope
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -hx : hx;
        const glm::vec3 n(side == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        const auto a = add_vertex(m, {x, 0, -hz}, n, {0, 0});
        const auto b = add_vertex(m, {x, 0, hz}, n, {size.z, 0});
        const auto c = add_vertex(m, {x, h, hz}, n, {size.z, h});
        add_triangle(m, a, b, c, n);
    }
    m.changed();
    return m;
}

// A full circle driven on the inside, starting at the origin and ending `side_shift` along x from
// it, so the end lies beside the start. Fewer than 8 segments are raised to 8.
Mesh loop(float radius, float width, float thickness, float side_shift, int segments) {
    const int s = std::max(8, segments);
    std::vector<Frame> path;
    const float length = 2.0f * kPi * radius;
    for (int i = 0; i <= s; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(s);
        const float a = 2.0f * kPi * t;
        // Starts at the bottom heading +z and climbs round; the circle's centre is at (x, radius, 0).
        const glm::vec3 centre(side_shift * t, radius, 0.0f);
        const glm::vec3 pos = centre + glm::vec3(0.0f, -std::cos(a) * radius, std::sin(a) * radius);
        // Towards the centre, so the section's thickness goes outwards. A quarter of the way round
        // with radius 5, pos has y = 5 and z = 5, and up is -z.
        const glm::vec3 up = glm::normalize(centre - pos);
        const glm::vec3 tangent = glm::normalize(glm::vec3(side_shift / length * radius, std::sin(a), std::cos(a)));
        const glm::vec3 right = glm::normalize(glm::cross(up, tangent));
        path.push_back({pos, right, up, length * t});
    }
    return sweep(path, width, thickness);
}

// Flat, starting at the origin and heading +z, with `radius` measured to the centre line. Negative
// angles mirror the turn towards -x. The angle must not be zero: all frames would coincide, and
// sweep() needs the end ones apart.
Mesh curved_road(float radius, float width, float thickness, float angle_degrees, int segments) {
    const int s = std::max(1, segments);
    std::vector<Frame> path;
    const float total = glm::radians(angle_degrees);
    const float sign = total >= 0.0f ? 1.0f : -1.0f;
    // Centre of the turn lies to the right (+x) for positive angles.
    const glm::vec3 centre(sign * radius, 0.0f, 0.0f);
    for (int i = 0; i <= s; ++i) {
        const float a = std::fabs(total) * static_cast<float>(i) / static_cast<float>(s);
        // With radius 10 and 90 degrees the road ends at (10, 0, 10) heading +x; with -90 it ends
        // at (-10, 0, 10) heading -x.
        const glm::vec3 pos = centre + glm::vec3(-sign * std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        const glm::vec3 tangent(sign * std::sin(a), 0.0f, std::cos(a));
        const glm::vec3 up(0, 1, 0);
        const glm::vec3 right = glm::normalize(glm::cross(up, tangent));
        path.push_back({pos, right, up, radius * a});
    }
    return sweep(path, width, thickness);
}

}  // namespace sy::mesh_builder
