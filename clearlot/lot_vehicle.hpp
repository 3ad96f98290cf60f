#pragma once
// A car of the Clear Lot queue. The front car (number 0) drives along the level's exit path and waits at
// the gate; the others follow the car ahead at their gap. While the screen is held the front car leaves
// through the gate and follows the route out of the level. Kinematic until the traffic hits it.
#include <memory>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class LotManager;
class MeshRenderer;

class LotVehicle : public Behaviour {
public:
    static void describe(Describe<LotVehicle>& d);

    std::vector<Handle<GameObject>> wayPoints;  // the route after the gate
    std::vector<Handle<GameObject>> exitPath;   // the last point is the gate
    Handle<MeshRenderer> renderer;
    Handle<GameObject> target;                  // the car this one follows
    Handle<GameObject> particles;               // switched on when the car leaves
    bool isCrashed = false;
    bool isExited = false;                      // 0.5 s after the gate: the traffic ignores it from then on
    float speed = 1.0f;
    float distance = 2.5f;                      // gap to the car ahead; half of it is the gate zone
    int ID = 0;                                 // 0 front, n > 0 n-th behind, -1 left
    bool brake = false;
    int current = 0;
    int currentExitPathWP = 0;
    Handle<LotManager> lotManager;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_stay(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;

    void ChangeMat(const std::shared_ptr<Material>& mat);
    void MoveToExitGate();
    void FollowCar();

private:
    Routine SetUp();
    Routine MarkExited();
    void advance_exit_point();
    bool exit_path_finished() const { return currentExitPathWP >= static_cast<int>(exitPath.size()); }
    void MoveCarOnTrack();
    // The queue car a "Car" collider belongs to, or nullptr.
    static LotVehicle* car_of(Collider3D& c);
};

}  // namespace sy
