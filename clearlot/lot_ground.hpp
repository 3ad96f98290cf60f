#pragma once
// The ground round a level's lot: while the level is on, the main camera clears to this colour, so the
// ground costs no drawing at all (a full-screen plane under the lot cost llvmpipe about 2.5 ms a frame).
#include "platform/scene/game_object.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class LotGround : public Behaviour {
public:
    static void describe(Describe<LotGround>& d) { d.field("color", &LotGround::color); }

    Color color{0.44f, 0.68f, 0.31f, 1.0f};

    void on_enable() override;
};

}  // namespace sy
