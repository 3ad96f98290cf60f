/*
 * Runs one timed drive on a built track, from the start to a single outcome. Begin clears the
 * previous run, hands the build to a level object, copies a car template onto the start and enters
 * Driving. From then on fixed_update measures headway along the track's line and ends a run that
 * makes none, while OnLevelCheck takes the finish and fail reports; both end the run through
 * finish(). Car and track stay in the scene after an outcome, until End removes them and gives
 * back the saved game mode.
 */
#include "driving/editor/track_run.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/track/track_level.hpp"
#include "driving/track/track_pieces.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void TrackRun::describe(Describe<TrackRun>& d) {
    // These names are the keys a scene document uses; the verifier's generated scene sets
    // "vehicles", so a rename has to be made there too.
    d.inherit<GameControllerBase>();
    d.field("vehicles", &TrackRun::vehicles).field("chaseCamera", &TrackRun::chaseCamera);
}

bool TrackRun::Begin(TrackBuild build, int vehicle_index) {
    // Ending first puts state_ back to Idle and had_mode_ to false, so the mode saved below is the
    // menus' one and not the TIME_TRIAL of a run still going.
    End();
    App& a = app();
    if (vehicles.empty()) {
        a.log().error("TrackRun: no vehicles to drive");
        return false;
    }
    // An index outside the list picks the first car: with 3 vehicles, both 3 and -1 become 0.
    if (vehicle_index < 0 || vehicle_index >= static_cast<int>(vehicles.size())) vehicle_index = 0;
    GameObject* original = vehicles[static_cast<size_t>(vehicle_index)].get();
    if (!original) return false;
    GameManager& gm = GameManager::Instance();
    gm.GameStatus.reset();
    // A drive of its own: the finish and the fail zones end it as in a timed level (never as free roam). The
    // menus' choice of mode comes back when the run ends.
    if (state_ == State::Idle && !had_mode_) saved_mode_ = gm.currentGameMode, had_mode_ = true;
    gm.currentGameMode = GameMode::TIME_TRIAL;

    // At least 1, so progress() never divides by zero. Length, spawn and first piece are all read
    // here because the build is moved into the level below.
    length_ = build.line.empty() ? 1.0f : std::max(1.0f, build.line.back().distance);
    const TrackPose spawn = build.spawn;
    piece_ = build.line.empty() ? 0 : build.line.front().piece;
    GameObject* track = a.create_object("RunTrack");
    // Kept inactive until use_build has run, so the level does not go active without its track.
    track->set_active(false);
    auto* level = track->add_component<TrackLevel>();
    level->use_build(std::move(build));
    track->set_active(true);
    track_ = Handle<GameObject>(track);

    GameObject* car = a.instantiate(*original, spawn.position, spawn.rotation, nullptr);
    car->set_active(true);
    car_ = Handle<GameObject>(car);
    if (auto* rb = car->get_component<Rigidbody>()) {
        // The copy starts at rest with no axis locked, whatever the template's body was set to.
        rb->set_constraints(0);
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    if (auto* v = car->get_component<VehicleController>()) {
        VehicleSettings::of(a).active_player = Handle<VehicleController>(v);
        if (!v->engine_running) v->StartEngine();
        v->SetCanControl(true);
    }
    if (GameObject* rig = chaseCamera.get()) {
        rig->set_active(true);
        if (auto* chase = rig->get_component<ChaseCamera>()) {
            chase->set_target(car);
            chase->snap();
        }
    }
    state_ = State::Driving;
    // The stuck clock starts with the run: a car that never moves off is given up after
    // kStuckSeconds.
    seconds_ = best_ = best_at_ = 0.0f;
    index_ = 0;
    a.log().log("TrackRun: driving from piece " + std::to_string(piece_));
    return true;
}

// May be called at any time, also twice or before any Begin: empty handles are skipped, and the
// mode is restored only if one was saved.
void TrackRun::End() {
    if (GameObject* c = car_.get()) {
        c->set_active(false);
        app().destroy(c);
    }
    if (GameObject* t = track_.get()) {
        t->set_active(false);
        app().destroy(t);
    }
    car_.reset();
    track_.reset();
    if (GameObject* rig = chaseCamera.get()) {
        if (auto* chase = rig->get_component<ChaseCamera>()) chase->RemoveTarget();
        rig->set_active(false);
    }
    state_ = State::Idle;
    if (had_mode_) {
        GameManager& gm = GameManager::Instance();
        gm.currentGameMode = saved_mode_;
        gm.GameStatus.reset();
        had_mode_ = false;
    }
}

const TrackLevel* TrackRun::level() const {
    GameObject* t = track_.get();
    return t ? t->get_component<TrackLevel>() : nullptr;
}

float TrackRun::progress() const {
    // best_ moves in steps and can stop short of length_, so a finished run is set to 1 outright.
    // While driving, 150 of 200 gives 0.75.
    if (state_ == State::Finished) return 1.0f;
    return std::clamp(best_ / length_, 0.0f, 1.0f);
}

void TrackRun::fixed_update() {
    if (state_ != State::Driving) return;
    const TrackLevel* lv = level();
    GameObject* c = car_.get();
    if (!lv || !c) return;
    seconds_ += app().time().fixed_delta_time;
    const auto& line = lv->build().line;
    const int n = static_cast<int>(line.size());
    // The nearest line point from a little behind to well ahead of the last one: headway along the track.
    const glm::vec3 pos = c->position();
    // From index 100 the search covers points 95 to 159. A stretch of track that passes close by
    // but lies further along the line is therefore not picked.
    int best = index_;
    float best_d = 1e9f;
    for (int i = std::max(0, index_ - 5); i < std::min(n, index_ + 60); ++i) {
        const float d = glm::length(line[static_cast<size_t>(i)].position - pos);
        if (d < best_d) best_d = d, best = i;
    }
    // Headway counts only near the road (or the flight over a gap): a car falling past the track below it must
    // not be taken for one that got further, or the piece named where it fell would be a later one.
    const bool near = n > 0 && best_d <= (line[static_cast<size_t>(best)].airborne ? 12.0f : 6.0f);
    if (near) index_ = best;
    // Headway counts once it exceeds the best by more than 1: after 40, the next must be above
    // 40.... Slow gains still add up, because best_ stays put until then. Driving back lowers
    // index_ but leaves best_ and piece_ as they are.
    if (near && index_ < n && line[static_cast<size_t>(index_)].distance > best_ + 1.0f) {
        best_ = line[static_cast<size_t>(index_)].distance;
        best_at_ = seconds_;
        piece_ = line[static_cast<size_t>(index_)].piece;
    }
    // An empty line never yields headway, so such a run ends here too.
    if (seconds_ - best_at_ > kStuckSeconds) {
        app().log().log("TrackRun: stuck at piece " + std::to_string(piece_));
        finish(State::Stuck);
    }
}

void TrackRun::OnLevelCheck(int reasonIndex) {
    // The first report decides: finish() leaves Driving, so later ones are ignored. Reason 0 is
    // the finish, and other values count as a fall.
    if (state_ != State::Driving) return;
    finish(reasonIndex == 0 ? State::Finished : State::Fell);
}

void TrackRun::finish(State s) {
    // Set before the log line below, since OutcomeText() chooses its words by state_.
    state_ = s;
    GameManager::Instance().GameStatus = s == State::Finished ? "Complete" : "Loose";
    if (GameObject* c = car_.get())
        if (auto* v = c->get_component<VehicleController>()) v->SetCanControl(false);
    app().log().log(std::string("TrackRun: ") + (s == State::Finished ? "finished in " + std::to_string(seconds_) + " s" : OutcomeText()));
}

std::string TrackRun::OutcomeText() const {
    // piece_ counts from 0 and the text from 1: piece_ 5 reads "piece 6".
    const std::string where = "piece " + std::to_string(piece_ + 1);
    switch (state_) {
        case State::Finished: return "Finished";
        case State::Fell: return "Fell off at " + where;
        case State::Stuck: return "Got stuck at " + where;
        default: return "";
    }
}

}  // namespace sy
