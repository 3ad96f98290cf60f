#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_builder.hpp"

namespace sy {
namespace {

namespace mb = mesh_builder;

// One row of the shape table. The mesh is made by a function, so it is built inside the test that
// checks it and not while the table is set up.
struct ShapeCase {
    std::string name;
    std::function<Mesh()> build;
    int triangles;
    bool convex;  // every face looks away from the centre
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, TriangleCountsAndOutwardFaces) {
    const auto& c = GetParam();
    const Mesh m = c.build();
    EXPECT_EQ(m.triangle_count(), c.triangles);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    const glm::vec3 centre = m.bounds().center();
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& d = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, d run counterclockwise, and its
        // length is twice the triangle's area. A triangle without area has no direction to test,
        // so it is passed over below, though it still counts in triangle_count().
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // sliver at a pole
        // Winding and stored normals agree, so lighting and back-face culling agree too.
        const glm::vec3 avg = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(face, avg), 0.0f) << c.name << " triangle " << i / 3;
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << c.name;
        // The loop is one shape that must stay out of this check: its driving side faces the
        // centre on purpose.
        if (c.convex) {
            const glm::vec3 mid = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << c.name << " triangle " << i / 3 << " faces inward";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(ShapeCase{"box", [] { return mb::box({2, 3, 4}); }, 12, true},
                      ShapeCase{"plane", [] { return mb::plane(10, 10, 4); }, 32, false},
                      ShapeCase{"cylinder", [] { return mb::cylinder(1, 2, 16); }, 64, true},
                      ShapeCase{"sphere", [] { return mb::sphere(1, 16, 8); }, 2 * 16 * 7, true},
                      ShapeCase{"capsule", [] { return mb::capsule(0.5f, 2, 16, 8); }, 2 * 16 * 8, true},
                      ShapeCase{"wedge", [] { return mb::wedge({4, 2, 6}); }, 8, true},
                      ShapeCase{"loop", [] { return mb::loop(8, 4, 0.5f, 5, 32); }, 8 * 32 + 4, false},
                      ShapeCase{"curved road", [] { return mb::curved_road(20, 6, 0.3f, 90, 12); }, 8 * 12 + 4, false}),
    [](const auto& param_info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "curved road"
        // becomes "curved_road". Names in the table must also differ from each other.
        std::string n = param_info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(MeshBuilder, ShapesHaveTheirStatedSizeAndPlace) {
    const Mesh box = mb::box({2, 3, 4});
    EXPECT_EQ(box.bounds().min, glm::vec3(-1, -1.5f, -2));
    EXPECT_EQ(box.bounds().max, glm::vec3(1, 1.5f, 2));

    // The ramp stands on y = 0 and rises towards +z.
    const Mesh ramp = mb::wedge({4, 2, 6});
    EXPECT_FLOAT_EQ(ramp.bounds().min.y, 0.0f);
    EXPECT_FLOAT_EQ(ramp.bounds().max.y, 2.0f);
    // A rise of 2 over a length of 6 gives the slope a normal of about (0, 0.95, -0.32), which
    // passes both limits; one matching vertex is enough.
    bool slope_faces_back_and_up = false;
    for (const auto& v : ramp.vertices)
        if (v.normal.y > 0.5f && v.normal.z < -0.1f) slope_faces_back_and_up = true;
    EXPECT_TRUE(slope_faces_back_and_up);

    // The loop's bottom sits at the origin, its top two radii up; the driving side faces the centre.
    const Mesh loop = mb::loop(8, 4, 0.5f, 5, 32);
    EXPECT_NEAR(loop.bounds().max.y, 16.0f + 0.5f, 0.6f);
    EXPECT_NEAR(loop.bounds().min.y, -0.5f, 0.1f);
    // It shifts sideways by about its shift over the turn (the band leans a little with the shift).
    EXPECT_GT(loop.bounds().max.x - loop.bounds().min.x, 5.0f + 3.0f);
    // A band 4 wide that shifts by 5 would span 9 without the lean, so anything between 8 and 9.1
    // is accepted.
    EXPECT_LT(loop.bounds().max.x - loop.bounds().min.x, 5.0f + 4.0f + 0.1f);

    // A right turn of 90 degrees with radius 20 ends 20 to the right and 20 ahead, heading +x.
    const Mesh road = mb::curved_road(20, 6, 0.3f, 90, 12);
    // The road is 6 wide and starts at the origin heading +z, so its left edge is at x = -3. It
    // ends at (20, 0, 20) heading +x, where the same half width reaches z = 20 + 3 = 23. The top
    // surface lies at y = 0 and the thickness goes below it.
    EXPECT_NEAR(road.bounds().min.x, -3.0f, 0.1f);
    EXPECT_NEAR(road.bounds().max.x, 20.0f, 0.1f);
    EXPECT_NEAR(road.bounds().max.z, 23.0f, 0.1f);
    EXPECT_NEAR(road.bounds().max.y, 0.0f, 1e-4f);
}

TEST(MeshBuilder, AppendMovesVerticesAndKeepsMirroredFacesOutward) {
    const Mesh box = mb::box({1, 1, 1});
    Mesh merged;
    merged.append(box, glm::mat4(1.0f));
    glm::mat4 mirrored(1.0f);
    // Negating x turns the winding of every triangle around, so append has to reverse the index
    // order for such a matrix or the faces would look inward.
    mirrored[0][0] = -1.0f;
    mirrored[3] = glm::vec4(10, 0, 0, 1);
    merged.append(box, mirrored);
    EXPECT_EQ(merged.triangle_count(), 24);
    EXPECT_FLOAT_EQ(merged.bounds().max.x, 10.5f);
    // The first box takes 12 triangles, which is 36 indices, so the loop starts at the mirrored
    // copy. That copy is centred on (10, 0, 0), the point its faces must look away from.
    for (size_t i = 36; i < merged.indices.size(); i += 3) {
        const auto& a = merged.vertices[merged.indices[i]];
        const auto& b = merged.vertices[merged.indices[i + 1]];
        const auto& c = merged.vertices[merged.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, (a.position + b.position + c.position) / 3.0f - glm::vec3(10, 0, 0)), 0.0f);
    }
}

// Appends take only the new parts into the bounds, yet the bounds are those of every vertex: also of the
// vertices pushed in directly between two appends (the track builder mixes the two).
TEST(MeshBuilder, AppendedBoundsCoverEveryVertex) {
    const Mesh box = mb::box({1, 1, 1});
    Mesh merged;
    for (int i = 0; i < 300; ++i) merged.append(box, glm::translate(glm::mat4(1.0f), glm::vec3(i, 0, 0)));
    EXPECT_FLOAT_EQ(merged.bounds().max.x, 299.5f);
    EXPECT_FLOAT_EQ(merged.bounds().min.x, -0.5f);
    Vertex far;
    far.position = {0, 0, -40};
    merged.vertices.push_back(far);
    const std::uint64_t before = merged.version();
    merged.append(box, glm::translate(glm::mat4(1.0f), glm::vec3(0, 7, 0)));
    EXPECT_FLOAT_EQ(merged.bounds().min.z, -40.0f);
    EXPECT_FLOAT_EQ(merged.bounds().max.y, 7.5f);
    EXPECT_GT(merged.version(), before);
}

}  // namespace
}  // namespace sy
