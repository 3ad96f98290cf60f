#pragma once
// An in-scene billboard whose texture holds four pictures stacked vertically: each stays `stayTime`
// seconds, then the texture scrolls up to the next one.
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class BannerControl : public Behaviour {
public:
    float stayTime = 10.0f;
    float currentTime = 0.0f;
    bool count = true;
    std::string texture;
    int nrOfParts = 4;
    int currentPart = 1;
    float currentOffset = 0.0f;
    float waitPeriod = 0.0f;

    static void describe(Describe<BannerControl>& d);
    void start() override;

private:
    Routine Cycle();
    void set_offset(float v);
};

}  // namespace sy
