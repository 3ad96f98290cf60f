#pragma once
// Text on the system clipboard (SDL's), for codes a player copies out of the game or pastes into it. A run
// without a window (headless, the tests) has no system clipboard; it keeps a clipboard of its own for the
// run instead, so the same calls work there.
#include <string>

namespace sy {

class App;

class Clipboard {
public:
    // Text longer than this is not something the game asked the player to paste: it reads as empty.
    static constexpr size_t kMaxText = 64 * 1024;
    static bool SetText(App& app, const std::string& text);
    static std::string GetText(App& app);
};

}  // namespace sy
