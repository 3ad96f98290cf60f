#pragma once
// The card a player gets when the level they chose cannot be loaded: "This level could not be loaded", the
// file and its folder, and one button back to where the level was chosen (the back key does the same).
// Every play scene makes it in code when its level fails, so no scene needs a panel of its own for it; the
// fault itself has gone to the log as one error line before.
#include <functional>
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class App;
class Text;
struct AsyncLoad;

class LevelLoadFailed : public Behaviour {
public:
    static constexpr const char* kTitle = "This level could not be loaded";

    static void describe(Describe<LevelLoadFailed>& d);

    std::string detail;  // which file, shown under the title
    Handle<Text> detailText;

    // Leaves the screen through the way back given to Show (once); without one, closes the card.
    void Back();

    // Puts the card over everything on screen; `back` runs on the button or the back key.
    static LevelLoadFailed& Show(App& app, const std::string& detail, std::function<void()> back);
    // The card for a scene whose file could not be built, naming the file and the object at fault; the
    // player stays on the screen that started the load. False when the load did not fail.
    static bool ShowIfFailed(App& app, const AsyncLoad* load);
    // The card on screen, if one is.
    static LevelLoadFailed* Shown(App& app);

private:
    std::function<void()> back_;
    bool left_ = false;
};

}  // namespace sy
