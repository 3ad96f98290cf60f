/*
 * Turns a camera's settings and its object's pose into matrices, and converts between world points
 * and screen pixels. The conversions share pixel_rect() and view_projection(), so they agree with
 * each other for both projections and for partial viewports. Nothing is cached: each call reads
 * the current fields, pose and target size. Enabling lists the camera with the renderer, which
 * does the drawing.
 */
#include "platform/render/camera.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/device/device.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void Camera::describe(Describe<Camera>& d) {
    d.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .op("Render", &Camera::render);
}

void Camera::on_enable() { app().system<Renderer>().add(this); }
void Camera::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

void Camera::render() { app().system<Renderer>().render_camera_once(*this); }

glm::vec4 Camera::pixel_rect() const {
    float w = 0, h = 0;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width);
        h = static_cast<float>(targetTexture->height);
    } else {
        w = static_cast<float>(app().device().screen_width());
        h = static_cast<float>(app().device().screen_height());
    }
    // Each part is limited to 0..1 by itself. A rect of (0.5, 0, 0.5, 1) on a 1920 by 1080 screen
    // gives (960, 0, 960, 1080), the right half.
    const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    return {r.x * w, r.y * h, r.z * w, r.w * h};
}

float Camera::aspect() const {
    const glm::vec4 r = pixel_rect();
    // A viewport without height gives 1, which avoids dividing by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::view_matrix() const {
    const GameObject& go = game_object();
    // Built from rotation and position only, so a scaled object does not distort the view.
    glm::mat4 rigid = glm::mat4_cast(go.rotation());
    rigid[3] = glm::vec4(go.position(), 1.0f);
    // The camera looks along its +z; GL's eye space looks along -z, so mirror z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::mat4 Camera::projection_matrix() const {
    const float a = aspect();
    // Limits keep the matrix finite: near must be positive, far must lie beyond near, and the
    // angle stays within 1 to 179 degrees.
    const float n = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    const float f = farClipPlane > n ? farClipPlane : n + 1.0f;
    if (orthographic) {
        // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world) const {
    const glm::vec4 clip = view_projection() * glm::vec4(world, 1.0f);
    const glm::vec4 r = pixel_rect();
    // Signed distance along the forward axis, so it is negative for points behind the camera;
    // check it before using x and y.
    const float dist = glm::dot(world - game_object().position(), game_object().forward());
    // In perspective, w is 0 for a point in the plane through the camera, which has no place on
    // the screen.
    if (clip.w == 0.0f) return {0.0f, 0.0f, dist};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, dist};
}

Ray Camera::screen_point_to_ray(const glm::vec2& screen) const {
    const glm::vec4 r = pixel_rect();
    // Pixels to -1..1 within the viewport: x = 480 in a 1920 wide one gives -0.5. An empty
    // viewport uses its centre.
    const float nx = r.z > 0.0f ? (screen.x - r.x) / r.z * 2.0f - 1.0f : 0.0f;
    const float ny = r.w > 0.0f ? (screen.y - r.y) / r.w * 2.0f - 1.0f : 0.0f;
    const glm::mat4 inv = glm::inverse(view_projection());
    // The pixel is taken back to the near and the far plane, which works for both projections. The
    // ray therefore starts on the near plane, not at the camera's position.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    Ray ray;
    ray.origin = glm::vec3(a);
    ray.direction = glm::normalize(glm::vec3(b - a));
    return ray;
}

glm::vec3 Camera::screen_to_world_point(const glm::vec3& screen) const {
    const Ray ray = screen_point_to_ray({screen.x, screen.y});
    const glm::vec3 fwd = game_object().forward();
    const glm::vec3 cam = game_object().position();
    // Move along the ray until the point lies `screen.z` in front of the camera.
    const float along = glm::dot(ray.direction, fwd);
    // Depth the ray already has at its origin. With start 0.3, along 0.8 and screen.z 4.3, the
    // point is (4.3 - 0.3) / 0.8 = 5 units along the ray.
    const float start = glm::dot(ray.origin - cam, fwd);
    // A ray square to the forward axis never changes depth, so the division has no answer.
    if (std::abs(along) < 1e-6f) return ray.origin;
    return ray.origin + ray.direction * ((screen.z - start) / along);
}

// Searches by tag on each call, so a caller that needs it often in a frame should keep the result
// for that frame.
Camera* Camera::main(App& app) {
    for (auto* go : app.find_objects_with_tag("MainCamera"))
        if (auto* c = go->get_component<Camera>(); c && c->is_active_and_enabled()) return c;
    return nullptr;
}

}  // namespace sy
