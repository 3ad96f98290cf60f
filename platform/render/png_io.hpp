#pragma once
// Reading and writing PNG images (libpng). Pixels are RGBA8, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

namespace sy {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// False with the reason in `error` when the file is missing or not a PNG.
bool read_png(const std::string& path, PngImage& out, std::string& error);
// Writes RGBA8 or RGB8 (channels 3) pixels; `bottom_up` for rows read back from GL.
bool write_png(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
               bool bottom_up, std::string& error);

}  // namespace sy
