/*
 * Gives a running replay its on-screen controls and its cameras, while the RunRecorder on the same
 * game object feeds the car. start() builds the buttons, collects the jumps of the track and makes
 * one extra camera that stays off until a shot needs it. update() turns keys into the same toggles
 * the buttons call, keeps the clock and opens the end panel. late_update() lets choose_shot() name
 * a shot in shot_, then reads that name back to place the camera. Pause and speed act through the
 * app's shared time scale, which on_destroy() has to put back.
 */
#include "driving/replay/replay_viewer.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/run_recorder.hpp"
#include "driving/track/track_level.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

namespace {

constexpr int kStripOrder = 20000;        // above the HUD, below the pause menu's card and the ads
constexpr float kCountdownShots = 4.0f;   // seconds from "GO!" the countdown cameras watch
constexpr float kTracksideReach = 45.0f;  // metres from a jump the trackside camera takes over

// Both anchors are the same point, so the size given is the element's full size. The layer is
// copied from the parent, which is how the "UI" layer set on the root reaches the parts below it.
GameObject& element(App& app, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* g = app.create_object(name, &parent);
    g->layer = parent.layer;
    auto* rt = g->add_component<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *g;
}

// The text gets a child object as large as its parent, so the parent must have its RectTransform
// before this is called. It takes no raycasts, which leaves clicks to the button image behind it.
Text& label(App& app, GameObject& parent, const std::string& value, int size) {
    GameObject& g = element(app, parent, "Label", {0.5f, 0.5f}, {0, 0}, parent.get_component<RectTransform>()->sizeDelta);
    auto* t = g.add_component<Text>();
    t->text = value;
    t->fontSize = size;
    t->color = Color::white();
    t->fontStyle = FontStyle::Bold;
    t->raycastTarget = false;
    return *t;
}

// Returns the caption's Text, not the Button, so that a caller can keep it and change the wording
// when the state behind the button changes.
template <class F>
Text& button(App& app, GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 anchor, glm::vec2 pos,
             glm::vec2 size, Color colour, F&& on_click) {
    GameObject& b = element(app, parent, name, anchor, pos, size);
    auto* img = b.add_component<Image>();
    img->color = colour;
    img->cornerRadius = 24.0f;
    b.add_component<Button>()->onClick.add_listener(std::forward<F>(on_click));
    return label(app, b, caption, 38);
}

}  // namespace

void ReplayViewer::start() {
    build_ui();
    // The jumps of the level's driving line, for the trackside camera.
    for (TrackLevel* t : app().find_objects_of_type<TrackLevel>()) {
        // A track that is not built is passed over, so its jumps get no trackside shot.
        if (!t->built()) continue;
        const auto& line = t->build().line;
        for (size_t i = 0; i < line.size(); ++i) {
            // Only the first airborne point after a grounded one starts a jump; the later points
            // of the same flight are skipped, so each flight is counted once.
            if (!line[i].airborne || (i > 0 && line[i - 1].airborne)) continue;
            // Runs j to the last airborne point of this flight. With points 10 to 14 in the air, i
            // is 10, j ends at 14 and the middle is point 12.
            size_t j = i;
            while (j + 1 < line.size() && line[j + 1].airborne) ++j;
            const auto& mid = line[(i + j) / 2];
            // The cross product points sideways across the track. For a track 10 m wide the camera
            // stands 5 + 9 = 14 m to that side of the middle, 3 m up and 6 m back along the line.
            // Both vectors are filled together, so one index serves a jump and its camera.
            const glm::vec3 right = glm::normalize(glm::cross(mid.up, mid.forward));
            jumps_.push_back(mid.position);
            jump_sides_.push_back(mid.position + right * (mid.width * 0.5f + 9.0f) + mid.up * 3.0f - mid.forward * 6.0f);
        }
    }
    GameObject* cam = app().create_object("ReplayCamera");
    auto* c = cam->add_component<Camera>();
    // These values hold only when no chase camera is found below; otherwise all but the field of
    // view are taken over from it, so a cut does not change the sky or what is drawn.
    c->fieldOfView = 50.0f;
    c->farClipPlane = 1500.0f;
    c->depth = 5.0f;
    if (auto* gc = game_object().get_component<Vela_GameController>())
        if (GameObject* rig = gc->vehicleCam.get())
            if (auto* chase = rig->get_component_in_children<Camera>(true)) {
                c->clearFlags = chase->clearFlags;
                c->backgroundColor = chase->backgroundColor;
                c->cullingMask = chase->cullingMask;
                c->farClipPlane = chase->farClipPlane;
                // One above the chase camera, which is never switched off here: the replay camera
                // covers it while enabled and uncovers it when disabled.
                c->depth = chase->depth + 1.0f;
            }
    c->set_enabled(false);
    camera_object_ = Handle<GameObject>(cam);
    camera_ = Handle<Camera>(c);
}

void ReplayViewer::build_ui() {
    App& a = app();
    GameObject* root = a.create_object("ReplayControls");
    root->layer = a.layer("UI");
    root->add_component<Canvas>()->sortingOrder = kStripOrder;
    auto* rt = root->add_component<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    ui_ = Handle<GameObject>(root);
    // Along the bottom, where the driving controls were: the HUD's own lines stay readable above.
    GameObject& strip = element(a, *root, "Strip", {0.5f, 0.0f}, {0, 80}, {1180, 110});
    auto* back = strip.add_component<Image>();
    back->color = Color(0.04f, 0.06f, 0.12f, 0.72f);
    back->cornerRadius = 30.0f;
    GameObject& title = element(a, strip, "Title", {0.5f, 0.5f}, {-440, 0}, {260, 90});
    label(a, title, "REPLAY", 44).color = Color(1.0f, 0.36f, 0.32f, 1.0f);
    GameObject& clock = element(a, strip, "Clock", {0.5f, 0.5f}, {-190, 0}, {220, 90});
    clock_ = Handle<Text>(&label(a, clock, "00:00.00", 42));
    // The buttons hold a handle instead of a bare pointer, and look it up at each click, so a
    // click that comes after the viewer has gone does nothing.
    Handle<ReplayViewer> self(this);
    pause_label_ = Handle<Text>(&button(a, strip, "Pause", "Pause", {0.5f, 0.5f}, {40, 0}, {200, 86}, Color(0.23f, 0.51f, 0.96f, 1.0f), [self] {
        if (ReplayViewer* v = self.get()) v->TogglePause();
    }));
    speed_label_ = Handle<Text>(&button(a, strip, "Speed", "2x", {0.5f, 0.5f}, {230, 0}, {150, 86}, Color(0.98f, 0.49f, 0.08f, 1.0f), [self] {
        if (ReplayViewer* v = self.get()) v->ToggleSpeed();
    }));
    camera_label_ = Handle<Text>(&button(a, strip, "Camera", "Cinematic", {0.5f, 0.5f}, {440, 0}, {240, 86}, Color(0.25f, 0.75f, 0.34f, 1.0f), [self] {
        if (ReplayViewer* v = self.get()) v->ToggleCamera();
    }));
    // When the replay is over: again, race it, or leave.
    GameObject& end = element(a, *root, "End", {0.5f, 0.5f}, {0, -120}, {900, 170});
    auto* end_back = end.add_component<Image>();
    end_back->color = Color(0.04f, 0.06f, 0.12f, 0.8f);
    end_back->cornerRadius = 36.0f;
    auto* gc = game_object().get_component<Vela_GameController>();
    Handle<Vela_GameController> controller(gc);
    button(a, end, "Again", "Again", {0.5f, 0.5f}, {-280, 0}, {240, 110}, Color(0.23f, 0.51f, 0.96f, 1.0f), [self] {
        if (ReplayViewer* v = self.get()) v->Again();
    });
    button(a, end, "Retry", "Race it", {0.5f, 0.5f}, {0, 0}, {240, 110}, Color(0.98f, 0.49f, 0.08f, 1.0f), [controller] {
        if (Vela_GameController* c = controller.get()) c->RetryLevel();
    });
    button(a, end, "Home", "Home", {0.5f, 0.5f}, {280, 0}, {240, 110}, Color(0.25f, 0.75f, 0.34f, 1.0f), [controller] {
        if (Vela_GameController* c = controller.get()) c->MainMenu();
    });
    // Stays hidden until update() sees the recorder report the end of the replay.
    end.set_active(false);
    end_panel_ = Handle<GameObject>(&end);
}

void ReplayViewer::TogglePause() {
    paused_ = !paused_;
    if (Text* t = pause_label_.get()) t->set_text(paused_ ? "Play" : "Pause");
    set_time_scale();
}

void ReplayViewer::ToggleSpeed() {
    // The caption names what the next press gives: going from 1 to 2 changes it from "2x" to "1x".
    speed_ = speed_ > 1.0f ? 1.0f : kFast;
    if (Text* t = speed_label_.get()) t->set_text(speed_ > 1.0f ? "1x" : "2x");
    set_time_scale();
}

void ReplayViewer::ToggleCamera() {
    cinematic_ = !cinematic_;
    if (Text* t = camera_label_.get()) t->set_text(cinematic_ ? "Cinematic" : "Chase");
}

void ReplayViewer::Again() {
    RunRecorder* r = game_object().get_component<RunRecorder>();
    auto* gc = game_object().get_component<Vela_GameController>();
    if (r && gc) gc->PlayReplay(r->replay(), "the replay");
}

// Pause wins over everything. Otherwise a scale of 0, 1 or 2 is replaced by the chosen speed,
// while one such as 0.3 is left to the slow motion that set it; a speed chosen meanwhile takes
// effect once that scale is back at 1.
void ReplayViewer::set_time_scale() {
    Clock& c = app().time();
    if (paused_) c.time_scale = 0.0f;
    // A slow-motion cut of the level sets its own scale; the replay's speed is the scale of the rest.
    else if (c.time_scale == 0.0f || c.time_scale >= 0.99f) c.time_scale = speed_;
}

void ReplayViewer::update() {
    const Input& in = app().input();
    if (in.get_key_down("P")) TogglePause();
    if (in.get_key_down("T")) ToggleSpeed();
    if (in.get_key_down("C")) ToggleCamera();
    const RunRecorder* r = game_object().get_component<RunRecorder>();
    auto* gc = game_object().get_component<Vela_GameController>();
    // The driving controls have nothing to do in a replay.
    if (gc)
        if (GameObject* canvas = gc->vehicleCanvas.get(); canvas && canvas->active_self()) canvas->set_active(false);
    // Repeated each frame because the level can put the scale back to 1 by itself. Once the game
    // has a status, the scale is no longer touched from here.
    if (!paused_ && !GameManager::Instance().GameStatus) set_time_scale();
    // The step count is capped at the finish, so the clock stops there while the car drives on:
    // finish step 2999 gives 3000 steps of 0.02 s, or one minute. Without a finish it keeps
    // counting.
    if (r && r->driving())
        if (Text* t = clock_.get())
            t->set_text(BestTimes::ClockText(static_cast<float>(std::min<int>(r->steps_done(), r->replay().finishStep >= 0 ? r->replay().finishStep + 1 : r->steps_done())) *
                                             r->replay().stepSeconds));
    if (r && r->replay_over() && !end_shown_) {
        end_shown_ = true;
        if (GameObject* e = end_panel_.get()) e->set_active(true);
    }
}

// Falls back to "chase" unless something better applies. Jumps are tested before the countdown, so
// a jump close to the start line takes the shot even in the first seconds.
void ReplayViewer::choose_shot() {
    const RunRecorder* r = game_object().get_component<RunRecorder>();
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    shot_ = "chase";
    if (!cinematic_ || !r || !r->driving() || !car) return;
    const glm::vec3 at = car->game_object().position();
    // The first jump in reach wins, not the nearest, so where two reaches overlap the one stored
    // earlier keeps the camera. The name counts from 1.
    for (size_t i = 0; i < jumps_.size(); ++i)
        if (glm::length(jumps_[i] - at) < kTracksideReach) {
            shot_ = "trackside " + std::to_string(i + 1);
            return;
        }
    const float since_go = static_cast<float>(r->steps_done()) * r->replay().stepSeconds;
    auto* gc = game_object().get_component<Vela_GameController>();
    RaceStartCountDown* countdown = gc ? gc->countDownRefScript.get() : nullptr;
    if (countdown && since_go < kCountdownShots) {
        // Splits the four seconds evenly over three cameras: at 2.0 s, 2.0 / 1.33 is 1.5, so k is
        // 1 and the shot is "countdown 2". The test above keeps k within the array.
        const int k = static_cast<int>(since_go / (kCountdownShots / 3.0f));
        const Handle<GameObject>* cams[] = {&countdown->cam1, &countdown->cam2, &countdown->cam3};
        if (cams[k]->get()) shot_ = "countdown " + std::to_string(k + 1);
    }
}

void ReplayViewer::late_update() {
    choose_shot();
    Camera* c = camera_.get();
    GameObject* cam = camera_object_.get();
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    if (!c || !cam) return;
    // With no shot of its own, or no car to look at, the extra camera goes off and the chase
    // camera shows again.
    const bool own = shot_ != "chase" && car;
    if (c->enabled() != own) c->set_enabled(own);
    if (!own) return;
    glm::vec3 from = cam->position();
    // Both prefixes are ten characters long with their space, so substr(10) leaves the number:
    // "trackside 3" reads index 2. Changing a name in choose_shot() means changing it here as
    // well.
    if (shot_.rfind("trackside ", 0) == 0) {
        from = jump_sides_[static_cast<size_t>(std::stoi(shot_.substr(10)) - 1)];
    } else if (shot_.rfind("countdown ", 0) == 0) {
        auto* gc = game_object().get_component<Vela_GameController>();
        // Used without null checks because choose_shot(), called at the top of this method, names
        // a countdown shot only after finding the controller, the countdown and that camera.
        RaceStartCountDown* countdown = gc->countDownRefScript.get();
        const Handle<GameObject>* cams[] = {&countdown->cam1, &countdown->cam2, &countdown->cam3};
        from = cams[std::stoi(shot_.substr(10)) - 1]->get()->position();
    }
    // Watching the car from where the shot stands.
    const glm::vec3 target = car->game_object().position() + glm::vec3(0.0f, 0.8f, 0.0f);
    cam->set_position(from);
    // With the camera almost on the target there is no usable direction to look in, so it keeps
    // its last rotation.
    if (glm::length(target - from) > 0.1f) cam->look_at(target);
}

// The clock belongs to the app and outlives this object, so a pause or 2x left on would carry into
// whatever comes next. The controls and the camera were created without a parent, so they are
// destroyed by hand.
void ReplayViewer::on_destroy() {
    if (paused_ || app().time().time_scale > 1.0f) app().time().time_scale = 1.0f;
    if (GameObject* g = ui_.get()) app().destroy(g);
    if (GameObject* g = camera_object_.get()) app().destroy(g);
}

}  // namespace sy
