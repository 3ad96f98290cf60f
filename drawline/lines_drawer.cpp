/*
 * Turns one press, drag and release into a Line and then sets the car going. Each update handles
 * the press, the drawing and the release in that order, with currentLine marking a stroke in
 * progress. A released line with at least two points sets oneTimeDrawFlag, after which update
 * accepts no more strokes. Drawline_GamePlay supplies the pause flag and may clear currentLine
 * from outside, so each step checks the handle again.
 */
#include "drawline/lines_drawer.hpp"

#include "core/game_manager.hpp"
#include "drawline/car_controller.hpp"
#include "drawline/drawline_game_play.hpp"
#include "drawline/line.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void LinesDrawer::describe(Describe<LinesDrawer>& d) {
    d.field("carController", &LinesDrawer::carController)
        .field("externalCarController", &LinesDrawer::externalCarController)
        .field("gamePlay", &LinesDrawer::gamePlay)
        .field("lineTemplate", &LinesDrawer::lineTemplate)
        .field("cantDrawOverLayer", &LinesDrawer::cantDrawOverLayer)
        .field("lineColor", &LinesDrawer::lineColor)
        .field("linePointsMinDistance", &LinesDrawer::linePointsMinDistance)
        .field("lineWidth", &LinesDrawer::lineWidth)
        .op("BeginDraw", &LinesDrawer::BeginDraw)
        .op("Draw", &LinesDrawer::Draw)
        .op("EndDraw", &LinesDrawer::EndDraw);
}

void LinesDrawer::start() {
    // Looked up once here; EndDraw puts the released line on this layer.
    cantDrawOverLayerIndex = app().layer("DontDrawLine");
    if (!cam) cam = Camera::main(app());
}

bool LinesDrawer::pointer_down_this_frame() const {
    const Input& in = app().input();
    if (in.get_mouse_button_down(0)) return true;
    for (const auto& t : in.touches())
        if (t.finger_id == 0 && t.phase == TouchPhase::Began) return true;
    return false;
}

// A cancelled touch counts as a release, otherwise the stroke would stay open after the system
// takes the touch away.
bool LinesDrawer::pointer_up_this_frame() const {
    const Input& in = app().input();
    if (in.get_mouse_button_up(0)) return true;
    for (const auto& t : in.touches())
        if (t.finger_id == 0 && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) return true;
    return false;
}

// The touch with finger id 0 wins over the mouse, so other fingers do not move the pen.
glm::vec2 LinesDrawer::pointer_position() const {
    const Input& in = app().input();
    for (const auto& t : in.touches())
        if (t.finger_id == 0) return t.position;
    return in.mouse_position();
}

bool LinesDrawer::pointer_over_ui() const {
    // A press or release over a button belongs to the button.
    const UiSystem* ui = app().find_system<UiSystem>();
    return ui && ui->is_pointer_over_ui();
}

glm::vec2 LinesDrawer::screen_to_world(glm::vec2 screen) const {
    const Camera* c = cam.get();
    if (!c) return screen;
    // The depth passed is the distance from the camera to the plane z = 0: a camera at z = -10
    // passes 10.
    const glm::vec3 p = c->screen_to_world_point({screen.x, screen.y, -c->game_object().position().z});
    return {p.x, p.y};
}

void LinesDrawer::update() {
    if (pointer_over_ui()) return;
    Drawline_GamePlay* gp = gamePlay.get();
    if (oneTimeDrawFlag || (gp && gp->isPaused)) return;
    // The order lets a press place its first point in the same frame, and lets a release add its
    // final position before the line is closed.
    if (pointer_down_this_frame()) BeginDraw();
    if (currentLine) Draw();
    if (pointer_up_this_frame()) EndDraw();
}

void LinesDrawer::BeginDraw() {
    if (Drawline_GamePlay* gp = gamePlay.get())
        if (GameObject* hand = gp->UI.handPointer.get()) hand->set_active(false);
    GameObject* go = app().instantiate_prefab(lineTemplate, &game_object());
    if (!go) return;
    Line* line = go->get_component<Line>();
    if (!line) {
        app().log().error("The line template \"" + lineTemplate + "\" has no Line");
        // The instance was already created, so it is removed again rather than left in the scene
        // without a Line.
        app().destroy(go);
        return;
    }
    currentLine = line;
    // Kinematic until release, so the line does not fall while it is being drawn. The width below
    // must also be set before Draw adds a point, since each circle takes its radius then.
    line->UsePhysics(false);
    line->SetLineColor(lineColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
}

void LinesDrawer::Draw() {
    Line* line = currentLine.get();
    if (!line) return;
    const glm::vec2 p = screen_to_world(pointer_position());
    Physics2D& phys = app().system<Physics2D>();
    // With a zero direction this tests the spot under the pointer instead of sweeping. For a width
    // of 0.3 the radius is 0.1; a hit skips this position but leaves the stroke open.
    if (phys.circle_cast(p, lineWidth / 3.0f, {0, 0}, 1.0f, cantDrawOverLayer)) return;
    line->AddPoint(p);
    // At 501 points the stroke ends as if released. When the pointer really goes up, EndDraw finds
    // no current line and returns.
    if (line->pointsCount >= Line::kMaxPoints) EndDraw();
}

void LinesDrawer::EndDraw() {
    Line* line = currentLine.get();
    if (!line) return;
    for (AudioSource* a : line->game_object().get_components_in_children<AudioSource>(true)) a->stop();
    // One point makes no segment, so a mere tap is discarded and oneTimeDrawFlag stays unset,
    // leaving the player free to try again.
    if (line->pointsCount <= 1) {
        app().destroy(&line->game_object());
        currentLine.reset();
        return;
    }
    line->game_object().layer = cantDrawOverLayerIndex;
    line->UsePhysics(true);
    currentLine.reset();
    oneTimeDrawFlag = true;

    if (CarController* car = carController.get()) {
        if (AudioSource* s = car->game_object().get_component<AudioSource>()) s->play();
        // Drawline_GamePlay::Resume also reads this flag to decide whether the engine sound should
        // play again.
        car->forceInput = true;
    }
    // The same index for which StartSequence switches the second car on; both cars are released by
    // the one line.
    if (GameManager::Instance().currentDrawLineLevel == 28)
        if (CarController* second = externalCarController.get()) second->forceInput = true;
}

}  // namespace sy
