/*
 * Finds the content folder relative to the running executable, not the working directory:
 * candidates are built from the executable's folder, and the first one with a scenes directory
 * wins.
 */
#include "platform/scene/content_dir.hpp"

#include <SDL.h>

#include <filesystem>

namespace sy {

namespace {
std::filesystem::path executable_dir() {
    // SDL reads the running executable's path (/proc/self/exe on Linux); it needs no SDL_Init.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}
}  // namespace

std::vector<std::string> content_dir_candidates() {
    const std::filesystem::path exe = executable_dir();
    if (exe.empty()) return {};
    // Normalising is purely textual: /opt/game/bin/ gives /opt/game/share/stuntyard, whether or
    // not that exists.
    return {(exe / ".." / "share" / "stuntyard").lexically_normal().string()};
}

bool is_content_dir(const std::string& dir) {
    std::error_code ec;
    // With the error_code overload, a path that can't be examined counts as no content instead of
    // throwing.
    return !dir.empty() && std::filesystem::is_directory(std::filesystem::path(dir) / "scenes", ec);
}

std::string find_content_dir(std::string* looked) {
    const auto candidates = content_dir_candidates();
    for (const auto& c : candidates)
        if (is_content_dir(c)) return c;
    if (looked) {
        looked->clear();
        for (const auto& c : candidates) *looked += (looked->empty() ? "" : ", ") + c;
        if (looked->empty()) *looked = "(the executable's folder is unknown)";
    }
    return {};
}

}  // namespace sy
