/*
 * Grows a line point by point, keeping the renderer, the edge chain and the circles on the same
 * positions. LinesDrawer first sets kinematic mode, colour, spacing and width, then calls AddPoint
 * while the pointer is held and UsePhysics(true) on release. The points vector and pointsCount
 * must grow together, as the renderer's indices and the drawer's limits depend on the count.
 */
#include "drawline/line.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/physics2d/circle_collider2d.hpp"
#include "platform/physics2d/edge_collider2d.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void Line::describe(Describe<Line>& d) {
    d.field("lineRenderer", &Line::lineRenderer)
        .field("edgeCollider", &Line::edgeCollider)
        .field("rigidBody", &Line::rigidBody)
        .field("lineLayer", &Line::lineLayer)
        .field("markerSound", &Line::markerSound)
        .field("pointsMinDistance", &Line::pointsMinDistance)
        .field("circleColliderRadius", &Line::circleColliderRadius);
}

void Line::awake() {
    // The line takes no contact callbacks; saying so spares the physics hundreds of reports a step once
    // the released line lies on the ground.
    app().system<Physics2D>().no_contact_callbacks(type_name());
}

void Line::start() {
    if (!audioSource) audioSource = game_object().get_component<AudioSource>();
}

void Line::AddPoint(glm::vec2 newPoint) {
    // The first point is accepted unconditionally, having nothing to be measured against. With a
    // spacing of 0.2, a pointer 0.1 away from the last point is ignored, which keeps a resting
    // finger from piling up colliders.
    if (pointsCount >= 1) {
        const glm::vec2 last = GetLastPoint();
        const glm::vec2 d = newPoint - last;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist < pointsMinDistance) return;
        // A new segment may not cross the protected layers.
        if (pointsCount >= 2 && app().system<Physics2D>().raycast(last, d, dist, lineLayer)) return;
    }
    // Repeated from start() because LinesDrawer adds the first point in the same update that
    // creates the line, possibly before start() has run.
    if (!audioSource) audioSource = game_object().get_component<AudioSource>();
    if (AudioSource* a = audioSource.get(); a && !a->is_playing() && !markerSound.empty())
        a->play_one_shot(markerSound);

    points.push_back(newPoint);
    ++pointsCount;

    auto* circle = game_object().add_component<CircleCollider2D>();
    circle->offset = newPoint;
    circle->set_radius(circleColliderRadius);

    if (LineRenderer* lr = lineRenderer.get()) {
        // The count must grow first so that the new last index exists.
        lr->set_position_count(pointsCount);
        lr->set_position(pointsCount - 1, {newPoint.x, newPoint.y, 0.0f});
    }
    if (pointsCount >= 2)
        if (EdgeCollider2D* e = edgeCollider.get()) e->set_points(points);
}

// Prefers the position held by the renderer and falls back to the stored points when there is no
// renderer or it holds fewer positions. An empty line yields the origin.
glm::vec2 Line::GetLastPoint() const {
    if (LineRenderer* lr = lineRenderer.get(); lr && pointsCount > 0 && lr->position_count() >= pointsCount) {
        const glm::vec3 p = lr->get_position(pointsCount - 1);
        return {p.x, p.y};
    }
    return points.empty() ? glm::vec2(0.0f) : points.back();
}

void Line::UsePhysics(bool usePhysics) {
    if (Rigidbody2D* rb = rigidBody.get()) rb->set_is_kinematic(!usePhysics);
}

void Line::SetLineColor(const Gradient& colorGradient) {
    if (LineRenderer* lr = lineRenderer.get()) lr->colorGradient = colorGradient;
}

void Line::SetPointsMinDistance(float distance) { pointsMinDistance = distance; }

void Line::SetLineWidth(float width) {
    if (LineRenderer* lr = lineRenderer.get()) {
        lr->startWidth = width;
        lr->endWidth = width;
    }
    // Half the width makes the colliders match the drawn stroke: width 0.3 gives radius 0.15.
    // Circles already added keep their old radius, so the width must be set before the first
    // AddPoint.
    circleColliderRadius = width / 2.0f;
    if (EdgeCollider2D* e = edgeCollider.get()) e->set_edge_radius(width / 2.0f);
}

}  // namespace sy
