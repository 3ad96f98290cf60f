// The open-road levels after the first three do not share one road: some bend, some carry traffic both
// ways in two lanes, and some hide the approach behind a parked bus.
#include <cmath>
#include <map>
#include <set>

#include "tests/clearlot/clearlot_support.hpp"

namespace sy::test {
namespace {

TEST_F(ClearLotTest, OpenRoadsBendCarryTrafficBothWaysAndHideBehindABus) {
    std::set<std::vector<std::pair<int, int>>> shapes;
    int bends = 0, two_way = 0, buses = 0, open = 0;
    for (int number = 4; number <= 24; ++number) {
        start_level(number);
        ClearLotLevel* lv = level(number);
        ASSERT_NE(lv, nullptr);
        if (lv->loopInTrack) continue;
        ++open;
        const glm::vec3 gate = lv->exitPath.back()->position();
        std::vector<std::pair<int, int>> road;
        bool bends_here = false;
        for (const auto& w : lv->vehicleWaypoints) {
            const glm::vec3 p = w->position();
            road.push_back({static_cast<int>(std::lround(p.x * 10)), static_cast<int>(std::lround(p.z * 10))});
            // a stretch of road running away from the camera, beside the lot
            bends_here |= p.z > gate.z + 10.0f && std::abs(p.x - gate.x) < 20.0f;
        }
        shapes.insert(road);
        bends += bends_here;

        // Which ways the traffic crosses in front of the gate over a while.
        bool rightwards = false, leftwards = false;
        std::map<Vehicle*, float> last_x;
        for (int f = 0; f < 60 * 12; ++f) {
            step(1);
            for (Vehicle* v : traffic()) {
                const glm::vec3 p = v->game_object().position();
                if (std::abs(p.x - gate.x) < 1.0f && std::abs(p.z - gate.z) < 4.0f && last_x.count(v)) {
                    rightwards |= p.x > last_x[v] + 1e-3f;
                    leftwards |= p.x < last_x[v] - 1e-3f;
                }
                last_x[v] = p.x;
            }
        }
        EXPECT_TRUE(rightwards) << "level " << number << ": no traffic comes by the gate from the left";
        two_way += rightwards && leftwards;

        if (GameObject* bus = obj("Levels/Level " + std::to_string(number) + "/Road/ParkedBus")) {
            // on the near side of the road, to the left of the gate: it hides the traffic coming from there
            EXPECT_LT(bus->position().x, gate.x - 2.0f) << "level " << number;
            EXPECT_LT(bus->position().z, gate.z + 1.0f) << "level " << number;
            ++buses;
        }
    }
    EXPECT_GE(open, 8);
    EXPECT_GE(static_cast<int>(shapes.size()), 4) << "the open roads share too few shapes";
    EXPECT_GE(bends, 3);
    EXPECT_GE(two_way, 3);
    EXPECT_GE(buses, 3);
}

}  // namespace
}  // namespace sy::test
