#pragma once
// Triangle meshes on the CPU side: positions, normals, vertex colours, texture coordinates and indices.
// The renderer uploads a mesh when its version changes; the mesh itself never touches GL.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sy {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;
    void add(const glm::vec3& p);
    void add(const Bounds& b);
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this box after a transform.
    Bounds transformed(const glm::mat4& m) const;
};

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte
    glm::vec2 uv{0.0f};
};

std::uint32_t pack_color(const glm::vec4& c);
glm::vec4 unpack_color(std::uint32_t c);

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle; outward faces wind so that cross(b-a, c-a) faces out

    int triangle_count() const { return static_cast<int>(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    // Call after editing vertices or indices: recomputes the bounds and marks the mesh for re-upload.
    void changed();
    std::uint64_t version() const { return version_; }
    // Appends another mesh, its vertices moved by `m` (normals by its inverse transpose).
    void append(const Mesh& other, const glm::mat4& m, std::uint32_t color_tint = 0xffffffffu);
    void set_color(std::uint32_t rgba);

private:
    Bounds bounds_;
    size_t bounded_ = 0;  // how many of the vertices bounds_ was taken over (append adds only the new ones)
    std::uint64_t version_ = 1;
};

}  // namespace sy
