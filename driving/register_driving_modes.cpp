// The behaviours of the driving modes: race ranking, stunt elements, scene dressing and parking.
#include "driving/ai_cars_spawner.hpp"
#include "driving/barrel_roller.hpp"
#include "driving/camera_angle_changer.hpp"
#include "driving/enforced_anti_roll.hpp"
#include "driving/fix_rotation_trigger.hpp"
#include "driving/gravity_activator.hpp"
#include "driving/mechanic_controller.hpp"
#include "driving/moving_platform.hpp"
#include "driving/roll_trigger.hpp"
#include "driving/vehicle_values_changer.hpp"
#include "driving/rank_manager.hpp"
#include "driving/vehicle_stats.hpp"
#include "driving/ai_auto_steering_adj.hpp"
#include "driving/ai_brake_zone.hpp"
#include "driving/animator_speed_controller.hpp"
#include "driving/axcel_adjuster.hpp"
#include "driving/camera_manager.hpp"
#include "driving/camera_setting.hpp"
#include "driving/child_renaming.hpp"
#include "driving/garage_cut_scene_handler.hpp"
#include "driving/plane_cut_scene_handler.hpp"
#include "driving/delayed_animator_loop.hpp"
#include "driving/destroy_child.hpp"
#include "driving/emission_on_off.hpp"
#include "driving/environment_selection.hpp"
#include "driving/enable_components_in_order.hpp"
#include "driving/enable_disable_event_handler.hpp"
#include "driving/no_fog_on_camera.hpp"
#include "driving/object1.hpp"
#include "driving/opponent_selection.hpp"
#include "driving/opponents_start.hpp"
#include "driving/parking_complete.hpp"
#include "driving/parking_fail.hpp"
#include "driving/parking_surroundings_dressing.hpp"
#include "driving/particle_effect.hpp"
#include "driving/race_rank_text.hpp"
#include "driving/radio.hpp"
#include "driving/random_object_activator.hpp"
#include "driving/shaking_arm.hpp"
#include "driving/skybox_switcher.hpp"
#include "driving/sounds_continuer.hpp"
#include "driving/speed_indicator.hpp"
#include "driving/track_race_path.hpp"
#include "driving/free_roam_level.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// Reached through register_driving_types, which passes its own registry on. Each line ties a class
// to a text name, and here every name is the class name spelled out. The compiler does not check
// the strings, so a class renamed in code keeps its old name in the registry until the string is
// changed too.
void register_driving_modes_types(TypeRegistry& types) {
    types.add<AiCarsSpawner>("AiCarsSpawner");
    types.add<VehicleStats>("VehicleStats");
    // RankManager keeps handles to VehicleStats, the type registered just above, and orders the
    // racers by the distance they have left.
    types.add<RankManager>("RankManager");
    types.add<BarrelRoller>("BarrelRoller");
    types.add<CameraAngleChanger>("CameraAngleChanger");
    types.add<EnforcedAntiRoll>("EnforcedAntiRoll");
    types.add<FixRotationTrigger>("FixRotationTrigger");
    types.add<GravityActivator>("GravityActivator");
    types.add<MechanicController>("MechanicController");
    types.add<MovingPlatform>("MovingPlatform");
    types.add<ParkingSurroundingsDressing>("ParkingSurroundingsDressing");
    // A RollTrigger acts on a car whose body root carries a BarrelRoller, registered above;
    // without that component it logs a message and does nothing.
    types.add<RollTrigger>("RollTrigger");
    types.add<VehicleValuesChanger>("VehicleValuesChanger");
    types.add<Radio>("Radio");
    // The car is looked up by the tag Player while the scene runs, so speed is the one field this
    // type describes.
    types.add<SpeedIndicator>("SpeedIndicator");
    types.add<PlaneCutSceneHandler>("PlaneCutSceneHandler");
    types.add<GarageCutSceneHandler>("GarageCutSceneHandler");
    types.add<EmissionOnOff>("EmissionOnOff");
    types.add<CameraSetting>("CameraSetting");
    types.add<CameraManager>("CameraManager");
    // A second SoundsContinuer destroys its own object in awake while the first is still alive, so
    // a scene that contains one may be loaded again.
    types.add<SoundsContinuer>("SoundsContinuer");
    types.add<DelayedAnimatorLoop>("DelayedAnimatorLoop");
    // ShakingArm describes Hide as an operation under the same name that its on_enable passes to
    // invoke; the two spellings have to stay equal.
    types.add<ShakingArm>("ShakingArm");
    types.add<AnimatorSpeedController>("AnimatorSpeedController");
    types.add<NoFogOnCamera>("NoFogOnCamera");
    types.add<RandomObjectActivator>("RandomObjectActivator");
    types.add<EnableComponentsInOrder>("EnableComponentsInOrder");
    types.add<EnableDisableEventHandler>("EnableDisableEventHandler");
    types.add<DestroyChild>("DestroyChild");
    types.add<ParticleEffect>("ParticleEffect");
    types.add<ChildRenaming>("ChildRenaming");
    types.add<AxcelAdjuster>("AxcelAdjuster");
    types.add<AIAutoSteeringAdj>("AIAutoSteeringAdj");
    types.add<AIBrakeZone>("AIBrakeZone");
    types.add<Object1>("Object1");
    // SkyboxSwitcher describes a list of GameplaySkybox records, which have their own describe but
    // no line in this list, and offers SwitchEnvironment as an operation that takes an environment
    // number.
    types.add<SkyboxSwitcher>("SkyboxSwitcher");
    types.add<EnvironmentSelection>("EnvironmentSelection");
    types.add<ParkingComplete>("ParkingComplete");
    types.add<ParkingFail>("ParkingFail");
    types.add<TrackRacePath>("TrackRacePath");
    types.add<OpponentsStart>("OpponentsStart");
    types.add<OpponentSelection>("OpponentSelection");
    types.add<RaceRankText>("RaceRankText");
    types.add<FreeRoamLevel>("FreeRoamLevel");
}

}  // namespace sy
