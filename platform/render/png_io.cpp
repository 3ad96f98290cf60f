/*
 * Wraps libpng's simplified API, where a png_image struct carries size, format and error text
 * between calls. Failures return false with libpng's message in `error`.
 */
#include "platform/render/png_io.hpp"

#include <cstring>

#include <png.h>

namespace sy {

bool read_png(const std::string& path, PngImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Set between begin and finish, this makes libpng convert whatever the file holds to RGBA8.
    // The buffer size below depends on it: 2 by 3 pixels take 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // On failure here `out` has already been resized, so go by the return value.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool write_png(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
               bool bottom_up, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // `channels` must be 3 or 4, as the stride is computed from it too.
    image.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    const int stride = width * channels;
    // A negative stride tells libpng the rows run from the bottom up (it still wants the buffer's start).
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, bottom_up ? -stride : stride, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace sy
