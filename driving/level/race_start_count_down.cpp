/*
 * Runs the start countdown as coroutines: a main sequence steps through the numbers, while side
 * routines it starts do the camera cuts and the later clean-up. The long and short forms share
 * show_number for each step and both end in go, which gives the player control, lowers running_
 * and calls the caller's callback. Scene objects are reached through handles, and an empty one
 * just skips its part.
 */
#include "driving/level/race_start_count_down.hpp"

#include <algorithm>

#include "core/screen_fader.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void RaceStartCountDown::describe(Describe<RaceStartCountDown>& d) {
    // thisAudioSource and running_ are not listed: start() looks up the first, and the sequences
    // keep the second.
    d.field("coinCounterObj", &RaceStartCountDown::coinCounterObj)
        .field("redLight", &RaceStartCountDown::redLight)
        .field("yellowLight", &RaceStartCountDown::yellowLight)
        .field("greenLight", &RaceStartCountDown::greenLight)
        .field("countDownText", &RaceStartCountDown::countDownText)
        .field("threeImage", &RaceStartCountDown::threeImage)
        .field("twoImage", &RaceStartCountDown::twoImage)
        .field("oneImage", &RaceStartCountDown::oneImage)
        .field("goImage", &RaceStartCountDown::goImage)
        .field("threeSfx", &RaceStartCountDown::threeSfx)
        .field("twoSfx", &RaceStartCountDown::twoSfx)
        .field("oneSfx", &RaceStartCountDown::oneSfx)
        .field("goSfx", &RaceStartCountDown::goSfx)
        .field("countdownCamsContainer", &RaceStartCountDown::countdownCamsContainer)
        .field("cam1", &RaceStartCountDown::cam1)
        .field("cam2", &RaceStartCountDown::cam2)
        .field("cam3", &RaceStartCountDown::cam3)
        .field("girl", &RaceStartCountDown::girl)
        .field("cars", &RaceStartCountDown::cars)
        .field("gameController", &RaceStartCountDown::gameController)
        .field("shortStepSeconds", &RaceStartCountDown::shortStepSeconds);
}

namespace {
void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->set_active(on);
}
// Switches on the lamp's first child only; the lamp object itself is shown beforehand by the
// sequence. A lamp without children stays as it is.
void light(const Handle<GameObject>& lamp) {
    if (GameObject* g = lamp.get(); g && g->child_count() > 0) g->child(0)->set_active(true);
}
}  // namespace

void RaceStartCountDown::start() {
    thisAudioSource = game_object().get_component<AudioSource>();
    show(girl, false);
    show(cars, false);
}

// The callback is passed by value, so the coroutine's frame owns it through the waits, after this
// call has returned.
void RaceStartCountDown::StartCountDown(std::function<void()> onComplete) { start_routine(CountDownSequence(std::move(onComplete))); }

void RaceStartCountDown::StartShortCountDown(std::function<void()> onComplete) {
    start_routine(ShortCountDownSequence(std::move(onComplete)));
}

void RaceStartCountDown::cams_off() {
    show(cam1, false);
    show(cam2, false);
    show(cam3, false);
}

void RaceStartCountDown::images_off() {
    show(threeImage, false);
    show(twoImage, false);
    show(oneImage, false);
    show(goImage, false);
}

void RaceStartCountDown::play(const std::string& clip) {
    if (thisAudioSource && !clip.empty()) thisAudioSource->play_one_shot(clip);
}

// Copies the car's pose once; the container does not follow the car afterwards, so FadeCut(2)
// calls this again before its camera shows. Without a container or a car nothing moves.
void RaceStartCountDown::move_cams_to_car() {
    GameObject* box = countdownCamsContainer.get();
    GameObject* owner = gameController.get();
    Vela_GameController* gc = owner ? owner->get_component<Vela_GameController>() : nullptr;
    GameObject* car = gc ? gc->player.get() : nullptr;
    if (!box || !car) return;
    box->set_position(car->position());
    box->set_rotation(car->rotation());
}

Routine RaceStartCountDown::FadeCut(int cam) {
    if (ScreenFader* f = ScreenFader::Instance()) f->FadeInOut(1.0f, 0.0f, {}, {});
    // Half a second, the same as the caller's own wait after starting this routine, so the cut
    // falls together with the next number. A cam of 0 leaves all three countdown cameras off.
    co_await wait_seconds(0.5f);
    if (cam == 2) move_cams_to_car();
    cams_off();
    if (cam == 2) show(cam2, true);
    if (cam == 3) show(cam3, true);
}

// A routine of its own, so that go can release the car without waiting for the clean-up. A what of
// 0 hides the lamps and the text, anything else the number images.
Routine RaceStartCountDown::Later(float seconds, int what) {
    co_await wait_seconds(seconds);
    if (what == 0) {
        show(redLight, false);
        show(yellowLight, false);
        show(greenLight, false);
        if (Text* t = countDownText.get()) t->game_object().set_active(false);
    } else {
        images_off();
    }
}

void RaceStartCountDown::show_number(const char* value, const Handle<GameObject>& image, const std::string& clip) {
    if (Text* t = countDownText.get()) {
        t->game_object().set_active(true);
        t->set_text(value);
    }
    // All images go off before the new one comes on, so two numbers never show together.
    images_off();
    show(image, true);
    play(clip);
}

// "GO!": the lamps and the text go 1 s later, the number images 0.5 s after that; the car is released now.
void RaceStartCountDown::go(std::function<void()> onComplete) {
    show(girl, false);
    show_number("GO!", goImage, goSfx);
    show(coinCounterObj, true);
    start_routine(Later(1.0f, 0));
    start_routine(Later(1.5f, 1));
    if (VehicleController* v = VehicleSettings::of(app()).active_player.get()) v->SetCanControl(true);
    // Lowered before the callback, so that code called from there no longer counts this sequence
    // in running().
    --running_;
    if (onComplete) onComplete();
}

// Each number holds for 3 s plus the 0.5 s of the cut: "3" at 0 s, "2" at 3.5 s, "1" at 7 s and
// "GO!" at 10.5 s.
Routine RaceStartCountDown::CountDownSequence(std::function<void()> onComplete) {
    // A count rather than a flag: if two sequences overlap, running() stays true until both have
    // reached go.
    ++running_;
    // 0: "3"
    move_cams_to_car();
    show(girl, true);
    show(cars, true);
    cams_off();
    show(cam1, true);
    show(redLight, true);
    show(yellowLight, true);
    show(greenLight, true);
    light(redLight);
    show_number("3", threeImage, threeSfx);
    co_await wait_seconds(3.0f);
    // 1: cut to the second camera
    start_routine(FadeCut(2));
    co_await wait_seconds(0.5f);
    // 2: "2"
    light(yellowLight);
    show_number("2", twoImage, twoSfx);
    co_await wait_seconds(3.0f);
    // 3
    start_routine(FadeCut(3));
    co_await wait_seconds(0.5f);
    // 4: "1"
    light(greenLight);
    show_number("1", oneImage, oneSfx);
    co_await wait_seconds(3.0f);
    // 5: the chase camera takes over
    start_routine(FadeCut(0));
    co_await wait_seconds(0.5f);
    // 6: "GO!"
    go(std::move(onComplete));
}

// With a step of 0.5 s, "2" comes at 0.5 s, "1" at 1 s and "GO!" at 1.5 s. A negative step counts
// as zero.
Routine RaceStartCountDown::ShortCountDownSequence(std::function<void()> onComplete) {
    ++running_;
    // The player has just seen the start: no cameras, no fades, no flag person; the chase camera stays on.
    const float step = std::max(0.0f, shortStepSeconds);
    move_cams_to_car();  // the gantry over the start line
    cams_off();
    show(cars, true);
    show(redLight, true);
    show(yellowLight, true);
    show(greenLight, true);
    light(redLight);
    show_number("3", threeImage, threeSfx);
    co_await wait_seconds(step);
    light(yellowLight);
    show_number("2", twoImage, twoSfx);
    co_await wait_seconds(step);
    light(greenLight);
    show_number("1", oneImage, oneSfx);
    co_await wait_seconds(step);
    go(std::move(onComplete));
}

}  // namespace sy
