#pragma once
// Shows a texture a camera renders into (a snapshot, a preview), stretched over the element's rectangle
// and tinted by its colour. Until the camera has drawn into it, and in headless runs, the element shows
// its flat colour.
//
//   {"type": "RawImage", "texture": "Snap"}   // the render texture a camera names "Snap"
#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/material.hpp"
#include "platform/scene/describe.hpp"
#include "platform/ui/graphic.hpp"

namespace sy {

class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the texture shown

    static void describe(Describe<RawImage>& d);
    void populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) override;
};

}  // namespace sy
