#pragma once
// The splash: fixes the run-wide engine settings, loads the save once per run, then opens the next scene.
#include "core/game_enums.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Vela_SplashScreen : public Behaviour {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 2.0f;
    Handle<GameObject> fillBar;
    Handle<GameObject> percentageText;

    void InitializeGame();
    void start() override;

    static void describe(Describe<Vela_SplashScreen>& d) {
        d.field("NextScene", &Vela_SplashScreen::NextScene)
            .field("WaitTime", &Vela_SplashScreen::WaitTime)
            .field("fillBar", &Vela_SplashScreen::fillBar)
            .field("percentageText", &Vela_SplashScreen::percentageText)
            .op("InitializeGame", &Vela_SplashScreen::InitializeGame);
    }

private:
    Routine LoadNext();
};

}  // namespace sy
