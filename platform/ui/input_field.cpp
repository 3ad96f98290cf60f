/*
 * Keeps the text of a one-line field and its focus. While focused, update() feeds the frame's
 * input through type() and backspace(), and both go through set_text(), which filters, limits,
 * shows and announces the new text. Focus is recorded here and in UiSystem, so activate() and
 * deactivate() change both.
 */
#include "platform/ui/input_field.hpp"

#include <SDL.h>

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/font_cache.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

namespace {
// Counts the bytes that are not continuation bytes, so C3 A9 is one character.
size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Removes the last UTF-8 character.
void pop_utf8(std::string& s) {
    // Drops continuation bytes from the end until a lead or ASCII byte has gone too.
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::describe(Describe<InputField>& d) {
    d.inherit<Selectable>()
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .op("set_text", &InputField::set_text)
        .op("ActivateInputField", &InputField::activate)
        .op("DeactivateInputField", &InputField::deactivate);
}

void InputField::start() { refresh(); }

void InputField::set_text(const std::string& t) {
    std::string v;
    // Markup typed into a field is shown as typed, so angle brackets are kept but never parsed as tags.
    for (uint32_t cp : decode_utf8(t)) {
        if (cp < 0x20 || cp == 0x7F) continue;  // no control characters in a one-line field
        // The limit counts characters, not bytes, and cuts off the rest of the text.
        if (characterLimit > 0 && utf8_length(v) >= static_cast<size_t>(characterLimit)) break;
        if (cp < 0x80) v += static_cast<char>(cp);
        else if (cp < 0x800) {
            v += static_cast<char>(0xC0 | (cp >> 6));
            v += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            v += static_cast<char>(0xE0 | (cp >> 12));
            v += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            v += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            v += static_cast<char>(0xF0 | (cp >> 18));
            v += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            v += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            v += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Compared before the assignment, so typing into a full field announces nothing. The display
    // is refreshed first, so listeners run with the new text already shown.
    const bool changed = v != text;
    text = v;
    refresh();
    if (changed) onValueChanged.invoke(text);
}

void InputField::type(const std::string& utf8) {
    if (!focused_) return;
    set_text(text + utf8);
}

void InputField::backspace() {
    if (!focused_ || text.empty()) return;
    std::string t = text;
    pop_utf8(t);
    set_text(t);
}

void InputField::activate() {
    if (!is_interactable() || focused_) return;
    focused_ = true;
    app().system<UiSystem>().set_focused_field(this);
    if (!app().options().headless && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before any outside call, so a nested deactivate() returns at once and onEndEdit runs
    // once per edit.
    focused_ = false;
    UiSystem& ui = app().system<UiSystem>();
    // Another field may hold the focus by now, and it must keep it.
    if (ui.focused_field() == this) ui.set_focused_field(nullptr);
    if (!app().options().headless && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    onEndEdit.invoke(text);
}

void InputField::on_disable() {
    Selectable::on_disable();
    // Disabling a field in mid-edit also ends the edit and runs onEndEdit.
    if (focused_) deactivate();
}

void InputField::update() {
    if (!focused_) return;
    Input& in = app().input();
    // The platform's text of this frame: typed characters, "\b" for a backspace, "\n" for return.
    std::string typed;
    // Plain characters are gathered and passed on before each control character, which keeps their
    // order: "ab", a backspace and "c" add "ac".
    for (char ch : in.input_string()) {
        if (ch == '\b') {
            if (!typed.empty()) {
                type(typed);
                typed.clear();
            }
            backspace();
        } else if (ch == '\n' || ch == '\r') {
            // The pending characters go in first so that onEndEdit gets them; input after the
            // return is dropped.
            if (!typed.empty()) type(typed);
            deactivate();
            return;
        } else {
            typed += ch;
        }
    }
    if (!typed.empty()) type(typed);
    if (in.get_key_down("Escape")) deactivate();
}

void InputField::on_pointer_click() {
    if (!is_interactable()) return;
    activate();
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) {
        // Keeps typed angle brackets from being read as markup.
        t->richText = false;
        t->text = text;
    }
    if (Graphic* p = placeholder.get()) p->set_enabled(text.empty());
}

}  // namespace sy
