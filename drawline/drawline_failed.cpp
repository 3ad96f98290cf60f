/*
 * Ends the attempt as lost when a body tagged Player enters the trigger, claiming the loss at once
 * and calling OnFailed 0.1 seconds later.
 */
#include "drawline/drawline_failed.hpp"

#include "drawline/drawline_game_play.hpp"
#include "platform/physics2d/collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void DrawLineFailed::describe(Describe<DrawLineFailed>& d) { d.op("Levelfailed", &DrawLineFailed::Levelfailed); }

void DrawLineFailed::on_trigger_enter_2d(Collider2D& other) {
    Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb || !rb->game_object().compare_tag("Player") || failed) return;
    // Past the finish the level is won; a fall from there loses nothing.
    if (Drawline_GamePlay* gp = Drawline_GamePlay::instance(); gp && !gp->ClaimOutcome(false)) return;
    // Set only once the claim has succeeded; from then on further contacts cannot schedule a
    // second Levelfailed.
    failed = true;
    invoke("Levelfailed", 0.1f);
}

void DrawLineFailed::Levelfailed() {
    if (Drawline_GamePlay* gp = Drawline_GamePlay::instance()) gp->OnFailed();
}

}  // namespace sy
