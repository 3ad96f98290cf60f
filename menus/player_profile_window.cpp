/*
 * Fills the window from the save record and writes the player's choices back to it. The avatar
 * buttons lead to SelectAvatar, which stores and saves its pick at once, while Save checks the
 * typed name before storing it. Both end by asking the main menu to update its profile display.
 * Without a main menu an avatar cannot be picked, but a name can still be saved.
 */
#include "menus/player_profile_window.hpp"

#include "core/helper.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "menus/profile_text.hpp"
#include "menus/vela_main_menu.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void PlayerProfileWindow::describe(Describe<PlayerProfileWindow>& d) {
    d.field("_mainMenu", &PlayerProfileWindow::_mainMenu)
        .field("avatarSelectBtns", &PlayerProfileWindow::avatarSelectBtns)
        .field("previewAvatarFrame", &PlayerProfileWindow::previewAvatarFrame)
        .field("playerNameIF", &PlayerProfileWindow::playerNameIF)
        .field("messageText", &PlayerProfileWindow::messageText)
        .field("info", &PlayerProfileWindow::info)
        .op("Save", &PlayerProfileWindow::Save)
        .op("SelectAvatar", &PlayerProfileWindow::SelectAvatar);
}

void PlayerProfileWindow::start() {
    Vela_MainMenu* menu = _mainMenu.get();
    Handle<PlayerProfileWindow> self(this);
    for (size_t i = 0; i < avatarSelectBtns.size(); ++i) {
        // Empty slots are skipped but still counted, so a button's place in the list stays equal
        // to its avatar's index in the menu's catalogue.
        Button* b = avatarSelectBtns[i].get();
        if (!b) continue;
        if (menu && i < menu->avaterImages.size())
            if (Image* img = b->game_object().get_component<Image>()) img->set_sprite(menu->avaterImages[i]);
        const int index = static_cast<int>(i);
        // The listener holds a handle rather than a raw pointer, so a press after the window is
        // gone finds null and does nothing.
        b->onClick.add_listener([self, index] {
            if (PlayerProfileWindow* w = self.get()) w->SelectAvatar(index);
        });
    }
    // on_enable returns early until the window has started, so the first fill has to be requested
    // here, once the buttons are wired.
    on_enable();
}

// Each opening shows what is saved.
void PlayerProfileWindow::on_enable() {
    if (!started()) return;
    const SaveData& r = SaveData::Instance();
    if (Vela_MainMenu* menu = _mainMenu.get())
        if (Image* preview = previewAvatarFrame.get())
            if (r.playerAvatarIndex >= 0 && r.playerAvatarIndex < static_cast<int>(menu->avaterImages.size()))
                preview->set_sprite(menu->avaterImages[static_cast<size_t>(r.playerAvatarIndex)]);
    if (InputField* field = playerNameIF.get()) field->set_text(display_name(r.playerName));
}

void PlayerProfileWindow::SelectAvatar(int index) {
    Vela_MainMenu* menu = _mainMenu.get();
    // The index is checked before anything is stored: with 4 avatars, 0 to 3 pass, while -1 and 4
    // leave the preview and the record untouched.
    if (!menu || index < 0 || index >= static_cast<int>(menu->avaterImages.size())) return;
    if (Image* preview = previewAvatarFrame.get()) preview->set_sprite(menu->avaterImages[static_cast<size_t>(index)]);
    SaveData::Instance().playerAvatarIndex = index;
    Vela_SaveLoad::SaveProgress();
    menu->UpdateProfile();
}

void PlayerProfileWindow::Save() {
    const std::string typed = playerNameIF.get() ? playerNameIF->text : std::string();
    // The length is taken after trimming and in code points, so "  Al  " counts as 2 and is
    // refused, while "Ali" passes with 3.
    if (character_count(trim_name(typed)) < 3) {
        if (Text* m = messageText.get()) m->game_object().set_active(false);
        if (Text* t = info.get())
            Helper::ShowMessage(*t, "Please enter atleast 3 characters in the Name Field!", Color(1.0f, 0.0f, 0.0f, 1.0f), 1.5f);
    } else {
        // Stored without the surrounding blanks, so the name looks the same wherever it is shown.
        SaveData::Instance().playerName = trim_name(typed);
        Vela_SaveLoad::SaveProgress();
        if (Text* t = info.get()) Helper::ShowMessage(*t, "Profile Saved Successfully!", Color(1.0f, 0.92f, 0.016f, 1.0f), 1.5f);
        if (Text* m = messageText.get()) m->game_object().set_active(false);
        start_routine(CloseLater());
    }
    if (Vela_MainMenu* menu = _mainMenu.get()) menu->UpdateProfile();
}

Routine PlayerProfileWindow::CloseLater() {
    // Slightly longer than the 1.5 given to the success message, so the window does not close
    // under it.
    co_await wait_seconds(1.6);
    // Save hid this text, so it is restored for the next opening; the window is switched off last
    // because it owns this routine.
    if (Text* m = messageText.get()) m->game_object().set_active(true);
    game_object().set_active(false);
}

}  // namespace sy
