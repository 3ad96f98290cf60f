/*
 * Draws a list of coloured, textured quads with OpenGL, cutting its index range into runs that
 * share a texture and a shader program. The GL objects are made by the first draw that has
 * something to show, so a context must be current then and again at destruction. Early frames send
 * every quad through one full program; later ones pick a cheaper program per run, and a slot whose
 * cheaper program failed to build keeps the full one. The buffers and the runs outlive a draw, so
 * another part of the same frame can be drawn without sending the list again.
 */
#include "platform/ui/ui_renderer.hpp"

#include <cstddef>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "platform/log/log.hpp"
#include "platform/render/gl_api.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_draw.hpp"

namespace sy {

namespace {

// The locations are the ones init() wires to the fields of UiVertex. Positions are pixels from the
// bottom left: (0, 0) lands on clip corner (-1, -1). For a fill of 0.25 starting at angle 0, the
// sweep is a quarter turn and the wedge runs from (1, 0) to (0, 1). Clockwise, the end is (0, -1),
// and the two directions swap so the wedge is still counter-clockwise from a to b.
const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec4 a_style;
layout(location = 6) in float a_cw;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out vec4 v_style;
out vec4 v_wedge;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_half = a_half;
    v_style = a_style;
    // The radial fill as a wedge swept counter-clockwise from direction a to direction b, worked out
    // here once per corner so the pixels need no trigonometry.
    float sweep = clamp(a_style.z, 0.0, 1.0) * 6.28318530718;
    vec2 s = vec2(cos(a_style.w), sin(a_style.w));
    float end_angle = a_style.w + (a_cw > 0.5 ? -sweep : sweep);
    vec2 e = vec2(cos(end_angle), sin(end_angle));
    v_wedge = a_cw > 0.5 ? vec4(e, s) : vec4(s, e);
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colour leaves multiplied by alpha, as the blend function in draw() expects. Rounding uses the
// distance to the outline: with half size (50, 20) and radius 8, the point (50, 0) has distance 0
// and half coverage, while the corner (50, 20) is 3.3 pixels outside and vanishes. Two half-planes
// can bound at most half a turn, so a fill above 0.5 tests for the empty wedge and inverts the
// answer.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in vec4 v_style;
in vec4 v_wedge;
uniform sampler2D u_tex;
out vec4 frag;
float cross2(vec2 u, vec2 v) { return u.x * v.y - u.y * v.x; }
void main() {
    vec4 t = texture(u_tex, v_uv);
    // x: 0 flat, 1 picture, 2 glyph coverage.
    float picture = step(0.5, v_style.x) * step(v_style.x, 1.5);
    float glyph = step(1.5, v_style.x);
    vec4 c = v_color * mix(vec4(1.0), t, picture);
    c.a *= mix(1.0, t.r, glyph);
    float r = v_style.y;
    if (r > 0.0) {
        vec2 q = abs(v_local) - (v_half - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (v_style.z >= 0.0 && v_style.z < 1.0) {
        vec2 a = v_wedge.xy, b = v_wedge.zw, p = v_local;
        bool inside = v_style.z <= 0.5 ? (cross2(a, p) >= 0.0 && cross2(p, b) >= 0.0)
                                       : !(cross2(b, p) > 0.0 && cross2(p, a) > 0.0);
        if (!inside) discard;
    }
    if (c.a <= 0.0) discard;
    frag = vec4(c.rgb * c.a, c.a);
}
)";

// Most quads have neither rounded corners nor a radial fill: they take programs without that maths and
// with fewer values to interpolate, a per-pixel cost a software rasteriser feels. Each computes exactly
// what the full program computes for such a quad (the same expressions, minus the parts that change
// nothing for it), so the pictures are the same to the bit.
const char* kPlainVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 5) in vec4 a_style;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_style.x;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures and glyphs.
const char* kPlainFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_tex;
out vec4 frag;
void main() {
    vec4 t = texture(u_tex, v_uv);
    float picture = step(0.5, v_mode) * step(v_mode, 1.5);
    float glyph = step(1.5, v_mode);
    vec4 c = v_color * mix(vec4(1.0), t, picture);
    c.a *= mix(1.0, t.r, glyph);
    if (c.a <= 0.0) discard;
    frag = vec4(c.rgb * c.a, c.a);
}
)";

// Flat colour: the full program multiplies it by exactly 1 twice.
const char* kFlatVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFlatFragment = R"(
in vec4 v_color;
out vec4 frag;
void main() {
    vec4 c = v_color;
    if (c.a <= 0.0) discard;
    frag = vec4(c.rgb * c.a, c.a);
}
)";

// Flat colour with rounded corners (panels, cards, buttons): no picture to sample, no radial fill.
const char* kRoundedVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec4 a_style;
uniform vec2 u_screen;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out float v_radius;
void main() {
    v_color = a_color;
    v_local = a_local;
    v_half = a_half;
    v_radius = a_style.y;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// There is no test for a radius above zero as in the full program, because split_into_runs() sends
// just quads with a positive radius here.
const char* kRoundedFragment = R"(
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in float v_radius;
out vec4 frag;
void main() {
    vec4 c = v_color;
    float r = v_radius;
    vec2 q = abs(v_local) - (v_half - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
    if (c.a <= 0.0) discard;
    frag = vec4(c.rgb * c.a, c.a);
}
)";

// The stand-in when the real program does not compile: every shape flat magenta, so the fault shows.
const char* kPlaceholderVertex = R"(
layout(location = 0) in vec2 a_pos;
uniform vec2 u_screen;
void main() { gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0); }
)";

// Opaque and without a sampler or style inputs, so it depends on nothing but the position and the
// screen size.
const char* kPlaceholderFragment = R"(
out vec4 frag;
void main() { frag = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace

// Makes no GL call, so it can run before a context exists. The texture cache is held by reference
// and must outlive the renderer; a null log sends the compile warning to stderr.
UiRenderer::UiRenderer(TextureCache& textures, Log* log, ShaderFilter filter)
    : textures_(textures), log_(log), filter_(std::move(filter)) {}

UiRenderer::~UiRenderer() {
    // init() makes the buffers after the program, so with no program there is nothing to free.
    if (!program_) return;
    // Slots that still hold the full program are passed over here, and it is deleted once after
    // the loop.
    for (const Program& p : programs_)
        if (p.id && p.id != program_) glDeleteProgram(p.id);
    glDeleteProgram(program_);
    GLuint bufs[2] = {vbo_, ibo_};
    glDeleteBuffers(2, bufs);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
    GLuint w = white_;
    glDeleteTextures(1, &w);
}

// The sources come by value so the filter can rewrite them without touching the constants. The
// label tells the filter which program it has, the placeholder included. Callers take a result of
// 0 as failure.
unsigned UiRenderer::build(const std::string& label, std::string vs, std::string fs, std::string& error) {
    if (filter_) filter_(label, vs, fs);
    return build_gl_program(glsl_header(), vs, fs, error);
}

// Marks itself as tried before anything can fail, so draw() does not compile again every frame. It
// returns false just when the placeholder fails as well; with the placeholder working, the rest of
// the setup goes on as usual.
bool UiRenderer::init() {
    tried_ = true;
    std::string error;
    GLuint p = build("ui", kVertex, kFragment, error);
    if (!p) {
        const std::string first_line = error.substr(0, error.find('\n'));
        if (log_) log_->warning("Shader \"ui\" does not compile (" + first_line + "); drawing magenta");
        else std::fprintf(stderr, "Shader \"ui\" does not compile (%s); drawing magenta\n", first_line.c_str());
        std::string ignored;
        p = build("ui placeholder", kPlaceholderVertex, kPlaceholderFragment, ignored);
        if (!p) return false;
        placeholder_ = true;
    }
    program_ = p;
    // Every slot starts as the full program, so any slot number a run carries can be drawn before
    // the short programs exist or if one fails.
    for (Program& slot : programs_) slot = Program{p, glGetUniformLocation(p, "u_screen"), glGetUniformLocation(p, "u_tex")};

    GLuint vao = 0, bufs[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, bufs);
    vao_ = vao;
    vbo_ = bufs[0];
    ibo_ = bufs[1];
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding, which is why draw() can upload indices
    // after binding the array alone. The GL_ARRAY_BUFFER binding is not remembered, so draw()
    // binds that one again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo_ must
    // be bound before these run.
    auto attr = [&](GLuint index, GLint n, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, offsetof(UiVertex, pos));
    attr(1, 2, offsetof(UiVertex, uv));
    attr(2, 4, offsetof(UiVertex, color));
    attr(3, 2, offsetof(UiVertex, local));
    attr(4, 2, offsetof(UiVertex, half));
    attr(5, 4, offsetof(UiVertex, style));
    attr(6, 1, offsetof(UiVertex, clockwise));
    glBindVertexArray(0);

    // One white pixel stands in wherever a run has no texture: sampling it gives 1, which leaves
    // the quad's own colour unchanged.
    GLuint w = 0;
    glGenTextures(1, &w);
    white_ = w;
    glBindTexture(GL_TEXTURE_2D, w);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Fills slots 1 to 3, in the numbering split_into_runs() uses. The flag is set first, so a program
// that fails is not tried again on later frames.
void UiRenderer::build_short_programs() {
    short_built_ = true;
    // With the placeholder in use, all slots keep it; otherwise some quads would appear normal
    // beside the magenta ones.
    if (placeholder_) return;
    // Without them every quad takes the full program, which draws the same.
    auto use = [](GLuint id) { return Program{id, glGetUniformLocation(id, "u_screen"), glGetUniformLocation(id, "u_tex")}; };
    std::string ignored;
    if (GLuint plain = build("ui plain", kPlainVertex, kPlainFragment, ignored)) programs_[1] = use(plain);
    if (GLuint flat = build("ui flat", kFlatVertex, kFlatFragment, ignored)) programs_[2] = use(flat);
    if (GLuint rounded = build("ui rounded", kRoundedVertex, kRoundedFragment, ignored)) programs_[3] = use(rounded);
}

// An empty list returns before any GL work, so it does not trigger compilation. With `upload`
// false, the buffers and runs of the previous upload are used, so the list must be that same one.
int UiRenderer::draw(const UiDrawList& list, glm::vec2 screen, unsigned framebuffer, const glm::ivec4* clip, bool upload) {
    if (list.indices.empty()) return 0;
    if (!program_ && (tried_ || !init())) return 0;
    // Counting uploads counts a frame drawn in several parts once. With short_programs_after at
    // 30, uploads 1 to 30 use the full program and the 31st builds the short ones.
    if (upload) ++frames_;
    const bool use_short = short_programs && frames_ > short_programs_after;
    if (use_short && !short_built_) build_short_programs();
    // The whole drawable, which may have more pixels than the screen size on a high-density display.
    int dw = 0, dh = 0;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = static_cast<int>(screen.x);
        dh = static_cast<int>(screen.y);
    }
    glViewport(0, 0, dw, dh);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->x, clip->y, clip->z, clip->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    // The shaders already multiplied colour by alpha, so the source factor is 1. Half-transparent
    // white over black arrives as 0.5 and stays 0.5; a source alpha factor would darken it to
    // 0.25.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniform values belong to a program, so each slot gets them up front and the loop below can
    // switch with glUseProgram alone.
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniform2f(p.u_screen, screen.x, screen.y);
        if (p.u_tex >= 0) glUniform1i(p.u_tex, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (upload) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        split_into_runs(list);
    }
    // No run has texture -1, so the first run binds its texture even when that is 0.
    int calls = 0, bound_texture = -1;
    GLuint bound_program = 0;
    bool used[4] = {false, false, false, false};
    for (const Run& r : runs_) {
        if (r.texture != bound_texture) {
            const GLuint tex = r.texture ? textures_.bind(r.texture) : 0;
            glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
            bound_texture = r.texture;
        }
        // With the short programs off, every run uses slot 0 but the runs stay cut as they are, so
        // the number of draw calls does not fall.
        const Program& program = programs_[use_short ? r.program : 0];
        used[&program - programs_] = true;
        if (program.id != bound_program) {
            bound_program = program.id;
            glUseProgram(bound_program);
        }
        glDrawElements(GL_TRIANGLES, r.index_count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(r.first_index) * sizeof(std::uint32_t)));
        ++calls;
    }
    // Counts distinct programs, not slots: if the flat program failed to build, slots 0 and 2
    // share one id and count as one.
    last_programs_ = 0;
    for (int k = 0; k < 4; ++k)
        if (used[k]) {
            bool again = false;
            for (int j = 0; j < k; ++j) again = again || (used[j] && programs_[j].id == programs_[k].id);
            if (!again) ++last_programs_;
        }
    // Depth writes go back on, but the depth test stays off, blending stays on, and the viewport
    // and framebuffer stay as set here. Whatever draws next must set its own.
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

// Quads in drawing order, each batch cut where the program its quads need changes (four vertices and six
// indices a quad, as the draw list writes them).
void UiRenderer::split_into_runs(const UiDrawList& list) {
    runs_.clear();
    for (const UiBatch& b : list.batches) {
        for (int i = b.first_index; i < b.first_index + b.index_count; i += 6) {
            // Index 12 belongs to quad 2, whose first vertex is number 8. That vertex's style
            // speaks for the whole quad, so all four must carry the same one.
            const glm::vec4& st = list.vertices[static_cast<size_t>(i / 6) * 4].style;
            const bool rounded = st.y > 0.0f, radial = st.z >= 0.0f && st.z < 1.0f;
            const bool flat = st.x < 0.5f;
            // The radial test comes first because just the full program knows the wedge. A rounded
            // picture or glyph needs it too, since the rounded program samples no texture.
            const int program = radial ? 0 : rounded ? (flat ? 3 : 0) : flat ? 2 : 1;
            // Quads flat, flat, glyph, flat in one batch give runs of 12, 6 and 6 indices, which
            // keeps the drawing order. A run may also grow across a batch border when texture and
            // program match and the indices follow on.
            if (!runs_.empty() && runs_.back().program == program && runs_.back().texture == b.texture &&
                runs_.back().first_index + runs_.back().index_count == i)
                runs_.back().index_count += 6;
            else
                runs_.push_back({b.texture, i, 6, program});
        }
    }
}

}  // namespace sy
