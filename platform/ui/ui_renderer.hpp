#pragma once
// Draws a UI draw list with OpenGL 3.3 core or OpenGL ES 3: one dynamic vertex and index buffer, one
// draw call per batch. Needs a current GL context; sets the state it needs (blending on, depth off).
// A program that does not compile gives one warning, and the UI then draws as flat magenta shapes.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sy {

class Log;
class TextureCache;
class UiDrawList;

// Changes the sources of a program before they compile (tests use it to see the stand-in).
using ShaderFilter = std::function<void(const std::string& label, std::string& vertex, std::string& fragment)>;

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures, Log* log = nullptr, ShaderFilter filter = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws into `framebuffer` (0: the window), only inside `clip` (pixels x y w h from the bottom left)
    // when one is given. `upload` false: the list is the one the last call uploaded (another part of the
    // same frame), so its vertices are not sent again. Returns the number of draw calls made.
    int draw(const UiDrawList& list, glm::vec2 screen_px, unsigned framebuffer = 0, const glm::ivec4* clip = nullptr,
             bool upload = true);
    bool ok() const { return program_ != 0 && !placeholder_; }
    // How many different programs the last draw used.
    int last_programs() const { return last_programs_; }
    // Quads without rounded corners or a radial fill take the short programs; off: every quad takes the
    // full one (the same picture, at more cost).
    bool short_programs = true;
    // The short programs come in from this many drawn frames on: a software driver compiles each program
    // when it first draws, and before that the first frames after the start wait for one program, not four.
    int short_programs_after = 30;

private:
    // A stretch of quads of one batch (so one texture) that one program draws.
    struct Run {
        int texture = 0;
        int first_index = 0;
        int index_count = 0;
        int program = 0;  // index into programs_
    };
    struct Program {
        unsigned id = 0;
        int u_screen = -1, u_tex = -1;
    };
    bool init();
    void build_short_programs();
    unsigned build(const std::string& label, std::string vs, std::string fs, std::string& error);
    void split_into_runs(const UiDrawList& list);
    TextureCache& textures_;
    Log* log_ = nullptr;
    ShaderFilter filter_;
    bool placeholder_ = false;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    // The full program; pictures and glyphs without rounding; flat colour; flat colour with rounded corners.
    Program programs_[4];
    std::vector<Run> runs_;
    bool tried_ = false;
    bool short_built_ = false;
    int frames_ = 0;
    int last_programs_ = 0;
};

}  // namespace sy
