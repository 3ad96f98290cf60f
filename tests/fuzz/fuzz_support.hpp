#pragma once
// What the fuzz targets share: one App for the whole run on a data folder in memory (/dev/shm when there
// is one), with every behaviour of the game registered, and helpers to put the fuzzer's bytes where the
// game reads its files. A target that finds the game in a state it must never reach calls fuzz_fail(),
// which aborts, so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/register_all.hpp"
#include "platform/scene/app.hpp"

namespace sy::fuzz {

// The data folder of this run: in memory where the machine has /dev/shm.
inline std::filesystem::path data_folder_path() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    return base / ("stuntyard-fuzz-" + std::to_string(::getpid()));
}

inline std::string data_folder() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::create_directories(data_folder_path(), ec);
        // Gone again when the run ends (libFuzzer ends a timed run through exit()).
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(data_folder_path(), e);
        });
        return data_folder_path().string();
    }();
    return dir;
}

inline AppOptions fuzz_options() {
    AppOptions o;
    o.headless = true;
    o.data_dir = data_folder();
    o.log_to_stderr = std::getenv("SY_FUZZ_LOG") != nullptr;
    return o;
}

// A new App on the fuzz data folder (the App of the previous input goes first, so the folder is free).
inline App& fresh_app(std::unique_ptr<App>& slot) {
    slot.reset();
    slot = std::make_unique<App>(fuzz_options());
    register_all_types(slot->types());
    return *slot;
}

inline std::string in_data_folder(const std::string& name) { return (std::filesystem::path(data_folder()) / name).string(); }

inline void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void clear_data_folder() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data_folder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

[[noreturn]] inline void fuzz_fail(const std::string& why) {
    std::fprintf(stderr, "fuzz: %s\n", why.c_str());
    std::abort();
}

}  // namespace sy::fuzz
