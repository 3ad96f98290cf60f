/*
 * Connects the menu component classes to the string names under which the type registry knows
 * them. The one function just adds entries to the registry it is given; it creates no component
 * and keeps no state.
 */
#include "menus/controls_page.hpp"
#include "menus/coins_reward_offerwall.hpp"
#include "menus/menu_panel.hpp"
#include "menus/mode_selection.hpp"
#include "menus/player_profile_window.hpp"
#include "menus/rewarded_caronvideo.hpp"
#include "menus/vela_offer_wall.hpp"
#include "menus/settings_window.hpp"
#include "menus/bonus_reward_offer_wall.hpp"
#include "menus/vela_daily_rewards.hpp"
#include "menus/vela_level_selection.hpp"
#include "menus/vela_main_menu.hpp"
#include "menus/vela_player_selection.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// The names are literals independent of the classes: renaming a class does not rename its entry,
// and whatever looks a type up by name depends on the string staying as it is.
void register_menus_types(TypeRegistry& types) {
    types.add<Vela_MainMenu>("Vela_MainMenu");
    types.add<ControlsPage>("ControlsPage");
    types.add<ModeSelection>("ModeSelection");
    types.add<CoinsRewardOfferwall>("CoinsRewardOfferwall");
    types.add<MenuPanel>("MenuPanel");
    types.add<Vela_DailyRewards>("Vela_DailyRewards");
    types.add<Vela_PlayerSelection>("Vela_PlayerSelection");
    types.add<Vela_LevelSelection>("Vela_LevelSelection");
    types.add<SettingsWindow>("SettingsWindow");
    types.add<PlayerProfileWindow>("PlayerProfileWindow");
    types.add<Vela_OfferWall>("Vela_OfferWall");
    types.add<RewardedCaronvideo>("RewardedCaronvideo");
    types.add<SpecialRewardOfferWall>("SpecialRewardOfferWall");
}

}  // namespace sy
