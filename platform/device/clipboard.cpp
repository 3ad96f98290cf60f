/*
 * Puts text on the clipboard and reads it back, choosing on each call between SDL's clipboard and
 * a string kept in the App's state, by whether SDL video is initialised.
 */
#include "platform/device/clipboard.hpp"

#include <SDL.h>

#include "platform/scene/app.hpp"

namespace sy {

namespace {

struct RunClipboard {
    std::string text;
};

bool system_clipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::SetText(App& app, const std::string& text) {
    if (!system_clipboard()) {
        app.state<RunClipboard>().text = text;
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    app.log().warning(std::string("Could not put the text on the clipboard: ") + SDL_GetError());
    return false;
}

std::string Clipboard::GetText(App& app) {
    if (!system_clipboard()) return app.state<RunClipboard>().text;
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    SDL_free(raw);
    // Over-long text is dropped whole, not cut: 65536 bytes still pass, 65537 read as empty.
    if (text.size() > kMaxText) text.clear();
    return text;
}

}  // namespace sy
