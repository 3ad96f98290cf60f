/*
 * Enabling the object starts an endless routine that waits, adds the _EMISSION keyword to the
 * named materials, waits again and removes it.
 */
#include "driving/dressing/emission_on_off.hpp"

#include <algorithm>

#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void EmissionOnOff::on_enable() { start_routine(Blink()); }

Routine EmissionOnOff::Blink() {
    for (;;) {
        // The floor keeps a zero or negative Delay from making a wait of no length.
        co_await wait_seconds(std::max(0.01f, Delay));
        set_emission(true);
        co_await wait_seconds(std::max(0.01f, Delay));
        set_emission(false);
    }
}

void EmissionOnOff::set_emission(bool on) {
    lit_ = on;
    Renderer& r = app().system<Renderer>();
    for (const auto& name : EmissionMaterial) {
        auto m = r.material(name);
        if (!m) continue;
        auto& k = m->keywords;
        const auto it = std::find(k.begin(), k.end(), "_EMISSION");
        // The search keeps the keyword from being added twice.
        if (on && it == k.end()) k.push_back("_EMISSION");
        if (!on && it != k.end()) k.erase(it);
    }
}

}  // namespace sy
