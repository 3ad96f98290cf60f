#pragma once
// A Parking Jam vehicle. It moves only along its own long axis: a swipe drives it forward or backward under
// physics until it hits something (then it is pushed back a little and stops) or crosses the lot edge;
// on the ring road the tween engine carries it round to the barrier, where it counts as parked out.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioSource;
class ParkingJamLevel;
class Rigidbody;
class StayScript;
class SwipeManager;
struct SaveData;

class MovementScript : public Behaviour {
public:
    static void describe(Describe<MovementScript>& d);

    bool isCarOutVehicle = false;
    int prefabIndex = 0;
    float speed = 1.0f;
    float reverseDistance = 0.35f;
    float frontExplosionEffectDist = 2.0f;
    float backExplosionEffectDist = 2.0f;
    bool forwardAlongPositiveX = false;
    bool forwardAlongNegativeX = false;
    bool forwardAlongPositiveZ = false;
    bool forwardAlongNegativeZ = false;
    bool MoveForward = false;
    bool MoveBackward = false;
    bool startMoving = false;
    Handle<GameObject> pointsObj;
    Handle<GameObject> arm;
    Handle<GameObject> explosionEffect;
    Handle<GameObject> tyresTrail;
    Handle<GameObject> bodyParent;
    std::vector<Handle<GameObject>> waypointsArr;
    std::vector<Handle<GameObject>> points;
    std::vector<Handle<GameObject>> parkingWalls;
    bool isWaiting = false;
    bool boundaryFlag = false;
    std::vector<int> indexArr{0, 0};
    std::vector<Handle<GameObject>> angryEmojies;
    std::vector<Handle<GameObject>> happyEmojies;
    std::vector<float> time1;
    std::vector<float> time2;
    int waypointIndex = 0;
    int timeIndex = 0;
    Handle<Rigidbody> rb;
    bool stayBool = true;
    Handle<GameObject> granny;
    glm::vec3 reSpawnPos{0.0f};
    glm::quat reSpawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FrontBackpointDistance = 3.0f;
    float BackPointReverseDistance = 1.75f;
    float VehicleMoveSpeed = 18.0f;
    float VehicleMoveTime = 0.8f;
    int EngineAudioSrcIndex = -1;
    bool hasHitTheGranny = false;
    Handle<SwipeManager> _swipeManager;
    SaveData* _saveData = nullptr;
    Handle<ParkingJamLevel> _parkingJamLevel;
    Handle<StayScript> point0;
    Handle<StayScript> point1;
    bool isVehicleReady = false;
    bool movingVehicleLayerTag = false;
    // Counted out at the barrier arm (a vehicle is counted once).
    bool parkedOut = false;

    void on_enable() override;
    void start() override;
    void update() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_stay(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;
    void on_collision_enter(const Collision3D& c) override;
    void on_collision_stay(const Collision3D& c) override;

    void EnableFunction();
    void ResetPos();
    void ReversingAfterCollision();
    AudioSource* AvailableAudioSrc();
    AudioSource* AvailableEngineSrc();
    void myMoveToPathForward();
    void myMoveToPathBackward();

    bool along_x() const { return forwardAlongPositiveX || forwardAlongNegativeX; }
    bool along_z() const { return forwardAlongPositiveZ || forwardAlongNegativeZ; }

private:
    void RouteStep(const std::vector<float>& times, bool forward_route);
    void ReachRoad();
    void CrossLotEdge();
    void HitHurdle(GameObject& hurdle);
    void HitVehicle(GameObject& other);
    static GameObject& WalkerOf(GameObject& hit);
    void HitGranny(GameObject& walker);
    void PlayCrashEffect();
    void PlayRandom(const std::vector<Handle<GameObject>>& effects, int count);
    void Stop();
    void SetLayer(const char* name);
    void ApplyAxisConstraints();
    SwipeManager* controller();
    // The level's lot edge, so a vehicle that somehow passed the road's sensors is still taken over.
    bool BeyondRoad() const;
};

}  // namespace sy
