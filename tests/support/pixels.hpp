#pragma once
// Reading colours out of a screenshot: rows run from the top of the picture.
#include <cstddef>

#include "platform/render/png_io.hpp"

namespace sy {

struct Rgb {
    int r, g, b;
};

inline Rgb pixel(const PngImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

}  // namespace sy
