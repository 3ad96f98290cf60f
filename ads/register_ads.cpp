#include "ads/my_ads_manager.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_ads_types(TypeRegistry& types) {
    types.add<MyAdsManager>("MyAdsManager");
}

}  // namespace sy
