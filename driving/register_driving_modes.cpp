// The behaviours of the driving modes: race ranking, stunt elements, scene dressing and parking.
#include "driving/race/ai_cars_spawner.hpp"
#include "driving/car/barrel_roller.hpp"
#include "driving/camera/camera_angle_changer.hpp"
#include "driving/car/enforced_anti_roll.hpp"
#include "driving/stunts/fix_rotation_trigger.hpp"
#include "driving/stunts/gravity_activator.hpp"
#include "driving/stunts/mechanic_controller.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/stunts/roll_trigger.hpp"
#include "driving/car/vehicle_values_changer.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "driving/race/ai_auto_steering_adj.hpp"
#include "driving/race/ai_brake_zone.hpp"
#include "driving/dressing/animator_speed_controller.hpp"
#include "driving/car/axcel_adjuster.hpp"
#include "driving/camera/camera_manager.hpp"
#include "driving/camera/camera_setting.hpp"
#include "driving/dressing/child_renaming.hpp"
#include "driving/level/garage_cut_scene_handler.hpp"
#include "driving/level/plane_cut_scene_handler.hpp"
#include "driving/dressing/delayed_animator_loop.hpp"
#include "driving/hud/destroy_child.hpp"
#include "driving/dressing/emission_on_off.hpp"
#include "driving/level/environment_selection.hpp"
#include "driving/hud/enable_components_in_order.hpp"
#include "driving/hud/enable_disable_event_handler.hpp"
#include "driving/camera/no_fog_on_camera.hpp"
#include "driving/dressing/object1.hpp"
#include "driving/race/opponent_selection.hpp"
#include "driving/race/opponents_start.hpp"
#include "driving/parking/parking_complete.hpp"
#include "driving/parking/parking_fail.hpp"
#include "driving/parking/parking_surroundings_dressing.hpp"
#include "driving/dressing/particle_effect.hpp"
#include "driving/race/race_rank_text.hpp"
#include "driving/race/race_results.hpp"
#include "driving/dressing/radio.hpp"
#include "driving/dressing/random_object_activator.hpp"
#include "driving/hud/shaking_arm.hpp"
#include "driving/dressing/skybox_switcher.hpp"
#include "driving/dressing/sounds_continuer.hpp"
#include "driving/hud/reset_car_offer.hpp"
#include "driving/hud/speed_indicator.hpp"
#include "driving/hud/landing_feedback.hpp"
#include "driving/camera/speed_fov.hpp"
#include "driving/track/track_race_path.hpp"
#include "driving/free_roam/free_roam_level.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// Called by register_driving_types with the registry it is filling itself, after its own classes
// are in. Each line pairs a class with a string that repeats its spelling, and no name occurs
// twice here or is shared with that function. A new behaviour needs its header included above,
// because the template argument must be a declared type, and one line here. No call uses the
// result of another.
void register_driving_modes_types(TypeRegistry& types) {
    types.add<AiCarsSpawner>("AiCarsSpawner");
    // A fresh VehicleStats holds -1 for both its start and its finish time, so RaceTime() gives -1
    // until both are set to zero or more. With a start at 12.5 s and a finish at 80.0 s it gives
    // 67.5. A new racer must therefore not be read as one with a time of zero.
    types.add<VehicleStats>("VehicleStats");
    types.add<RankManager>("RankManager");
    types.add<BarrelRoller>("BarrelRoller");
    types.add<CameraAngleChanger>("CameraAngleChanger");
    types.add<EnforcedAntiRoll>("EnforcedAntiRoll");
    types.add<FixRotationTrigger>("FixRotationTrigger");
    types.add<GravityActivator>("GravityActivator");
    types.add<MechanicController>("MechanicController");
    types.add<MovingPlatform>("MovingPlatform");
    types.add<ParkingSurroundingsDressing>("ParkingSurroundingsDressing");
    types.add<RollTrigger>("RollTrigger");
    types.add<VehicleValuesChanger>("VehicleValuesChanger");
    types.add<Radio>("Radio");
    types.add<SpeedIndicator>("SpeedIndicator");
    types.add<LandingFeedback>("LandingFeedback");
    types.add<SpeedFov>("SpeedFov");
    types.add<ResetCarOffer>("ResetCarOffer");
    types.add<PlaneCutSceneHandler>("PlaneCutSceneHandler");
    types.add<GarageCutSceneHandler>("GarageCutSceneHandler");
    types.add<EmissionOnOff>("EmissionOnOff");
    types.add<CameraSetting>("CameraSetting");
    types.add<CameraManager>("CameraManager");
    types.add<SoundsContinuer>("SoundsContinuer");
    types.add<DelayedAnimatorLoop>("DelayedAnimatorLoop");
    types.add<ShakingArm>("ShakingArm");
    types.add<AnimatorSpeedController>("AnimatorSpeedController");
    types.add<NoFogOnCamera>("NoFogOnCamera");
    types.add<RandomObjectActivator>("RandomObjectActivator");
    types.add<EnableComponentsInOrder>("EnableComponentsInOrder");
    types.add<EnableDisableEventHandler>("EnableDisableEventHandler");
    types.add<DestroyChild>("DestroyChild");
    types.add<ParticleEffect>("ParticleEffect");
    types.add<ChildRenaming>("ChildRenaming");
    // The class, its header and the registered name share the spelling Axcel; a change to one has
    // to be carried through all three, and the string is the one the compiler will not point out.
    types.add<AxcelAdjuster>("AxcelAdjuster");
    // This name and AIBrakeZone write AI in capitals, while AiCarsSpawner above writes Ai. As
    // strings these prefixes differ, so copy the spelling from the class and do not even it out.
    types.add<AIAutoSteeringAdj>("AIAutoSteeringAdj");
    types.add<AIBrakeZone>("AIBrakeZone");
    types.add<Object1>("Object1");
    types.add<SkyboxSwitcher>("SkyboxSwitcher");
    types.add<EnvironmentSelection>("EnvironmentSelection");
    types.add<ParkingComplete>("ParkingComplete");
    types.add<ParkingFail>("ParkingFail");
    types.add<TrackRacePath>("TrackRacePath");
    types.add<OpponentsStart>("OpponentsStart");
    types.add<OpponentSelection>("OpponentSelection");
    // RaceRankText has an empty describe() and declares no data members of its own, so it offers
    // no fields to set and its update() has nothing of its own to carry from one frame to the
    // next.
    types.add<RaceRankText>("RaceRankText");
    types.add<RaceResults>("RaceResults");
    types.add<FreeRoamLevel>("FreeRoamLevel");
}

}  // namespace sy
