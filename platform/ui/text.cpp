/*
 * Turns a string into glyph quads inside the element's rectangle. populate parses the markup into
 * runs, lay_out places their characters on lines in pixels, and populate then aligns the lines and
 * emits one quad per visible glyph. With best fit the parsing and layout repeat at smaller sizes
 * until the result fits. Layout works in screen pixels so that glyphs are made at their real size;
 * the scale of the canvas is divided out again in the matrix and in the reported measurements.
 */
#include "platform/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.hpp"
#include "platform/ui/font_cache.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void Text::describe(Describe<Text>& d) {
    d.inherit<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("lineSpacing", &Text::lineSpacing)
        .op("set_text", &Text::set_text);
}

std::string Text::shown_text() const { return richText ? strip_rich_text(text) : text; }

namespace {

struct PlacedGlyph {
    glm::vec2 p0, p1;    // pixels in the element's rectangle, origin bottom-left
    glm::vec2 uv0, uv1;
    int texture = 0;     // 0: placeholder box (missing font)
    Color color;
    bool base_color = true;
};

// A character placed on its line, with x counted from the start of the line. base_color marks text
// in the element's own colour, which populate tints differently from colours set by markup.
struct LineGlyph {
    std::uint32_t cp;
    FontFace* face;
    float size_px;
    Color color;
    bool base_color;
    float x;        // pen position
    float advance;
};

struct Line {
    std::vector<LineGlyph> glyphs;
    float width = 0;
    float ascent = 0, descent = 0, height = 0;
};

struct Laid {
    std::vector<Line> lines;
    float width = 0, height = 0;
};

// Lays the runs out in lines no wider than `max_w` pixels (0: no wrapping).
Laid lay_out(const std::vector<TextRun>& runs, const Text& t, FontCache& fonts, float px_per_unit, float max_w,
             const Color& base) {
    Laid out;
    out.lines.emplace_back();
    // Grows a line to hold its tallest character, so mixed sizes share one baseline. Without a
    // font, the metrics are estimated from the size. The descent is negated to be kept as a
    // distance below the baseline.
    auto line_metrics = [&](Line& l, FontFace* f, float size_px) {
        const float asc = f ? static_cast<float>(f->ascent()) : size_px * 0.93f;
        const float desc = f ? static_cast<float>(-f->descent()) : size_px * 0.24f;
        const float h = (f ? static_cast<float>(f->line_height()) : size_px * 1.17f) * t.lineSpacing;
        l.ascent = std::max(l.ascent, asc);
        l.descent = std::max(l.descent, desc);
        l.height = std::max(l.height, h);
    };
    size_t last_space = SIZE_MAX;  // index in the current line after which it may break
    FontFace* last_face = nullptr;
    std::uint32_t prev = 0;
    for (const auto& run : runs) {
        // Faces are asked for in whole pixels, at least 1: size 15 at a scale of 1.5 is 22.5 and
        // becomes 23.
        const float size_px = std::max(1.0f, std::round(run.size * px_per_unit));
        FontFace* face = fonts.face(t.font, run.bold, run.italic, static_cast<int>(size_px));
        for (std::uint32_t cp : decode_utf8(run.text)) {
            Line* line = &out.lines.back();
            if (cp == '\n') {
                // Gives a blank line the height of the current run, since no character would do
                // so.
                line_metrics(*line, face, size_px);
                out.lines.emplace_back();
                // A break may not reach back into the previous line, and kerning does not cross
                // it.
                last_space = SIZE_MAX;
                prev = 0;
                continue;
            }
            if (cp == '\r') continue;
            float adv = size_px * 0.6f;
            if (face) {
                const GlyphInfo& g = face->glyph(cp);
                // A character the font lacks takes the advance of the replacement character
                // U+FFFD.
                adv = g.present ? static_cast<float>(g.advance) : static_cast<float>(face->glyph(0xFFFD).advance);
                // Kerning pairs are only meaningful within one face. It is applied before the pen
                // position is recorded, so it shifts this character and not the previous one.
                if (prev && face == last_face) line->width += static_cast<float>(face->kerning(prev, cp));
            }
            line_metrics(*line, face, size_px);
            LineGlyph lg{cp, face, size_px, run.color, run.color == base, line->width, adv};
            line->glyphs.push_back(lg);
            line->width += adv;
            if (cp == ' ') last_space = line->glyphs.size() - 1;
            // Word wrap: move the last word to a new line.
            if (max_w > 0 && line->width > max_w && cp != ' ' && last_space != SIZE_MAX && last_space + 1 < line->glyphs.size()) {
                Line next;
                std::vector<LineGlyph> moved(line->glyphs.begin() + static_cast<std::ptrdiff_t>(last_space + 1), line->glyphs.end());
                line->glyphs.resize(last_space);  // the space itself goes
                // The width is taken from the last character left, which drops both the space and
                // the moved word.
                line->width = line->glyphs.empty() ? 0 : line->glyphs.back().x + line->glyphs.back().advance;
                float x = 0;
                for (auto& m : moved) {
                    m.x = x;
                    x += m.advance;
                    line_metrics(next, m.face, m.size_px);
                    next.glyphs.push_back(m);
                }
                next.width = x;
                out.lines.push_back(std::move(next));
                // The moved word holds no space, so the new line has no place to break yet.
                last_space = SIZE_MAX;
            }
            prev = cp;
            last_face = face;
        }
    }
    // The face of the element's own style, for lines that received no metrics.
    FontFace* f0 = fonts.face(t.font, t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic,
                              t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic,
                              static_cast<int>(std::max(1.0f, std::round(static_cast<float>(t.fontSize) * px_per_unit))));
    for (auto& l : out.lines) {
        // This happens with empty text and after a final "\n"; such a line still takes up a full
        // line of height.
        if (l.height <= 0) line_metrics(l, f0, std::max(1.0f, static_cast<float>(t.fontSize) * px_per_unit));
        out.width = std::max(out.width, l.width);
        out.height += l.height;
    }
    return out;
}

}  // namespace

void Text::populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) {
    const Color tinted = drawn_color(alpha);
    const Canvas* cv = rt.canvas();
    const float s = cv ? cv->scale_factor() : 1.0f;
    const glm::vec2 size_units = rt.size();
    const glm::vec2 size_px = size_units * s;
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    FontCache& fonts = ui.fonts();

    // Best fit tries sizes from the largest down until the text fits the rectangle.
    float chosen = static_cast<float>(fontSize);
    Laid laid;
    auto run_list = [&](float size) {
        // Always parsed at fontSize and scaled afterwards, so sizes from markup keep their
        // proportion: with fontSize 20, a <size=40> run tried at 10 becomes 20.
        auto runs = parse_rich_text(text, color, static_cast<float>(fontSize), bold, richText);
        if (italic)
            for (auto& r : runs) r.italic = true;
        // Sizes set by markup scale with best fit.
        if (size != static_cast<float>(fontSize) && fontSize > 0)
            for (auto& r : runs) r.size = r.size * size / static_cast<float>(fontSize);
        return runs;
    };
    if (bestFit && maxSize > 0) {
        // A minSize above maxSize leaves maxSize as the one size tried.
        const int lo = std::max(1, std::min(minSize, maxSize));
        for (int sz = maxSize; sz >= lo; --sz) {
            chosen = static_cast<float>(sz);
            laid = lay_out(run_list(chosen), *this, fonts, s, wrap ? size_px.x : 0.0f, color);
            // Half a pixel of slack absorbs rounding. If nothing fits, the loop ends with the
            // smallest size laid out, and that is drawn even though it overflows.
            if (laid.height <= size_px.y + 0.5f && laid.width <= size_px.x + 0.5f) break;
        }
    } else {
        laid = lay_out(run_list(chosen), *this, fonts, s, wrap ? size_px.x : 0.0f, color);
    }
    // Stored before the early return, so the measurements are up to date for fully transparent
    // text too. They are in canvas units.
    set_layout_result(chosen, laid.width / s, laid.height / s);
    if (tinted.a <= 0.0f) return;

    // The alignment values run row by row in threes: 5 gives column 2 and row 1, right and middle.
    const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float top = size_px.y;
    // y grows upwards, so this is the top edge of the text block: 40 pixels of text in a box of
    // 100 start at 70.
    if (row == 1) top = size_px.y * 0.5f + laid.height * 0.5f;
    else if (row == 2) top = laid.height;

    glm::mat3 m = rt.to_screen();
    // The glyphs are placed in pixels; the element's matrix works in canvas units.
    m = m * glm::mat3(1.0f / s, 0, 0, 0, 1.0f / s, 0, 0, 0, 1);
    float y = top;
    for (const auto& line : laid.lines) {
        // Line height beyond ascent and descent is split evenly above and below: with height 30,
        // ascent 20 and descent 5, the baseline lies 22.5 under the top of the line.
        const float baseline = y - line.ascent - (line.height - line.ascent - line.descent) * 0.5f;
        float x0 = 0;
        if (col == 1) x0 = (size_px.x - line.width) * 0.5f;
        else if (col == 2) x0 = size_px.x - line.width;
        x0 = std::round(x0);
        for (const auto& g : line.glyphs) {
            // Colours from markup replace the element's colour but still take its tint and its
            // alpha, so fading the element fades them as well.
            const Color gc = g.base_color ? tinted
                                          : Color{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b,
                                                  g.color.a * tint.a * alpha * color.a};
            // Whole pixels keep glyph edges sharp when the element is neither rotated nor scaled.
            const float bx = std::round(x0 + g.x), by = std::round(baseline);
            if (!g.face) {
                if (g.cp == ' ') continue;
                // No font: a hollow-looking box per character so the missing text is seen.
                UiQuadStyle st;
                const glm::vec2 p0{bx + g.advance * 0.1f, by}, p1{bx + g.advance * 0.9f, by + g.size_px * 0.7f};
                list.quad(m, p0, p1, {0, 0}, {1, 1}, Color{gc.r, gc.g, gc.b, gc.a * 0.6f}, st, p0, p1 - p0);
                continue;
            }
            const GlyphInfo& gi = g.face->glyph(g.cp);
            // Characters with nothing to draw, such as spaces, have already done their part
            // through the advance.
            if (!gi.present || gi.width == 0) continue;
            const UiTexture* atlas = ui.textures().get(g.face->texture());
            if (!atlas) continue;
            const float aw = static_cast<float>(atlas->width), ah = static_cast<float>(atlas->height);
            // max_y is the glyph's top above the baseline, so the bottom edge is its height below
            // that.
            const glm::vec2 p0{bx + static_cast<float>(gi.min_x), by + static_cast<float>(gi.max_y - gi.height)};
            const glm::vec2 p1{p0.x + static_cast<float>(gi.width), by + static_cast<float>(gi.max_y)};
            const glm::vec2 uv0{static_cast<float>(gi.atlas_x) / aw, static_cast<float>(gi.atlas_y) / ah};
            const glm::vec2 uv1{static_cast<float>(gi.atlas_x + gi.width) / aw, static_cast<float>(gi.atlas_y + gi.height) / ah};
            UiQuadStyle st;
            st.mode = 2;
            st.texture = g.face->texture();
            list.quad(m, p0, p1, uv0, uv1, gc, st, p0, p1 - p0);
        }
        // Lines are stacked downwards by their own heights, so a line with larger text takes more
        // room.
        y -= line.height;
    }
}

}  // namespace sy
