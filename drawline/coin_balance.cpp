/*
 * Polls the saved coins on each update and rewrites the text only when the number changed.
 */
#include "drawline/coin_balance.hpp"

#include <string>

#include "core/save_data.hpp"

namespace sy {

void CoinBalance::update() {
    const int coins = SaveData::Instance().Coins;
    if (coins == shown_) return;
    if (Text* t = text.get()) {
        t->set_text(std::to_string(coins));
        // Recorded only after a write, so a missing text is tried again on the next update.
        shown_ = coins;
    }
}

}  // namespace sy
