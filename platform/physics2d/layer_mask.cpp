/*
 * Reads a layer mask from scene JSON. An integer is taken as the bits themselves; a list of names
 * sets one bit for each, so layers 0 and 3 give 1 | 8 = 9, and an empty list gives 0.
 */
#include "platform/physics2d/layer_mask.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void Codec<LayerMask>::read(LayerMask& f, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        f.value = j.get<int>();
        return;
    }
    if (!j.is_array()) detail::type_error("a layer mask (a number or a list of layer names)", j);
    f.value = 0;
    for (const auto& e : j) {
        if (!e.is_string()) detail::type_error("a layer name", e);
        f.value |= 1 << ctx.app().layer(e.get<std::string>());
    }
}

}  // namespace sy
