#pragma once
// TrueType fonts through SDL2_ttf, one glyph atlas per font file and pixel size. Works without a window:
// glyphs are rasterised into memory and the texture is uploaded when something draws. A font that cannot
// be opened gives one warning and its texts draw as placeholder boxes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sy {

class App;
class TextureCache;

struct GlyphInfo {
    int atlas_x = 0, atlas_y = 0, width = 0, height = 0;  // in the atlas
    int min_x = 0, max_y = 0;                             // bearing: left edge and top above the baseline
    int advance = 0;
    bool present = false;
    bool rasterized = false;
};

class FontFace {
public:
    FontFace(void* ttf, int pixel_size, TextureCache& textures);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool valid() const { return ttf_ != nullptr; }
    int pixel_size() const { return size_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }   // negative
    int line_height() const { return line_; }
    // Advance and bearings only (measuring); glyph() also puts the picture into the atlas (drawing).
    const GlyphInfo& metrics(std::uint32_t codepoint);
    const GlyphInfo& glyph(std::uint32_t codepoint);
    int kerning(std::uint32_t a, std::uint32_t b) const;
    int texture() const { return texture_; }  // 0 until a glyph has been drawn

private:
    void grow();
    void* ttf_;
    int size_;
    int ascent_ = 0, descent_ = 0, line_ = 0;
    TextureCache& textures_;
    int texture_ = 0;
    // Small to begin with: most texts use a few dozen glyphs per size, and the atlas doubles when full.
    int atlas_w_ = 256, atlas_h_ = 256;
    int pen_x_ = 1, pen_y_ = 1, row_h_ = 0;
    std::map<std::uint32_t, GlyphInfo> glyphs_;
};

class FontCache {
public:
    FontCache(App& app, TextureCache& textures);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of a font ("DejaVuSans") in a style at a pixel size; nullptr when the font is missing.
    FontFace* face(const std::string& font, bool bold, bool italic, int pixel_size);
    // Where font files are looked for, in order.
    std::vector<std::string> search_dirs;

private:
    std::string find_file(const std::string& font, bool bold, bool italic) const;
    App& app_;
    TextureCache& textures_;
    bool ttf_ok_ = false;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, bool> warned_;
};

// UTF-8 decoding for the text layout; invalid bytes read as U+FFFD.
std::vector<std::uint32_t> decode_utf8(const std::string& s);

}  // namespace sy
