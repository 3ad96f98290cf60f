#include "core/consent_script.hpp"
#include "core/dont_destroy_on_load.hpp"
#include "core/fps_maintainer.hpp"
#include "core/portrait_handler.hpp"
#include "core/vela_demo.hpp"
#include "core/vela_splash_screen.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_core_types(TypeRegistry& types) {
    types.add<VelaDemo>("VelaDemo");
    types.add<ConsentScript>("ConsentScript");
    types.add<Vela_SplashScreen>("Vela_SplashScreen");
    types.add<PortraitHandler>("PortraitHandler");
    types.add<FPSMaintainer>("FPSMaintainer");
    types.add<DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace sy
