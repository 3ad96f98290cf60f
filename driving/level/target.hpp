#pragma once
// The finish line: reports the completion, brakes the car into a sliding stop, then cuts to the finish scene
// (the car parked at carPos, a celebrating figure, an animated finish camera). In a race it marks each car
// that crosses it as finished, and the player wins only from a winning place; from any other the race is
// lost (reason kBeatenReason) and the car just brakes to a stop.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

class Target : public Behaviour {
public:
    Handle<GameObject> Sparkls;
    Handle<GameObject> dancingcharacter;
    Handle<GameObject> anicam;
    Handle<GameObject> carPos;

    static void describe(Describe<Target>& d) {
        d.field("Sparkls", &Target::Sparkls)
            .field("dancingcharacter", &Target::dancingcharacter)
            .field("anicam", &Target::anicam)
            .field("carPos", &Target::carPos);
    }
    // The failure reason of a race finished behind the winning places.
    static constexpr int kBeatenReason = 3;

    void start() override;
    void fixed_update() override;
    void on_trigger_enter(Collider3D& other) override;
    bool braking() const { return applyBraking; }

private:
    Routine FinishSequence();
    bool applyBraking = false;
    Handle<VehicleController> playerCar;
    Handle<ChaseCamera> vehicleCam;
};

}  // namespace sy
