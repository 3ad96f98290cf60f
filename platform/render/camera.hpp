#pragma once
// A camera: perspective or orthographic projection, what it clears to, where on the screen it draws
// (a normalised viewport rect), which layers it sees, and its order among cameras (lower depth first).
// It looks along its object's +z with +y up; screen points are pixels from the bottom-left corner.
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumTraits<CameraClear> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Behaviours on a camera's object that want to act around each of its renders (fog switches and the like).
class CameraRenderListener {
public:
    virtual ~CameraRenderListener() = default;
    virtual void on_pre_render() {}
    virtual void on_post_render() {}
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as parts of the screen
    int cullingMask = -1;                     // one bit per layer
    std::shared_ptr<RenderTexture> targetTexture;

    static void describe(Describe<Camera>& d);
    void on_enable() override;
    void on_disable() override;

    // Renders this camera once now, into its target texture when it has one (also when disabled).
    void render();

    bool sees_layer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }
    // The drawn area in pixels of the screen (or of the target texture): x, y, width, height.
    glm::vec4 pixel_rect() const;
    float aspect() const;
    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix() const;
    glm::mat4 view_projection() const { return projection_matrix() * view_matrix(); }

    // Pixels from the bottom-left; z is the distance in front of the camera along its forward axis.
    glm::vec3 world_to_screen_point(const glm::vec3& world) const;
    // The point at distance `screen.z` in front of the camera under pixel (x, y).
    glm::vec3 screen_to_world_point(const glm::vec3& screen) const;
    Ray screen_point_to_ray(const glm::vec2& screen) const;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main(App& app);
};

}  // namespace sy
