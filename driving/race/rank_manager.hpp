#pragma once
// Keeps the live ranking of a race: ten times a second every racer is ordered by the path distance it still
// has to cover, and each racer's rank is written. A racer that has crossed the finish line keeps the place
// it finished in: the finished come first, in the order they crossed. Exists only in races; elsewhere it
// removes itself.
#include <utility>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class VehicleStats;

class RankManager : public Behaviour {
public:
    static void describe(Describe<RankManager>& d);

    // The live rank manager of the scene, or none.
    static RankManager* Instance();
    // The places that win a race; the player finishing further back has lost it.
    static constexpr int kWinningPlaces = 1;

    std::vector<float> temp;  // the remaining distances in rank order after the last update

    int TotalRacers() const { return static_cast<int>(distances_.size()); }
    // The racers in the order they were found in the scene (not the rank order).
    std::vector<VehicleStats*> GetRacerVehicles() const;
    void StopUpdatingRanks();
    void UpdateRanks();

    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    Routine StartRanking();
    std::vector<Handle<VehicleStats>> racers;
    // Racer and remaining distance, in the racers' order.
    std::vector<std::pair<Handle<VehicleStats>, float>> distances_;
};

}  // namespace sy
