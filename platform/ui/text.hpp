#pragma once
// A UI text, drawn with a TrueType font (DejaVu from the system's font folder), with rich-text markup,
// line breaks, word wrap inside the element's width, alignment and an optional best fit that shrinks the
// font size until the text fits the rectangle.
#include <string>

#include "platform/scene/describe.hpp"
#include "platform/ui/graphic.hpp"

namespace sy {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

template <>
struct EnumTraits<TextAnchor> {
    static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
template <>
struct EnumTraits<FontStyle> {
    static constexpr std::array names{"Normal", "Bold", "Italic", "BoldAndItalic"};
};

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";  // a font file name without .ttf, from the DejaVu folder or content/fonts
    int fontSize = 40;                // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;

    static void describe(Describe<Text>& d);

    void set_text(const std::string& t) { text = t; }
    const std::string& get_text() const { return text; }

    // The font size of the last layout (after best fit), in canvas units; the text as shown (no markup).
    float shown_font_size() const { return shown_size_; }
    std::string shown_text() const;
    // Width and height of the laid-out text in canvas units (last layout).
    float preferred_width() const { return preferred_w_; }
    float preferred_height() const { return preferred_h_; }

    void populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) override;

    // Internal: results of the text layout, kept for tests and for sizing.
    void set_layout_result(float size, float w, float h) {
        shown_size_ = size;
        preferred_w_ = w;
        preferred_h_ = h;
    }

private:
    float shown_size_ = 0;
    float preferred_w_ = 0;
    float preferred_h_ = 0;
};

}  // namespace sy
