#pragma once
// The close button of a full-screen ad: a click closes the overlay it belongs to.
#include "platform/input/input.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class AdCloseButton : public Behaviour, public PointerClickHandler {
public:
    static void describe(Describe<AdCloseButton>&) {}
    void on_pointer_click() override;
};

}  // namespace sy
