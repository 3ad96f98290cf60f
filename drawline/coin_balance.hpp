#pragma once
// The coin balance in the corner of the Draw Line screen: shows the save record's coins and follows them
// as rewards arrive.
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class CoinBalance : public Behaviour {
public:
    Handle<Text> text;

    static void describe(Describe<CoinBalance>& d) { d.field("text", &CoinBalance::text); }
    void update() override;

private:
    int shown_ = -1;
};

}  // namespace sy
