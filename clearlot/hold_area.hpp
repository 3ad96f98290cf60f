#pragma once
// A screen area that reports being held: 1 when the first finger (or the mouse, or the key) goes down on
// it, 0 when the last one lets go. Presses that start while the game stands still (time scale 0) are not
// taken. When the system sends the game away every press is forgotten.
#include <set>
#include <string>

#include "platform/scene/game_object.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/ui/ui_events.hpp"

namespace sy {

class HoldArea : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    static void describe(Describe<HoldArea>& d);

    EventListOf<int> onHold;  // called with 1 on the first press, 0 on the last release
    std::string key = "Space";

    bool held() const { return held_; }

    void update() override;
    void on_disable() override;
    void on_application_pause(bool paused) override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;

private:
    bool accepting() const;
    void refresh();
    void let_go();
    std::set<int> fingers_;
    bool key_held_ = false;
    bool held_ = false;
};

}  // namespace sy
