/*
 * Wins the level when a body tagged Player enters the trigger. The win is claimed on contact, so a
 * failure during the following second is refused, while the controller's Finish, which starts the
 * reward sequence, runs only after that delay.
 */
#include "drawline/finish.hpp"

#include "drawline/drawline_game_play.hpp"
#include "platform/physics2d/collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void Finish::describe(Describe<Finish>& d) {
    d.field("particles", &Finish::particles)
        .field("finishFlag", &Finish::finishFlag)
        .field("mileStoneFlag", &Finish::mileStoneFlag)
        .op("LevelComplete", &Finish::LevelComplete);
}

void Finish::awake() {
    if (GameObject* g = particles.get()) g->set_active(false);
    if (GameObject* g = finishFlag.get()) g->set_active(false);
    if (GameObject* g = mileStoneFlag.get()) g->set_active(true);
}

void Finish::on_trigger_enter_2d(Collider2D& other) {
    Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb || !rb->game_object().compare_tag("Player") || flag) return;
    // A car that failed on its way here (a spike, a fall) does not win after all.
    if (Drawline_GamePlay* gp = Drawline_GamePlay::instance(); gp && !gp->ClaimOutcome(true)) return;
    // Keeps the celebration and the delayed call to a single run when further contacts reach the
    // trigger.
    flag = true;
    if (GameObject* g = particles.get()) g->set_active(true);
    if (GameObject* g = finishFlag.get()) g->set_active(true);
    if (GameObject* g = mileStoneFlag.get()) g->set_active(false);
    if (Drawline_GamePlay* gp = Drawline_GamePlay::instance()) gp->PlaySound(gp->Sfx.confeti);
    // This name has to match the operation registered in describe.
    invoke("LevelComplete", 1.0f);
}

void Finish::LevelComplete() {
    if (Drawline_GamePlay* gp = Drawline_GamePlay::instance()) gp->Finish();
}

}  // namespace sy
