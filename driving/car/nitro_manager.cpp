/*
 * Keeps the nitro tank and passes the boost state on to the player's VehicleNitro. update() first
 * finds the player, then in each pass reads the inputs, drains or refills the tank and refreshes
 * the HUD from the result. UseNitro and DisableNitro are the shared switches, used by the inputs
 * here and exposed as ops. One instance is kept in the app's state for Instance() to return.
 */
#include "driving/car/nitro_manager.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "driving/car/vehicle_nitro.hpp"
#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

namespace {
struct NitroManagerSlot {
    Handle<NitroManager> instance;
};
}  // namespace

NitroManager* NitroManager::Instance() { return App::current().state<NitroManagerSlot>().instance.get(); }

void NitroManager::awake() {
    auto& slot = app().state<NitroManagerSlot>();
    // The first manager to wake keeps the slot for as long as its handle is set.
    if (!slot.instance) slot.instance = Handle<NitroManager>(this);
}

void NitroManager::on_destroy() {}

// Capped at the top only, so a pickup can't overfill the tank.
void NitroManager::AddNitroAmount(float amount) { currentNitroAmount = std::min(currentNitroAmount + amount, maxNitroAmount); }

void NitroManager::UseNitro() {
    usingNitro = true;
    // The component is optional: without it usingNitro still drains the tank and drives the HUD.
    if (VehicleNitro* n = playerNitro.get()) n->NOS = true;
}

void NitroManager::DisableNitro() {
    usingNitro = false;
    if (VehicleNitro* n = playerNitro.get()) n->NOS = false;
}

void NitroManager::update() {
    // The player may not exist yet, so the search repeats every update until a tagged object with
    // a Rigidbody turns up. Until then inputs, tank and HUD are left alone.
    if (!playerRb) {
        GameObject* p = app().find_with_tag("Player");
        if (!p) return;
        auto* rb = p->get_component<Rigidbody>();
        if (!rb) return;
        player = Handle<GameObject>(p);
        playerRb = Handle<Rigidbody>(rb);
        if (auto* n = p->get_component<VehicleNitro>()) playerNitro = Handle<VehicleNitro>(n);
        return;
    }
    const Input& in = app().input();
    const InputBindings& bindings = InputBindings::of(app());
    // These are press and release events, so usingNitro holds the state between them. Release is
    // handled second and wins if both come in one frame. Empty key names are skipped.
    if (in.get_button_down("NOS") || bindings.pressed(Action::Nitro, in) || (!key.empty() && in.get_key_down(key)) ||
        (!altKey.empty() && in.get_key_down(altKey)))
        UseNitro();
    if (in.get_button_up("NOS") || bindings.released(Action::Nitro, in) || (!key.empty() && in.get_key_up(key)) ||
        (!altKey.empty() && in.get_key_up(altKey)))
        DisableNitro();

    const float dt = app().time().delta_time;
    if (usingNitro) {
        // With the defaults a full tank lasts 20 s and takes 50 s to refill. A press on an empty
        // tank is switched off again right here, in the same update.
        currentNitroAmount -= dt * decreaseSpeed;
        if (currentNitroAmount <= 0.0f) {
            currentNitroAmount = 0.0f;
            DisableNitro();
        }
        const auto& status = GameManager::Instance().GameStatus;
        const Rigidbody* rb = playerRb.get();
        // Being slow or having finished ends the boost even with the input held; it takes a new
        // press to resume. usingNitro is checked again because the tank may just have run dry.
        if (usingNitro && ((rb && glm::length(rb->velocity()) <= 10.0f) || status == "Loose" || status == "Complete")) DisableNitro();
    } else if (autoRefill && currentNitroAmount < maxNitroAmount) {
        currentNitroAmount = std::min(maxNitroAmount, currentNitroAmount + dt * refillSpeed);
    }

    // A tank with no capacity shows as empty instead of dividing by zero.
    const float fill = maxNitroAmount > 0.0f ? currentNitroAmount / maxNitroAmount : 0.0f;
    if (Image* bar = nitroFillBar.get()) bar->set_fill_amount(fill);
    if (Button* b = nitroTriggerBtn.get()) b->set_interactable(currentNitroAmount > 0.0f);
    if (GameObject* flare = nitroFillBarFlare.get()) {
        flare->set_active(usingNitro);
        // The flare follows the fill along x, so half a tank puts it at 316; its y is kept.
        if (usingNitro)
            if (auto* rt = flare->get_component<RectTransform>()) rt->anchoredPosition = {fill * 632.0f, rt->anchoredPosition.y};
    }
}

}  // namespace sy
