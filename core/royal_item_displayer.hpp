#pragma once
// The coin counter the flying coins land in: counts every coin that arrives and pulses.
#include <string>

#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class RoyalItemDisplayer : public Behaviour {
public:
    // The counter that started last.
    static RoyalItemDisplayer* instance();

    Handle<Text> _itemDisplay;
    int _itemQuantity = 0;
    std::string nameItem;

    void AddItem(int quantity);

    void start() override;

    static void describe(Describe<RoyalItemDisplayer>& d) {
        d.field("_itemDisplay", &RoyalItemDisplayer::_itemDisplay)
            .field("nameItem", &RoyalItemDisplayer::nameItem)
            .op("AddItem", &RoyalItemDisplayer::AddItem);
    }
};

}  // namespace sy
