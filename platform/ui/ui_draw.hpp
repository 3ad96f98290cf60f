#pragma once
// The geometry a canvas draws: one vertex list for all canvases, split into batches by texture. Flat
// quads do not sample a texture, so they join whatever batch is open. Rounded corners and the radial fill
// are done per pixel in the fragment shader from the quad's own coordinates.
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/value.hpp"

namespace sy {

struct UiVertex {
    glm::vec2 pos;     // pixels
    glm::vec2 uv;
    glm::vec4 color;   // premultiplied later in the shader
    glm::vec2 local;   // position inside the rectangle, relative to its centre, in pixels
    glm::vec2 half;    // half size of the rectangle, in pixels
    glm::vec4 style;   // x: mode (0 flat, 1 picture, 2 glyph), y: corner radius px, z: radial fill amount (<0 none), w: radial start angle
    float clockwise;   // radial fill direction (1 clockwise)
};

struct UiBatch {
    int texture = 0;   // TextureCache id; 0 none
    int first_index = 0;
    int index_count = 0;
};

struct UiQuadStyle {
    int mode = 0;             // 0 flat, 1 picture, 2 glyph
    int texture = 0;
    float radius_px = 0;
    float radial_amount = -1; // <0: no radial fill
    float radial_start = 0;   // radians, 0 = +x, counter-clockwise
    bool clockwise = true;
};

class UiDrawList {
public:
    void clear();
    // A quad covering `r` (in the element's own coordinates, mapped by `m` to pixels), with the texture
    // coordinates `uv0` (bottom-left) .. `uv1` (top-right). `full_w`, `full_h` are the rectangle the
    // rounded corners and the radial fill refer to (the element's own), `full_origin` its corner.
    void quad(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, glm::vec2 uv0, glm::vec2 uv1, const Color& c,
              const UiQuadStyle& style, glm::vec2 full_origin, glm::vec2 full_size);
    int quad_count() const { return static_cast<int>(vertices.size() / 4); }
    // A flat quad with rounded corners goes in as a 3x3 grid: the middle, where no pixel is rounded or
    // smoothed, as a plain flat quad, and only the border around it with the rounding maths (a software
    // rasteriser pays for that maths per pixel). The pixels are those of the single quad. Off: one quad.
    bool split_rounded = true;

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

private:
    // One quad's four vertices and six indices in the open batch.
    void cell(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, glm::vec2 uv0, glm::vec2 uv1, const Color& c,
              const UiQuadStyle& style, glm::vec2 full_origin, glm::vec2 full_size);
    void cell(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, const Color& c, const UiQuadStyle& style,
              glm::vec2 full_origin, glm::vec2 full_size);
};

}  // namespace sy
