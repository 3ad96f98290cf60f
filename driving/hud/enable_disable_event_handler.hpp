#pragma once
// Fires configured event lists when its object is switched on and off.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"

namespace sy {

class EnableDisableEventHandler : public Behaviour {
public:
    static void describe(Describe<EnableDisableEventHandler>& d) {
        d.field("onEnableEvent", &EnableDisableEventHandler::onEnableEvent).field("onDisableEvent", &EnableDisableEventHandler::onDisableEvent);
    }
    EventList onEnableEvent;
    EventList onDisableEvent;
    void on_enable() override { onEnableEvent.invoke(); }
    void on_disable() override { onDisableEvent.invoke(); }
};

}  // namespace sy
