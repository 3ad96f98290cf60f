#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/frustum.hpp"
#include "platform/scene/game_object.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

Bounds box_at(glm::vec3 c, float half = 0.5f) {
    Bounds b;
    b.add(c - glm::vec3(half));
    b.add(c + glm::vec3(half));
    return b;
}

class CameraTest : public test::AppTest {
protected:
    Camera* make_camera(glm::vec3 pos, bool ortho = false) {
        GameObject* go = app().create_object("Cam");
        go->set_position(pos);
        auto* cam = go->add_component<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(CameraTest, FrustumKeepsWhatIsInFrontAndDropsTheRest) {
    Camera* cam = make_camera({0, 0, 0});
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100;
    const Frustum f = Frustum::from_matrix(cam->view_projection());
    struct Case {
        glm::vec3 at;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 10}, true},     // straight ahead (the camera looks along +z)
        {{0, 0, -10}, false},   // behind
        {{0, 0, 150}, false},   // past the far plane
        {{30, 0, 10}, false},   // far off to the side
        {{0, 20, 10}, false},   // far above
        {{6, 0, 10}, true},     // near the edge (16:9, half-width at z=10 is about 10.3)
        {{0, 0, 100.2f}, true}, // straddles the far plane
    };
    for (const auto& c : cases) EXPECT_EQ(f.intersects(box_at(c.at)), c.seen) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_FALSE(f.intersects(Bounds{}));
}

TEST_F(CameraTest, ScreenPointsRoundTripAndMatchTheScreen) {
    Camera* cam = make_camera({1, 2, -5});
    const glm::vec3 centre = cam->world_to_screen_point({1, 2, 5});
    EXPECT_NEAR(centre.x, 640.0f, 0.5f);
    EXPECT_NEAR(centre.y, 360.0f, 0.5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x in the world is right on the screen, +y is up (pixels from the bottom-left).
    EXPECT_GT(cam->world_to_screen_point({3, 2, 5}).x, 640.0f);
    EXPECT_GT(cam->world_to_screen_point({1, 4, 5}).y, 360.0f);

    const glm::vec3 world = cam->screen_to_world_point({200, 500, 12});
    const glm::vec3 back = cam->world_to_screen_point(world);
    EXPECT_NEAR(back.x, 200.0f, 0.05f);
    EXPECT_NEAR(back.y, 500.0f, 0.05f);
    EXPECT_NEAR(back.z, 12.0f, 1e-3f);

    const Ray ray = cam->screen_point_to_ray({640, 360});
    EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(CameraTest, OrthographicCameraMapsTheDrawingPlane) {
    // A side-view 2D camera: size 5 means 10 world units from the bottom of the screen to the top.
    Camera* cam = make_camera({0, 0, -10}, true);
    cam->orthographicSize = 5;
    const glm::vec3 top_right = cam->screen_to_world_point({1280, 720, 10});
    EXPECT_NEAR(top_right.y, 5.0f, 1e-3f);
    EXPECT_NEAR(top_right.x, 5.0f * 1280.0f / 720.0f, 1e-3f);
    EXPECT_NEAR(top_right.z, 0.0f, 1e-3f);
    const glm::vec3 p = cam->world_to_screen_point({-2, 1, 0});
    EXPECT_NEAR(p.x, 640.0f - 2.0f / (5.0f * 1280.0f / 720.0f) * 640.0f, 0.05f);
    EXPECT_NEAR(p.y, 360.0f + 1.0f / 5.0f * 360.0f, 0.05f);

    // A viewport rect shifts and shrinks the mapping.
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(cam->world_to_screen_point({0, 0, 0}).x, 960.0f, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* other = make_camera({0, 0, 0});
    EXPECT_EQ(Camera::main(app()), nullptr);
    Camera* main_cam = make_camera({0, 0, 0});
    main_cam->game_object().tag = "MainCamera";
    EXPECT_EQ(Camera::main(app()), main_cam);
    main_cam->set_enabled(false);
    EXPECT_EQ(Camera::main(app()), nullptr);
    (void)other;
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = make_camera({0, 0, 0});
    cam->cullingMask = (1 << 0) | (1 << 5);
    EXPECT_TRUE(cam->sees_layer(0));
    EXPECT_TRUE(cam->sees_layer(5));
    EXPECT_FALSE(cam->sees_layer(8));
    EXPECT_FALSE(cam->sees_layer(40));
}

}  // namespace
}  // namespace sy
