#include "platform/render/mesh.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace sy {

// The first point replaces the zero box; merging with it would pull the origin in.
void Bounds::add(const glm::vec3& p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// An empty box's zero corners aren't real points, so they are skipped.
void Bounds::add(const Bounds& b) {
    if (b.empty) return;
    add(b.min);
    add(b.max);
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty) return out;
    // Arvo's method: the new extents from the absolute rotation part.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 ne(0.0f);
    // m[j][i] is column j, row i. A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::fabs(m[j][i]) * e[j];
    out.min = c - ne;
    out.max = c + ne;
    out.empty = false;
    return out;
}

// Out-of-range channels clamp and the rest round: 0.5 becomes 128, and opaque red packs to
// 0xff0000ff.
std::uint32_t pack_color(const glm::vec4& c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a) << 24);
}

glm::vec4 unpack_color(std::uint32_t c) {
    return {static_cast<float>(c & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
            static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 24) & 0xff) / 255.0f};
}

void Mesh::changed() {
    bounds_ = Bounds{};
    for (const auto& v : vertices) bounds_.add(v.position);
    bounded_ = vertices.size();
    ++version_;
}

namespace {

template <class V>
void grow(V& v, size_t more) {
    if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, v.capacity() * 2));
}

}  // namespace

void Mesh::append(const Mesh& other, const glm::mat4& m, std::uint32_t color_tint) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const glm::vec4 tint = unpack_color(color_tint);
    // Grown as push_back grows it: a reserve to the exact new size on every append copied the whole mesh each
    // time.
    grow(vertices, other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = nm * v.normal;
        const float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        if (color_tint != 0xffffffffu) v.color = pack_color(unpack_color(v.color) * tint);
        vertices.push_back(v);
    }
    // A mirroring transform turns the faces inside out; swap the winding back.
    const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
    grow(indices, other.indices.size());
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
    // Only the new vertices widen the bounds, unless vertices came in since they were last taken: a whole
    // recount on every append made a mesh of many small parts quadratic to build.
    if (bounded_ != base) {
        changed();
        return;
    }
    for (size_t i = base; i < vertices.size(); ++i) bounds_.add(vertices[i].position);
    bounded_ = vertices.size();
    ++version_;
}

// Positions don't move, so the bounds stand and only the version needs to rise.
void Mesh::set_color(std::uint32_t rgba) {
    for (auto& v : vertices) v.color = rgba;
    ++version_;
}

}  // namespace sy
