#pragma once
// A flat colour or a picture (a PNG file under content/), optionally with rounded corners, and optionally
// filled in part: horizontally, vertically or radially over 360 degrees, from a chosen origin.
#include <string>

#include "platform/scene/describe.hpp"
#include "platform/ui/graphic.hpp"

namespace sy {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumTraits<ImageType> {
    static constexpr std::array names{"Simple", "Filled"};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
public:
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::string sprite;  // path below content/, e.g. "ui/coin.png"; empty: a flat colour
    ImageType type = ImageType::Simple;  // "imageType" in scene files
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // canvas units
    bool preserveAspect = false;

    static void describe(Describe<Image>& d);

    void set_fill_amount(float f);
    // Changes the picture; an empty path makes the image a flat colour.
    void set_sprite(const std::string& path) { sprite = path; }

    void populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) override;
};

}  // namespace sy
