#pragma once
// Pictures and glyph atlases the UI draws with, by id (0 is none). Pixels live in memory until the GL
// texture is made or refreshed when a frame is drawn, so loading works headless too; a picture read from a
// file then drops its copy (the driver holds one). Pictures are PNG files read
// with the renderer's PNG reader; a picture that cannot be read gives one warning and draws as a magenta box.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sy {

class App;

struct UiTexture {
    int width = 0, height = 0;
    int channels = 4;                  // 4 RGBA pictures, 1 glyph coverage
    std::vector<std::uint8_t> pixels;
    bool dirty = true;
    unsigned gl_name = 0;
    bool failed = false;               // the picture could not be read
    bool external = false;             // a GL texture made elsewhere (a camera's render texture)
    // A picture read from this file (below content/) lets go of its pixels once the GL texture has them,
    // and reads them again should the texture have to be made anew.
    std::string file;
};

class TextureCache {
public:
    explicit TextureCache(App& app) : app_(app) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A picture below content/; the same path gives the same id. 0 only for an empty path.
    int picture(const std::string& content_path);
    int create(int width, int height, int channels);
    // A GL texture that something else owns and fills (a render texture); the same name gives the same id.
    int external(unsigned gl_name, int width, int height);
    UiTexture* get(int id);
    // Makes and refreshes GL textures; needs a current GL context. Returns the GL name.
    unsigned bind(int id);
    void release_gl();

private:
    App& app_;
    std::map<int, UiTexture> textures_;
    std::map<std::string, int> by_path_;
    std::map<unsigned, int> by_gl_name_;
    int next_ = 1;
};

// Reads a PNG file into RGBA pixels, bottom row first; false with a reason in `error`.
bool read_png_rgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace sy
