/*
 * Draws finished camera frames with OpenGL and owns the GL objects that this takes. After init()
 * has set up shader sources and shared buffers, a frame runs begin_screen() or begin_texture() to
 * bind a target, draw() for a camera's items, then the matching end call; present_to_window()
 * copies the kept picture out when there is one. GPU copies of programs, meshes, textures and
 * targets are made on first use and looked up again later, and collect_garbage() drops those whose
 * owner has died. The methods lean on GL's global state, so the order of binds matters throughout,
 * and each needs the GL context to be current.
 */
#include "platform/render/gl_backend.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/gl_api.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shaders.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// With a vertex buffer bound, GL reads the pointer argument of an attribute as a byte offset into
// that buffer, so a plain number has to be passed as a pointer.
const void* offset_of(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Both the vertex array and its vertex buffer must be bound before this call: GL stores the layout
// in the bound array, together with whichever buffer is bound at that moment. The location numbers
// 0 to 3 are a contract with the shaders that read these vertices.
void set_vertex_layout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset_of(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset_of(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes per vertex; GL_TRUE makes GL scale them to 0..1, so a byte of 255
    // reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset_of(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offset_of(offsetof(Vertex, uv)));
}

// Uploads RGBA pixels, four bytes each with no gap between rows, as a repeating texture and
// returns its id, which the caller then owns. With `mipmaps` set, `rgba` must point at w * h * 4
// readable bytes, since they are copied to build the smaller levels. It leaves no 2D texture bound
// on the active unit.
unsigned make_texture(int w, int h, const std::uint8_t* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // The smaller levels are averaged here: glGenerateMipmap makes a software driver build its blit
        // programs first, which costs more than a hundred milliseconds of the first frame.
        std::vector<std::uint8_t> level(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4), next;
        int lw = w, lh = h;
        // Runs until both sides are 1, because a texture with a mipmap filter is incomplete if a
        // level is absent. Each side halves on its own and stops at 1: 4x1 gives 2x1, then 1x1.
        for (GLint l = 1; lw > 1 || lh > 1; ++l) {
            const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
            next.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                // The clamp matters when a side is already 1: y * 2 + 1 would be
                                // row 1 of a one-row level, so row 0 is counted twice instead. On
                                // an odd side the last texel is left out: from width 5 come two
                                // texels, made of columns 0-1 and 2-3.
                                const int sx = std::min(lw - 1, x * 2 + dx), sy = std::min(lh - 1, y * 2 + dy);
                                sum += level[(static_cast<size_t>(sy) * static_cast<size_t>(lw) + static_cast<size_t>(sx)) * 4 +
                                             static_cast<size_t>(c)];
                            }
                        // Adding 2 before dividing by 4 rounds to nearest, so the levels do not
                        // darken step by step: 255, 255, 254, 254 sum to 1018 and give 255. The
                        // largest sum, 1020, also gives 255, so the byte cannot overflow.
                        next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                            static_cast<std::uint8_t>((sum + 2) / 4);
                    }
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            // The level just made is the source of the next one; swapping reuses both buffers
            // instead of copying.
            level.swap(next);
            lw = nw;
            lh = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

// Looks a uniform up once and remembers the answer, including -1 for a name the program does not
// have. GL ignores a set to location -1, which lets callers set the same uniforms on every variant
// without asking which ones it uses.
int GlBackend::Program::loc(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int l = id ? glGetUniformLocation(id, name) : -1;
    uniforms.emplace(name, l);
    return l;
}

// Makes no GL call itself; init() does the GL work and has to succeed before anything is drawn.
GlBackend::GlBackend(App& app, Renderer& renderer) : app_(app), renderer_(renderer) {}

// The GL context must still be current here. GL skips names that are 0 in its delete calls for
// arrays, buffers and textures, so objects that were never made need no check.
GlBackend::~GlBackend() {
    for (auto& [m, g] : meshes_) free_mesh(g);
    for (auto& [t, tt] : texture_targets_) {
        free_target(tt.target);
        // A render texture can outlive the backend; clearing its id keeps it from naming a texture
        // that has just been deleted.
        if (auto rt = tt.owner.lock()) rt->gl_texture = 0;
    }
    free_target(scene_target_);
    free_target(window_target_);
    for (auto* p : {&lit_, &lit_tex_, &unlit_, &unlit_tex_, &particle_, &sky_, &dome_, &magenta_})
        if (p->id) glDeleteProgram(p->id);
    const GLuint vaos[] = {empty_vao_, stream_vao_};
    glDeleteVertexArrays(2, vaos);
    const GLuint bufs[] = {stream_vbo_, stream_ibo_, quad_ibo_};
    glDeleteBuffers(3, bufs);
    const GLuint texs[] = {white_tex_, magenta_tex_};
    glDeleteTextures(2, texs);
}

// Only stores the sources; compiling waits for ready(). The old contents are overwritten without
// deleting a GL program, so this is for programs that have not been built yet.
void GlBackend::prepare(Program& p, const char* label, std::string vs, std::string fs) {
    p = Program{};
    p.label = label;
    p.vs = std::move(vs);
    p.fs = std::move(fs);
}

// Builds at most one program per call and returns true if it did, so a caller can spread the
// compiling over several frames and stop at the first false. A program that failed counts as built
// and is not tried again. The magenta fallback is not in this list; it is built when first needed.
bool GlBackend::prepare_next_program() {
    for (Program* p : {&lit_, &lit_tex_, &unlit_, &unlit_tex_, &particle_, &sky_, &dome_})
        if (!p->built) {
            ready(*p);
            return true;
        }
    return false;
}

// Must list the same programs as prepare_next_program(), or the count would not reach 0 when that
// one returns false.
int GlBackend::programs_waiting() const {
    int n = 0;
    for (const Program* p : {&lit_, &lit_tex_, &unlit_, &unlit_tex_, &particle_, &sky_, &dome_}) n += p->built ? 0 : 1;
    return n;
}

// Compiles on first use and afterwards returns at once. The result can still have id 0 when
// compiling failed, so callers check the id before drawing.
GlBackend::Program& GlBackend::ready(Program& p) {
    if (p.built) return p;
    const Program b = build_program(p.label.c_str(), p.vs, p.fs);
    // Set on failure too, so a broken shader is compiled and logged once rather than on every
    // draw.
    p.built = true;
    p.id = b.id;
    p.placeholder = b.placeholder;
    // Locations belong to one linked program, and loc() may have stored -1 while there was no id,
    // so the remembered ones are dropped.
    p.uniforms.clear();
    return p;
}

// Returns a program with only its id and placeholder flag filled in; ready() copies those two and
// keeps the label and sources already stored. The filter works on local copies, so the stored
// sources stay as they were.
GlBackend::Program GlBackend::build_program(const char* label, const std::string& vs_body, const std::string& fs_body) {
    std::string vs = vs_body, fs = fs_body;
    if (renderer_.shader_filter) renderer_.shader_filter(label, vs, fs);
    Program p;
    std::string log;
    p.id = build_gl_program(header_, vs, fs, log);
    if (!p.id) {
        // Keep going with the flat magenta program so the fault is visible on screen, not a crash.
        std::string first_line = log.substr(0, log.find('\n'));
        app_.log().warning(std::string("Shader \"") + label + "\" does not compile (" + first_line + "); drawing magenta");
        p.placeholder = true;
        p.id = 0;
    }
    return p;
}

// Checks the context, then makes what every frame shares. On false `error` says why, and nothing
// has been created yet. No shader is compiled here: the programs are only prepared, so start-up
// does not wait for them.
bool GlBackend::init(std::string& error) {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
#ifdef SY_GLES3_ONLY
    if (desktop) {
        error = "this build draws with OpenGL ES 3.0 only, and the context is desktop OpenGL";
        return false;
    }
#endif
    // The version is major * 10 + minor, so 32 on desktop is refused and reported as "3.2".
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = "OpenGL " + std::string(desktop ? "3.3" : "ES 3.0") + " is needed, the driver offers " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    app_.log().log(std::string("Drawing with ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Must be set before the first ready(), since build_program() hands it to each compile.
    header_ = glsl_header();
    prepare(magenta_, "magenta", shaders::magenta_vs, shaders::magenta_fs);
    // One mesh source serves four programs: the defines in front switch lighting and texturing,
    // and both stages get the same values so that they agree.
    auto variant = [this](Program& p, const char* label, const char* defines) {
        prepare(p, label, std::string(defines) + shaders::mesh_vs, std::string(defines) + shaders::mesh_fs);
    };
    variant(lit_, "lit", "#define LIT 1\n#define TEX 0\n");
    variant(lit_tex_, "lit textured", "#define LIT 1\n#define TEX 1\n");
    variant(unlit_, "unlit", "#define LIT 0\n#define TEX 0\n");
    variant(unlit_tex_, "unlit textured", "#define LIT 0\n#define TEX 1\n");
    prepare(particle_, "particles", shaders::particle_vs, shaders::particle_fs);
    prepare(sky_, "sky", shaders::sky_vs, shaders::sky_fs);
    prepare(dome_, "sky dome", shaders::dome_vs, shaders::dome_fs);
    dome_mesh_ = std::make_shared<Mesh>(mesh_builder::sphere(1.0f, 32, 16));

    // Core OpenGL draws only with a vertex array bound, even when the shader reads no attributes;
    // this empty one serves the sky triangle.
    glGenVertexArrays(1, &empty_vao_);
    glGenVertexArrays(1, &stream_vao_);
    glGenBuffers(1, &stream_vbo_);
    glGenBuffers(1, &stream_ibo_);
    glBindVertexArray(stream_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, stream_vbo_);
    // The index buffer binding is part of the vertex array's state, so it is stored in
    // stream_vao_. That is also why the array is unbound first below: the vertex buffer binding is
    // not part of it and can be reset afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo_);
    set_vertex_layout();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &quad_ibo_);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_tex_ = make_texture(1, 1, white, false);
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    magenta_tex_ = make_texture(1, 1, magenta, false);
    return true;
}

// Resetting the entry sets its vao to 0, which upload() reads as "nothing on the GPU yet".
void GlBackend::free_mesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    const GLuint bufs[] = {g.vbo, g.ibo};
    glDeleteBuffers(2, bufs);
    g = GpuMesh{};
}

// Returns the GPU copy of a mesh, sending the data again only when the mesh's version has changed,
// so code that edits a mesh must see to it that version() changes. The mesh may not be null. It
// leaves no vertex array bound after an upload, so callers bind g.vao after this call.
GlBackend::GpuMesh& GlBackend::upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    // An entry left by a mesh that died at the same address is stale.
    if (g.vao && g.owner.lock() != mesh) free_mesh(g);
    // The owner test has to come first: a new mesh at an old address could have the same version
    // number and would be drawn with the dead mesh's data.
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        set_vertex_layout();
    } else {
        // Binding the array brings back its index buffer but not the vertex buffer, which has to
        // be bound separately before the data is sent.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.version = mesh->version();
    g.index_count = static_cast<int>(mesh->indices.size());
    // Kept as a weak reference, so the GPU copy does not keep the mesh alive and collect_garbage()
    // can tell when it is gone.
    g.owner = mesh;
    return g;
}

// The maps are keyed by address and the key is not followed; the weak owner alone decides. erase()
// returns the next entry, so the iterator moves on by hand only when nothing was removed.
void GlBackend::collect_garbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            free_mesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texture_targets_.begin(); it != texture_targets_.end();) {
        if (it->second.owner.expired()) {
            free_target(it->second.target);
            it = texture_targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Uploads on first use and returns the stored id after that. An upload leaves 2D texture binding 0
// on the active unit, so the caller has to bind the result itself.
unsigned GlBackend::texture_id(const std::string& path) {
    if (path.empty()) return white_tex_;
    auto tex = renderer_.texture(path);
    if (tex->placeholder) return magenta_tex_;
    if (!tex->gl_id) {
        // Pixels are released after an upload, so a texture that has to be uploaded again without
        // them is loaded anew first.
        if (tex->image.rgba.empty()) renderer_.reload_texture(*tex);
        tex->gl_id = make_texture(tex->image.width, tex->image.height, tex->image.rgba.data(), true);
        // The driver keeps its own copy (and the mipmaps made from it).
        std::vector<std::uint8_t>().swap(tex->image.rgba);
    }
    return tex->gl_id;
}

// Keeps the target when the size is unchanged; otherwise it is rebuilt, the old picture is lost
// and the colour texture gets a new id. A rebuild ends with framebuffer 0 bound, so callers bind
// their framebuffer after this call, not before.
void GlBackend::ensure_target(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return;
    free_target(t);
    t.w = w;
    t.h = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is one level only, and GL's default minifying filter expects mipmaps; without this the
    // texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        app_.log().warning("A render target of " + std::to_string(w) + "x" + std::to_string(h) + " is not complete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::free_target(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Picks where the cameras draw. Below a scale of 0.999 they draw into a smaller scene target that
// end_screen() stretches: 1920x1080 at 0.5 is drawn at 960x540. Sizes are held to at least 1,
// since a minimised window can report 0.
void GlBackend::begin_screen(int drawable_w, int drawable_h, float scale) {
    drawable_w_ = std::max(1, drawable_w);
    drawable_h_ = std::max(1, drawable_h);
    // Done before any framebuffer is bound for drawing, because a rebuild would unbind it.
    if (kept_) ensure_target(window_target_, drawable_w_, drawable_h_);
    scaled_ = scale < 0.999f;
    if (scaled_) {
        const int w = std::max(1, static_cast<int>(static_cast<float>(drawable_w_) * scale));
        const int h = std::max(1, static_cast<int>(static_cast<float>(drawable_h_) * scale));
        ensure_target(scene_target_, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_target_.fbo);
        target_size_ = {w, h};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer());
        target_size_ = {drawable_w_, drawable_h_};
    }
}

// Stretches the scaled scene over the screen and leaves the screen bound at full size, so what is
// drawn next, such as overlays, is not scaled.
void GlBackend::end_screen() {
    if (scaled_) {
        // A blit obeys the scissor box, so one left from a camera would cut the copied picture.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_framebuffer());
        glBlitFramebuffer(0, 0, scene_target_.w, scene_target_.h, 0, 0, drawable_w_, drawable_h_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer());
    glViewport(0, 0, drawable_w_, drawable_h_);
    scissor(nullptr);
}

// scissor(nullptr) still applies a clip set with set_clip(), so only that part is cleared. Depth
// writes are switched on first because glClear leaves the depth buffer alone while they are off.
void GlBackend::clear_screen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer());
    glViewport(0, 0, drawable_w_, drawable_h_);
    scissor(nullptr);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the rectangle, so the pointer need not live on. It takes effect at the next scissor()
// call, not at once.
void GlBackend::set_clip(const glm::ivec4* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

// Sets the scissor box to `rect`, to the clip, or to the overlap of both, and turns the test off
// when there is neither. Rectangles are x, y, width, height from the bottom-left.
void GlBackend::scissor(const glm::ivec4* rect) {
    if (!rect && !clipped_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glm::ivec4 r = rect ? *rect : clip_;
    if (rect && clipped_) {
        const int x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
        const int x1 = std::min(r.x + r.z, clip_.x + clip_.z), y1 = std::min(r.y + r.w, clip_.y + clip_.w);
        // For rect {0, 0, 100, 100} and clip {50, 50, 100, 100} the edges are 50 and 100, giving
        // {50, 50, 50, 50}. Without overlap the size is held at 0: GL rejects a negative one and
        // would keep the previous box.
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.z, r.w);
}

// Copies the kept picture to the window: all of it when `rects` is null, only the listed areas
// otherwise, and nothing for an empty list. Source and destination are the same pixels, so nearest
// filtering copies them exactly. Without a kept picture it does nothing.
void GlBackend::present_to_window(const std::vector<glm::ivec4>* rects) {
    if (!kept_ || !window_target_.fbo) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window_target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (rects) {
        for (const glm::ivec4& r : *rects)
            glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBlitFramebuffer(0, 0, window_target_.w, window_target_.h, 0, 0, window_target_.w, window_target_.h, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_w_, drawable_h_);
}

void GlBackend::begin_texture(const std::shared_ptr<RenderTexture>& target) {
    auto& tt = texture_targets_[target.get()];
    // True for a fresh entry and for one left by a dead texture at the same address; either way
    // the entry starts over for this owner.
    if (tt.owner.lock() != target) {
        free_target(tt.target);
        tt.owner = target;
    }
    ensure_target(tt.target, target->width, target->height);
    // Written on each call because a change of size gives the target a new colour texture.
    target->gl_texture = tt.target.color;
    glBindFramebuffer(GL_FRAMEBUFFER, tt.target.fbo);
    target_size_ = {target->width, target->height};
}

// Turns the scissor test off even when a clip is set; the next scissor() call applies the clip
// again.
void GlBackend::end_texture() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_w_, drawable_h_);
    glDisable(GL_SCISSOR_TEST);
}

// Replaces the contents of the given buffers for one draw and leaves the vertex array bound for
// it. The array is bound first because the index buffer binding is stored in whichever array is
// bound. Giving the whole buffer new data lets the driver hand out fresh storage instead of
// waiting for earlier draws.
void GlBackend::stream(unsigned vao, unsigned vbo, unsigned ibo, const std::vector<Vertex>& v, const std::vector<std::uint32_t>& i) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (!i.empty())
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)), i.data(), GL_STREAM_DRAW);
}

// Sets what differs from item to item; `use` in draw() sets what a whole frame shares. The program
// must already be the current one, since glUniform calls act on that.
void GlBackend::set_material_uniforms(Program& p, const DrawItem& item, const CameraFrame& frame) {
    const Material& m = *item.material;
    const glm::mat4 mvp = frame.view_projection * item.model;
    glUniformMatrix4fv(p.loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    if (p.placeholder || !p.id) return;
    glUniformMatrix4fv(p.loc("u_model"), 1, GL_FALSE, glm::value_ptr(item.model));
    // Normals need the inverse transpose to stay at right angles to a stretched surface: a model
    // scaled by 2 along x scales the x of its normals by 0.5. A scale of 0 on an axis has no
    // inverse.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.loc("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4f(p.loc("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
    // With baked colours the vertices carry the colour, so the item's tint is replaced by white
    // and vertex colours are switched on whatever the material says.
    const glm::vec4 tint = item.baked_colors ? glm::vec4(1.0f) : item.tint;
    glUniform4f(p.loc("u_tint"), tint.r, tint.g, tint.b, tint.a);
    glUniform1f(p.loc("u_vertex_colors"), item.baked_colors || m.vertexColors ? 1.0f : 0.0f);
    glUniform4f(p.loc("u_st"), m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    const glm::vec3 e = m.emission_on() ? glm::vec3(m.emissionColor.r, m.emissionColor.g, m.emissionColor.b) : glm::vec3(0.0f);
    glUniform3f(p.loc("u_emission"), e.r, e.g, e.b);
    glActiveTexture(GL_TEXTURE0);
    // texture_id() runs before the bind, so an upload inside it, which unbinds the unit, cannot
    // undo this line.
    glBindTexture(GL_TEXTURE_2D, texture_id(m.texture));
    const bool fog = frame.fog.enabled && m.fog;
    glUniform3f(p.loc("u_fog"), fog ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
}

// Draws the dome for perspective cameras, and a single screen triangle for orthographic ones or
// when the dome program has failed. draw() calls it with culling off and forgets its current
// program afterwards, because this changes it.
void GlBackend::draw_sky(const CameraFrame& frame, FrameStats& stats) {
    if (!ready(sky_).id) {
        // Without a sky program the background shows magenta, so the fault is seen.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        scissor(nullptr);
        return;
    }
    // The sky must not write depth, or it could hide the transparent items, lines and particles
    // drawn after it.
    glDepthMask(GL_FALSE);
    if (!frame.orthographic && ready(dome_).id) {
        // Perspective views get the dome, with the sun as a soft disc drawn among the particles.
        Program& d = dome_;
        glUseProgram(d.id);
        glUniformMatrix4fv(d.loc("u_view_projection"), 1, GL_FALSE, glm::value_ptr(frame.view_projection));
        glUniform3fv(d.loc("u_camera"), 1, glm::value_ptr(frame.camera_position));
        glUniform3f(d.loc("u_top"), frame.sky.top.r, frame.sky.top.g, frame.sky.top.b);
        glUniform3f(d.loc("u_horizon"), frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b);
        glUniform3f(d.loc("u_ground"), frame.sky.ground.r, frame.sky.ground.g, frame.sky.ground.b);
        glUniform3fv(d.loc("u_sun_dir"), 1, glm::value_ptr(frame.sun_direction));
        glUniform3fv(d.loc("u_sun_color"), 1, glm::value_ptr(frame.sun_color));
        glUniform3f(d.loc("u_fog"), frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
        glUniform3f(d.loc("u_fog_color"), frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
        GpuMesh& g = upload(dome_mesh_);
        // Bound after upload(), which leaves no array bound when it has sent data.
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
        glDepthMask(GL_TRUE);
        return;
    }
    Program& p = sky_;
    glUseProgram(p.id);
    const glm::mat4 inv = glm::inverse(frame.view_projection);
    glUniformMatrix4fv(p.loc("u_inverse_vp"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(p.loc("u_top"), frame.sky.top.r, frame.sky.top.g, frame.sky.top.b);
    glUniform3f(p.loc("u_horizon"), frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b);
    glUniform3f(p.loc("u_ground"), frame.sky.ground.r, frame.sky.ground.g, frame.sky.ground.b);
    glUniform3fv(p.loc("u_sun_dir"), 1, glm::value_ptr(frame.sun_direction));
    glUniform3fv(p.loc("u_sun_color"), 1, glm::value_ptr(frame.sun_color));
    glUniform1f(p.loc("u_sun_size"), frame.sky.sunSize);
    glUniform3f(p.loc("u_fog"), frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
    glUniform3f(p.loc("u_fog_color"), frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    // No vertex data is bound, so the vertex shader can place the three corners only by their
    // vertex number.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.draw_calls;
    glDepthMask(GL_TRUE);
}

// Draws one camera into the bound target: clear, opaque items, sky, transparent items, lines, then
// particle quads. The items are drawn in the order of the frame's lists; nothing is sorted here.
// An empty viewport returns before any state is touched.
void GlBackend::draw(const CameraFrame& frame, FrameStats& stats) {
    const glm::ivec4 vp = frame.viewport;
    if (vp.z <= 0 || vp.w <= 0) return;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport, so a camera that covers part of the target needs the scissor
    // box to keep its clear off the rest.
    scissor(frame.partial_viewport ? &vp : nullptr);
    glDepthMask(GL_TRUE);
    switch (frame.clear) {
        case CameraClear::Skybox:
            // Colour is cleared too (cheap) so a failed sky program leaves a plain magenta background.
            glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            // With a working sky program only depth is cleared, since the sky is drawn later over
            // the pixels that the opaque items leave open.
            glClear(ready(sky_).id ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1.0, so geometry lying exactly at the far plane, such as the sky, passes
    // only with "less or equal".
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind outward faces counter-clockwise in world space; the camera's z mirror makes them
    // clockwise on screen.
    glFrontFace(GL_CW);

    // Remembers the program in use so that the frame-wide uniforms are sent once per switch and
    // not once per item. Code that calls glUseProgram by itself has to reset it.
    Program* current = nullptr;
    auto use = [&](Material& m) -> Program& {
        const bool textured = !m.texture.empty();
        // A placeholder material wins over everything else; then the shader kind and whether a
        // texture path is set pick one of the four mesh programs.
        Program* want = &ready(m.placeholder                     ? magenta_
                               : m.shader == ShaderKind::Unlit ? (textured ? unlit_tex_ : unlit_)
                                                               : (textured ? lit_tex_ : lit_));
        // A program that failed to compile is swapped for magenta here; if that has no id either,
        // draw_item skips the item.
        if (want->placeholder || !want->id) want = &ready(magenta_);
        if (want != current) {
            current = want;
            glUseProgram(want->id);
            if (want != &magenta_) {
                glUniform1i(want->loc("u_texture"), 0);
                glUniform3fv(want->loc("u_sun_dir"), 1, glm::value_ptr(frame.sun_direction));
                glUniform3fv(want->loc("u_sun_color"), 1, glm::value_ptr(frame.sun_color));
                glUniform3fv(want->loc("u_ambient"), 1, glm::value_ptr(frame.ambient));
                glUniform3f(want->loc("u_fog_color"), frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
                glUniform3fv(want->loc("u_camera"), 1, glm::value_ptr(frame.camera_position));
            }
        }
        return *want;
    };
    auto draw_item = [&](const DrawItem& item) {
        Program& p = use(*item.material);
        if (!p.id) return;
        set_material_uniforms(p, item, frame);
        GpuMesh& g = upload(item.mesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
        stats.triangles += g.index_count / 3;
    };
    for (const auto& item : frame.opaque) draw_item(item);
    // The sky goes in after the opaque geometry, at the far plane, so only the pixels it shows get shaded.
    if (frame.clear == CameraClear::Skybox) {
        glDisable(GL_CULL_FACE);
        draw_sky(frame, stats);
        glEnable(GL_CULL_FACE);
        // draw_sky() put another program in use, so the next item has to select its own again.
        current = nullptr;
    }
    if (!frame.transparent.empty()) {
        glEnable(GL_BLEND);
        // Transparent items are still hidden by nearer opaque ones but write no depth, so one does
        // not cut away another that is drawn later behind it.
        glDepthMask(GL_FALSE);
        for (const auto& item : frame.transparent) draw_item(item);
        glDepthMask(GL_TRUE);
    }

    // Lines and particle quads are drawn from both sides, whichever way they are wound.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (!frame.line_indices.empty() && ready(unlit_).id) {
        glUseProgram(unlit_.id);
        current = &unlit_;
        const glm::mat4 identity(1.0f);
        // The line vertices are already in world space, hence the camera matrix alone and an
        // identity model matrix. The plain uniforms that follow switch off tint, emission and fog,
        // so the vertex colour decides.
        glUniformMatrix4fv(unlit_.loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(frame.view_projection));
        glUniformMatrix4fv(unlit_.loc("u_model"), 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(unlit_.loc("u_color"), 1, 1, 1, 1);
        glUniform4f(unlit_.loc("u_tint"), 1, 1, 1, 1);
        glUniform1f(unlit_.loc("u_vertex_colors"), 1.0f);
        glUniform4f(unlit_.loc("u_st"), 1, 1, 0, 0);
        glUniform3f(unlit_.loc("u_emission"), 0, 0, 0);
        glUniform3f(unlit_.loc("u_fog"), 0.0f, 0.0f, 1.0f);
        glUniform1i(unlit_.loc("u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white_tex_);
        stream(stream_vao_, stream_vbo_, stream_ibo_, frame.line_vertices, frame.line_indices);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frame.line_indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
        stats.triangles += static_cast<long long>(frame.line_indices.size() / 3);
    }
    if (!frame.quad_vertices.empty() && ready(particle_).id) {
        // Four vertices make a quad; a remainder is left out, so 10 vertices give 2 quads.
        const int quads = static_cast<int>(frame.quad_vertices.size() / 4);
        glUseProgram(particle_.id);
        glUniformMatrix4fv(particle_.loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(frame.view_projection));
        glDepthMask(GL_FALSE);
        glBindVertexArray(stream_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.quad_vertices.size() * sizeof(Vertex)), frame.quad_vertices.data(),
                     GL_STREAM_DRAW);
        // One shared index buffer for quads, grown as needed.
        if (quads > quad_ibo_quads_) {
            // Growing to at least double keeps a slowly rising count from rebuilding the buffer
            // each frame: from 100 quads, a need for 120 gives 200 and a need for 250 gives 250.
            const int n = std::max(quads, quad_ibo_quads_ * 2);
            std::vector<std::uint32_t> idx;
            idx.reserve(static_cast<size_t>(n) * 6);
            for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(n); ++q) {
                const std::uint32_t k = q * 4;
                // Two triangles share the corner k and the diagonal to k + 2: quad 1 has k = 4 and
                // gives 4, 5, 6 and 4, 6, 7. The pattern does not depend on the vertices, so the
                // buffer is reused for later frames.
                idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
            quad_ibo_quads_ = n;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
        // The stream array keeps its own index buffer binding for lines.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo_);
        ++stats.draw_calls;
        stats.triangles += quads * 2;
        glDepthMask(GL_TRUE);
    }

    // Leave the state the header promises.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
}

}  // namespace sy
