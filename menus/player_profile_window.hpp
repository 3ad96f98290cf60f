#pragma once
// The profile window of the hub: an avatar picked from the main menu's catalogue (saved at once) and a
// name in any script, trimmed; a name shorter than three characters is refused with a toast.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Image;
class InputField;
class Text;
class Vela_MainMenu;

class PlayerProfileWindow : public Behaviour {
public:
    Handle<Vela_MainMenu> _mainMenu;
    std::vector<Handle<Button>> avatarSelectBtns;
    Handle<Image> previewAvatarFrame;
    Handle<InputField> playerNameIF;
    Handle<Text> messageText;
    Handle<Text> info;

    static void describe(Describe<PlayerProfileWindow>& d);
    void start() override;
    void on_enable() override;

    void Save();
    void SelectAvatar(int index);

private:
    Routine CloseLater();
};

}  // namespace sy
