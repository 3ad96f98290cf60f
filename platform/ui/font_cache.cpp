/*
 * Turns font files into glyph measurements and pictures for drawing text. FontCache opens a font
 * once per name, style and size and keeps the resulting FontFace. A FontFace measures a character
 * on first request and renders it only when it is to be drawn, packing the pictures in rows into
 * an atlas that doubles when it runs out of room. The atlas pixels live in TextureCache, while
 * glyph positions and the packing pen stay in the face, so both must change together.
 */
#include "platform/ui/font_cache.hpp"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/scene/app.hpp"
#include "platform/ui/texture_cache.hpp"

namespace sy {

// The lead byte gives the top bits and each following byte adds six: E2 82 AC starts as 0x02,
// becomes 0x82 and ends as 0x20AC.
std::vector<std::uint32_t> decode_utf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const size_t j = i + static_cast<size_t>(k);
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping only the lead byte lets the next one start a character of its own: C3 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// Takes over the open TTF_Font, which the destructor closes.
FontFace::FontFace(void* ttf, int pixel_size, TextureCache& textures) : ttf_(ttf), size_(pixel_size), textures_(textures) {
    auto* f = static_cast<TTF_Font*>(ttf_);
    ascent_ = TTF_FontAscent(f);
    descent_ = TTF_FontDescent(f);
    line_ = TTF_FontLineSkip(f);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
}

FontFace::~FontFace() {
    if (ttf_) TTF_CloseFont(static_cast<TTF_Font*>(ttf_));
}

int FontFace::kerning(std::uint32_t a, std::uint32_t b) const {
    return TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(ttf_), a, b);
}

// Needs an existing atlas texture. Glyphs keep their pixel positions, so stored atlas_x and
// atlas_y stay right, but texture coordinates worked out from the old size do not.
void FontFace::grow() {
    UiTexture* t = textures_.get(texture_);
    const int nw = atlas_w_ * 2, nh = atlas_h_ * 2;
    std::vector<std::uint8_t> px(static_cast<size_t>(nw) * static_cast<size_t>(nh), 0);
    // Rows are copied one by one because the stride changes: going from 256 to 512 wide, pixel (3,
    // 2) moves from index 515 to 1027.
    for (int y = 0; y < atlas_h_; ++y)
        std::copy_n(t->pixels.begin() + static_cast<std::ptrdiff_t>(y) * atlas_w_, atlas_w_,
                    px.begin() + static_cast<std::ptrdiff_t>(y) * nw);
    t->pixels = std::move(px);
    t->width = nw;
    t->height = nh;
    t->dirty = true;
    if (t->gl_name) t->dirty = true;
    atlas_w_ = nw;
    atlas_h_ = nh;
}

// The entry is stored before the font is asked, so a character the font lacks is remembered with
// present false and advance 0. Map entries do not move, so the returned reference survives later
// insertions.
const GlyphInfo& FontFace::metrics(std::uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    GlyphInfo& g = glyphs_[cp];
    auto* f = static_cast<TTF_Font*>(ttf_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (!TTF_GlyphIsProvided32(f, cp) || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
    g.advance = adv;
    // Only a bearing left of the pen is kept: -2 stays -2, while 3 becomes 0.
    g.min_x = std::min(0, minx);
    g.max_y = ascent_;
    g.present = true;
    return g;
}

const GlyphInfo& FontFace::glyph(std::uint32_t cp) {
    metrics(cp);
    GlyphInfo& g = glyphs_[cp];
    if (!g.present || g.rasterized || cp == ' ' || cp == '\t') return g;
    g.rasterized = true;  // tried once, whatever comes of it
    auto* f = static_cast<TTF_Font*>(ttf_);
    // Created on the first drawn glyph, so a face used only for measuring has no texture.
    if (!texture_) texture_ = textures_.create(atlas_w_, atlas_h_, 1);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    // This format puts alpha in the top eight bits of each 32-bit pixel, where the copy below
    // reads it.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return g;
    const int w = conv->w, h = conv->h;
    while (w + 2 > atlas_w_ && atlas_w_ < 4096) grow();
    // Starts a new row when the glyph and its one-pixel gap do not fit: in a 256 atlas with the
    // pen at 240, a 20-pixel glyph needs 261. From pen_y_ 1 and a row 18 high, the next row starts
    // at 20.
    if (pen_x_ + w + 1 > atlas_w_) {
        pen_x_ = 1;
        pen_y_ += row_h_ + 1;
        row_h_ = 0;
    }
    while (pen_y_ + h + 1 > atlas_h_ && atlas_w_ < 4096) grow();
    // At the size limit the glyph keeps its advance but has width 0, and it is not tried again.
    if (pen_y_ + h + 1 > atlas_h_ || w + 2 > atlas_w_) {
        SDL_FreeSurface(conv);
        return g;
    }
    UiTexture* t = textures_.get(texture_);
    // The rendered surface is one line high: its top is the font's ascent above the baseline.
    SDL_LockSurface(conv);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * conv->pitch);
        // Atlas rows run bottom-up like the screen.
        const int ay = pen_y_ + (h - 1 - y);
        for (int x = 0; x < w; ++x)
            t->pixels[static_cast<size_t>(ay) * static_cast<size_t>(atlas_w_) + static_cast<size_t>(pen_x_ + x)] =
                static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    t->dirty = true;
    // The position is the lower left corner of the picture, since the rows were written bottom-up.
    g.atlas_x = pen_x_;
    g.atlas_y = pen_y_;
    g.width = w;
    g.height = h;
    pen_x_ += w + 1;
    row_h_ = std::max(row_h_, h);
    return g;
}

FontCache::FontCache(App& app, TextureCache& textures) : app_(app), textures_(textures) {
    ttf_ok_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_ok_) app_.log().warning(std::string("Fonts unavailable: ") + TTF_GetError());
    search_dirs = {app_.content_path("fonts"), "/usr/share/fonts/truetype/dejavu"};
}

FontCache::~FontCache() {
    // The fonts must be closed before TTF_Quit shuts the library down.
    faces_.clear();
    if (ttf_ok_) TTF_Quit();
}

// Directories are the outer loop, so a plain file in an earlier directory wins over a styled one
// in a later directory. Returns an empty string when nothing matches.
std::string FontCache::find_file(const std::string& font, bool bold, bool italic) const {
    std::vector<std::string> names;
    // DejaVu names its styles "-Bold", "-Oblique" (sans) and "-Italic" (serif).
    if (bold && italic) names = {font + "-BoldOblique", font + "-BoldItalic"};
    else if (bold) names = {font + "-Bold"};
    else if (italic) names = {font + "-Oblique", font + "-Italic"};
    names.push_back(font);
    for (const auto& dir : search_dirs)
        for (const auto& n : names) {
            const auto p = std::filesystem::path(dir) / (n + ".ttf");
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    return {};
}

// The cache owns the face and keeps it until its own destruction. Bold at 24 pixels has the key
// "DejaVuSans|b|24"; sizes are clamped first, so 600 and 512 share a face.
FontFace* FontCache::face(const std::string& font, bool bold, bool italic, int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, 512);
    const std::string key = font + (bold ? "|b" : "|") + (italic ? "i|" : "|") + std::to_string(pixel_size);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();  // null: known missing
    TTF_Font* f = nullptr;
    // The name is a plain file name; anything with a path separator is refused.
    const bool plain = font.find('/') == std::string::npos && font.find("..") == std::string::npos;
    const std::string file = ttf_ok_ && plain ? find_file(font, bold, italic) : std::string();
    if (!file.empty()) f = TTF_OpenFont(file.c_str(), pixel_size);
    if (!f) {
        // The stored null spares further disk searches, so a later change to search_dirs does not
        // affect this key. The warning is per font name, not per style or size.
        faces_[key] = nullptr;
        if (!warned_[font]) {
            warned_[font] = true;
            app_.log().warning("Font \"" + font + "\" not found; its texts show as boxes");
        }
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(f, pixel_size, textures_);
    FontFace* raw = face.get();
    faces_[key] = std::move(face);
    return raw;
}

}  // namespace sy
