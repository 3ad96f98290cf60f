#include "core/back_key.hpp"
#include "core/consent_script.hpp"
#include "core/delayed_counter.hpp"
#include "core/dont_destroy_on_load.hpp"
#include "core/effects_showcase.hpp"
#include "core/fps_maintainer.hpp"
#include "core/level_load_failed.hpp"
#include "core/portrait_handler.hpp"
#include "core/royal_collecting_animation.hpp"
#include "core/royal_collecting_controller.hpp"
#include "core/royal_item_displayer.hpp"
#include "core/screen_fader.hpp"
#include "core/star_fx_controller.hpp"
#include "core/vehicle_model.hpp"
#include "core/vela_demo.hpp"
#include "core/vela_splash_screen.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_core_types(TypeRegistry& types) {
    types.add<VelaDemo>("VelaDemo");
    types.add<BackKey>("BackKey");
    types.add<ConsentScript>("ConsentScript");
    types.add<Vela_SplashScreen>("Vela_SplashScreen");
    types.add<PortraitHandler>("PortraitHandler");
    types.add<FPSMaintainer>("FPSMaintainer");
    types.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    types.add<ScreenFader>("ScreenFader");
    types.add<DelayedCounter>("DelayedCounter");
    types.add<starFxController>("starFxController");
    types.add<RoyalCollectingController>("RoyalCollectingController");
    types.add<RoyalCollectingAnimation>("RoyalCollectingAnimation");
    types.add<RoyalItemDisplayer>("RoyalItemDisplayer");
    types.add<EffectsShowcase>("EffectsShowcase");
    types.add<VehicleModelBuilder>("VehicleModelBuilder");
    types.add<LevelLoadFailed>("LevelLoadFailed");
}

}  // namespace sy
