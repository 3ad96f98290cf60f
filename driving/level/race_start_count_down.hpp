#pragma once
// The staged start: a gantry counts "3", "2", "1", "GO!" with one lamp lit per number, the flag person and
// background cars stand at the start, three countdown cameras near the car take turns with a fade at each
// cut, and at "GO!" the player's car is released (10.5 s after the start, in game time). A retry runs the
// short form: the same lamps, numbers and sounds, `shortStepSeconds` apart, seen from the chase camera.
#include <functional>
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

#include "platform/ui/text.hpp"

namespace sy {

class AudioSource;

class RaceStartCountDown : public Behaviour {
public:
    Handle<GameObject> coinCounterObj;
    Handle<GameObject> redLight, yellowLight, greenLight;
    Handle<Text> countDownText;
    Handle<GameObject> threeImage, twoImage, oneImage, goImage;
    std::string threeSfx, twoSfx, oneSfx, goSfx;
    Handle<GameObject> countdownCamsContainer;
    Handle<GameObject> cam1, cam2, cam3;
    Handle<GameObject> girl, cars;
    Handle<GameObject> gameController;  // the object of the level controller, which gives the car
    float shortStepSeconds = 0.5f;      // between the numbers of the short countdown

    static void describe(Describe<RaceStartCountDown>& d);
    void start() override;
    void StartCountDown(std::function<void()> onComplete);
    // "3", "2", "1", "GO!" without the camera cuts, "GO!" 3 x shortStepSeconds after the call.
    void StartShortCountDown(std::function<void()> onComplete);
    bool running() const { return running_ > 0; }

private:
    Routine CountDownSequence(std::function<void()> onComplete);
    Routine ShortCountDownSequence(std::function<void()> onComplete);
    void show_number(const char* value, const Handle<GameObject>& image, const std::string& clip);
    void go(std::function<void()> onComplete);
    Routine FadeCut(int cam);
    Routine Later(float seconds, int what);
    void cams_off();
    void images_off();
    void play(const std::string& clip);
    void move_cams_to_car();
    AudioSource* thisAudioSource = nullptr;
    int running_ = 0;
};

}  // namespace sy
