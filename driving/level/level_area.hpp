#pragma once
// The area a driving level is played in: the box around its meshes, widened by `margin` at the sides, with a
// kill floor `floorDepth` below the lowest of them (nothing bounds it above: a car may jump as high as it
// likes). The player's car outside it has left the level for good — flown off past the water, or through a
// gap no fail zone covers — so the level is lost at once with the fall reason, as a fail zone would; in free
// roam the car is put back instead. It watches from the moment the player first gets control until the
// level has an outcome. The controller gives every level it switches on one of these.
#include "platform/render/mesh.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class LevelArea : public Behaviour {
public:
    float margin = 40.0f;      // metres beyond the level's meshes at the sides
    float floorDepth = 10.0f;  // metres of the kill floor below the lowest mesh
    static void describe(Describe<LevelArea>& d) { d.field("margin", &LevelArea::margin).field("floorDepth", &LevelArea::floorDepth); }

    // The level's fall reason, as its fail zones report it.
    static constexpr int kFallReason = 1;

    // The area as measured when the level started (its top is open).
    const Bounds& area() const { return area_; }
    bool contains(const glm::vec3& p) const;

    void start() override;
    void fixed_update() override;

private:
    void measure();
    Bounds area_;
    bool armed_ = false;
};

}  // namespace sy
