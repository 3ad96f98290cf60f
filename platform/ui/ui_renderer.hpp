#pragma once
// Draws a UI draw list with OpenGL 3.3 core or OpenGL ES 3: one dynamic vertex and index buffer, one
// draw call per batch. Needs a current GL context; sets the state it needs (blending on, depth off).
#include <glm/vec2.hpp>

namespace sy {

class TextureCache;
class UiDrawList;

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Returns the number of draw calls made.
    int draw(const UiDrawList& list, glm::vec2 screen_px);
    bool ok() const { return program_ != 0; }

private:
    bool init();
    TextureCache& textures_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int u_screen_ = -1, u_tex_ = -1;
    bool tried_ = false;
};

}  // namespace sy
