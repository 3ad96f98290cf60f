/*
 * Adds the drawline component classes to the type registry in one call, each under a string
 * spelled like its class.
 */
#include "drawline/car_control.hpp"
#include "drawline/car_controller.hpp"
#include "drawline/check_dropping.hpp"
#include "drawline/drawline_failed.hpp"
#include "drawline/drawline_game_play.hpp"
#include "drawline/drawline_level_data.hpp"
#include "drawline/finish.hpp"
#include "drawline/ground_fill.hpp"
#include "drawline/coin_balance.hpp"
#include "drawline/line.hpp"
#include "drawline/lines_drawer.hpp"
#include "drawline/manager_game.hpp"
#include "drawline/stuck_hint.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// The strings are plain literals, so renaming a class leaves its registered name as it was. A
// further behaviour needs its header included above as well as its own add() here.
void register_drawline_types(TypeRegistry& types) {
    types.add<Drawline_GamePlay>("Drawline_GamePlay");
    types.add<LinesDrawer>("LinesDrawer");
    types.add<Line>("Line");
    types.add<CarController>("CarController");
    types.add<Finish>("Finish");
    types.add<DrawLineFailed>("DrawLineFailed");
    types.add<check_Dropping>("check_Dropping");
    types.add<CarControl>("CarControl");
    types.add<ManagerGame>("ManagerGame");
    types.add<DrawLineLevelData>("DrawLineLevelData");
    types.add<GroundFill>("GroundFill");
    types.add<CoinBalance>("CoinBalance");
    types.add<StuckHint>("StuckHint");
}

}  // namespace sy
