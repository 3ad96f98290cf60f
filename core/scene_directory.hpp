#pragma once
// A plain hub screen: shows the coin balance and the player's name and offers a button into every game
// scene this build contains. Loads the save itself when it is the first scene of the run.
#include <string>
#include <vector>

#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class SceneDirectory : public Behaviour {
public:
    Handle<Text> coinsText;
    Handle<Text> playerNameText;
    Handle<GameObject> buttonArea;  // the buttons are laid out in rows inside it
    glm::vec2 buttonSize{400.0f, 170.0f};
    float spacing = 36.0f;
    int perRow = 4;

    void start() override;
    void update() override;

    static void describe(Describe<SceneDirectory>& d) {
        d.field("coinsText", &SceneDirectory::coinsText)
            .field("playerNameText", &SceneDirectory::playerNameText)
            .field("buttonArea", &SceneDirectory::buttonArea)
            .field("buttonSize", &SceneDirectory::buttonSize)
            .field("spacing", &SceneDirectory::spacing)
            .field("perRow", &SceneDirectory::perRow);
    }

private:
    struct Entry {
        std::string label;
        std::string blurb;    // one short line under the label
        std::string scene;    // the scene that must exist
        std::string load;     // the scene loaded (the orientation switch stands before Parking Jam)
        bool portrait = false;
        Color color;
    };
    void add_button(GameObject& area, const Entry& e, int index, int count);
    void refresh_texts();
    int shown_coins_ = -1;
    std::string shown_name_;
};

}  // namespace sy
