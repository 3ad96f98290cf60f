#pragma once
// One drawn line: its accepted points, drawn by a line renderer, with an edge chain through them and one
// circle per point, on a body that stays kinematic while the finger is down and falls once released.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics2d/layer_mask.hpp"
#include "platform/render/material.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class LineRenderer;
class EdgeCollider2D;
class Rigidbody2D;
class AudioSource;

class Line : public Behaviour {
public:
    static void describe(Describe<Line>& d);
    static constexpr int kMaxPoints = 501;

    Handle<LineRenderer> lineRenderer;
    Handle<EdgeCollider2D> edgeCollider;
    Handle<Rigidbody2D> rigidBody;
    LayerMask lineLayer;
    std::string markerSound;
    std::vector<glm::vec2> points;
    int pointsCount = 0;
    float pointsMinDistance = 0.2f;
    float circleColliderRadius = 0.0f;
    Handle<AudioSource> audioSource;

    void awake() override;
    void start() override;

    void AddPoint(glm::vec2 newPoint);
    glm::vec2 GetLastPoint() const;
    void UsePhysics(bool usePhysics);
    void SetLineColor(const Gradient& colorGradient);
    void SetPointsMinDistance(float distance);
    void SetLineWidth(float width);
};

}  // namespace sy
