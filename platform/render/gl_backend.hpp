#pragma once
// The GL side of the renderer: shader programs, uploaded meshes and textures, render targets, and the
// drawing of one camera's gathered frame. Only exists while a GL context does.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_settings.hpp"

namespace sy {

class App;
class Renderer;
struct FrameStats;
struct Texture;

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    Material* material = nullptr;
    glm::vec4 tint{1.0f};
    glm::mat4 model{1.0f};
    bool baked_colors = false;  // static batch: tint and vertex colours are in the vertices
    float distance = 0.0f;
};

struct CameraFrame {
    glm::mat4 view{1.0f}, projection{1.0f}, view_projection{1.0f};
    glm::vec3 camera_position{0.0f};
    glm::ivec4 viewport{0};
    bool partial_viewport = false;
    bool orthographic = false;
    CameraClear clear = CameraClear::Skybox;
    Color background;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // back to front
    std::vector<Vertex> line_vertices;
    std::vector<std::uint32_t> line_indices;
    std::vector<Vertex> quad_vertices;  // blob shadows, then particles; four per quad
    // Lighting.
    glm::vec3 sun_direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 sun_color{0.0f};
    glm::vec3 ambient{0.4f};
    FogSettings fog;
    SkySettings sky;
};

class GlBackend {
public:
    GlBackend(App& app, Renderer& renderer);
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;
    // Compiles the shaders; a program that fails gives one warning and draws magenta.
    bool init(std::string& error);

    // Screen pass: renders into a smaller target first when the quality level scales resolution down.
    void begin_screen(int drawable_w, int drawable_h, float scale);
    void end_screen();
    // Clears the whole window to black (a frame no camera draws on).
    void clear_screen();
    void begin_texture(const std::shared_ptr<RenderTexture>& target);
    void end_texture();
    // Pixel size of the current target.
    glm::ivec2 target_size() const { return target_size_; }

    // Kept picture: the screen pass draws into an off-screen picture of the window's size that stays from
    // frame to frame, so a frame may redraw only a part of it; present_to_window() copies it to the window.
    void set_kept_picture(bool on) { kept_ = on; }
    bool kept_picture() const { return kept_; }
    // The framebuffer the screen pass ends in (the kept picture's, or the window's).
    unsigned screen_framebuffer() const { return kept_ ? window_target_.fbo : 0u; }
    // While set, everything drawn on the screen is clipped to this rectangle (window pixels, x y w h from the
    // bottom left); the rest of the kept picture stays as it was.
    void set_clip(const glm::ivec4* clip);
    // Copies the kept picture to the window: all of it, or only `rects` (window pixels, x y w h from the
    // bottom left) when the rest of the window's back buffer does not matter (it is not shown).
    void present_to_window(const std::vector<glm::ivec4>* rects = nullptr);

    void draw(const CameraFrame& frame, FrameStats& stats);
    // Compiles one program that no frame has drawn with yet, so that none is compiled in the middle of play
    // (a 15-25 ms hitch under the software driver); false once every program is ready.
    bool prepare_next_program();
    int programs_waiting() const;
    // Frees GL buffers of meshes nobody holds any more.
    void collect_garbage();

private:
    // A program is compiled when it is first used, so the first frame waits only for what it draws.
    struct Program {
        std::string label, vs, fs;
        bool built = false;
        unsigned id = 0;
        bool placeholder = false;
        std::map<std::string, int> uniforms;
        int loc(const char* name);
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        int index_count = 0;
        std::weak_ptr<Mesh> owner;
    };
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
    };
    Program build_program(const char* label, const std::string& vs, const std::string& fs);
    void prepare(Program& p, const char* label, std::string vs, std::string fs);
    Program& ready(Program& p);
    GpuMesh& upload(const std::shared_ptr<Mesh>& mesh);
    void free_mesh(GpuMesh& g);
    unsigned texture_id(const std::string& path);
    void ensure_target(Target& t, int w, int h);
    void free_target(Target& t);
    void stream(unsigned vao, unsigned vbo, unsigned ibo, const std::vector<Vertex>& v, const std::vector<std::uint32_t>& i);
    void set_material_uniforms(Program& p, const DrawItem& item, const CameraFrame& frame);

    App& app_;
    Renderer& renderer_;
    std::string header_;  // "#version" line and precision, chosen for the context
    Program lit_, lit_tex_, unlit_, unlit_tex_, particle_, sky_, dome_, magenta_;
    std::shared_ptr<Mesh> dome_mesh_;
    void draw_sky(const CameraFrame& frame, FrameStats& stats);
    std::map<const Mesh*, GpuMesh> meshes_;
    unsigned empty_vao_ = 0;
    unsigned stream_vao_ = 0, stream_vbo_ = 0, stream_ibo_ = 0;
    unsigned quad_ibo_ = 0;
    int quad_ibo_quads_ = 0;
    unsigned white_tex_ = 0, magenta_tex_ = 0;
    Target scene_target_;
    Target window_target_;
    bool kept_ = false;
    bool clipped_ = false;
    glm::ivec4 clip_{0};
    // The scissor for a rectangle (or none), cut down to the clip while there is one.
    void scissor(const glm::ivec4* rect);
    struct TextureTarget {
        std::weak_ptr<RenderTexture> owner;
        Target target;
    };
    std::map<const RenderTexture*, TextureTarget> texture_targets_;
    bool scaled_ = false;
    int drawable_w_ = 0, drawable_h_ = 0;
    glm::ivec2 target_size_{0};
};

}  // namespace sy
