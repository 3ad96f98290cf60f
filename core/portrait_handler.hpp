#pragma once
// The scene between the landscape menus and the portrait Parking Jam game: turns the screen, shows the
// matching loading view and transition artwork, then opens the game or the main menu.
#include "platform/scene/game_object.hpp"

namespace sy {

class PortraitHandler : public Behaviour {
public:
    int loadingTime = 5;
    Handle<GameObject> portraitLoading;
    Handle<GameObject> portraitfiller;
    Handle<GameObject> landscapeLoading;
    Handle<GameObject> landscapefiller;
    Handle<GameObject> landToPort;
    Handle<GameObject> PortToLand;

    void start() override;

    static void describe(Describe<PortraitHandler>& d) {
        d.field("loadingTime", &PortraitHandler::loadingTime)
            .field("portraitLoading", &PortraitHandler::portraitLoading)
            .field("portraitfiller", &PortraitHandler::portraitfiller)
            .field("landscapeLoading", &PortraitHandler::landscapeLoading)
            .field("landscapefiller", &PortraitHandler::landscapefiller)
            .field("landToPort", &PortraitHandler::landToPort)
            .field("PortToLand", &PortraitHandler::PortToLand);
    }

private:
    Routine SceneChange(std::string target);
    Routine AdReload();
};

}  // namespace sy
