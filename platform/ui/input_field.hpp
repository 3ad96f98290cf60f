#pragma once
// A one-line text entry: a click focuses it and starts the platform's text input; typed text is added
// up to `characterLimit` (0: no limit), Backspace removes the last character, Return, Escape or a
// press elsewhere ends the edit and runs `onEndEdit` with the text. The text shows in `textComponent`, and
// `placeholder` shows while the text is empty.
#include <string>

#include "platform/scene/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace sy {

class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    std::string text;
    int characterLimit = 0;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    EventListOf<std::string> onValueChanged;
    EventListOf<std::string> onEndEdit;

    static void describe(Describe<InputField>& d);
    void start() override;
    void update() override;
    void on_disable() override;

    void set_text(const std::string& t);
    bool is_focused() const { return focused_; }
    void activate();
    void deactivate();
    // Typed text (UTF-8) while focused; the UI system passes the platform's text input here.
    void type(const std::string& utf8);
    void backspace();

    void on_pointer_click() override;

private:
    void refresh();
    bool focused_ = false;
};

}  // namespace sy
