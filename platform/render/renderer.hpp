#pragma once
// The 3D renderer: an engine system (order 100) that draws every enabled camera in depth order once per
// frame. Components (cameras, mesh renderers, lights, lines, particles, blob shadows) register
// themselves while enabled. Headless runs have no GL context: the renderer then keeps its lists, builds
// static batches and culls, but issues no GL call, so every component behaves the same way.
//
// GL state left behind after render() (what a later system such as the UI can rely on):
//   framebuffer 0 bound, viewport = the whole drawable, scissor test off, depth test off, depth writes
//   on, blending off (blend function SRC_ALPHA / ONE_MINUS_SRC_ALPHA), face culling off, front face
//   CCW, no program bound (0), no vertex array bound (0), active texture unit 0 with no 2D texture
//   bound, clear colour black.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/frame_record.hpp"
#include "platform/render/frustum.hpp"
#include "platform/render/gl_backend.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/resolution_keeper.hpp"
#include "platform/scene/engine_system.hpp"

namespace sy {

class App;
class Camera;
class MeshRenderer;
class Light;
class LineRenderer;
class ParticleSystem;
class BlobShadow;

// Where the overlay draws: into `framebuffer`, and only inside `clip` (window pixels, x y w h from the
// bottom left) when `clipped`.
struct OverlayPass {
    unsigned framebuffer = 0;
    bool clipped = false;
    glm::ivec4 clip{0};
};

// Something drawn over the 3D picture in the same frame (the UI). The renderer asks it to build and write
// down its part before deciding whether the frame needs drawing, and has it draw after the cameras.
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    virtual void record(FrameRecord& record) = 0;
    // Where what the last record() built differs from what the last draw() drew: rectangles in screen units
    // from the bottom left (x0 y0 x1 y1), none when nothing differs; nothing when it cannot tell (the whole
    // screen may differ).
    virtual std::optional<std::vector<glm::vec4>> changed_areas() const = 0;
    // Draws what the last record() built; a GL context is current.
    virtual void draw(const OverlayPass& pass) = 0;
};

// A texture loaded from a PNG file under content/. A missing or broken file gives a magenta placeholder.
// `image` holds the pixels until the GL texture is made (none without a window).
struct Texture {
    std::string path;
    PngImage image;
    bool placeholder = false;
    unsigned gl_id = 0;
};

struct FrameStats {
    int cameras = 0;
    int draw_calls = 0;
    long long triangles = 0;
    int visible_renderers = 0;  // dynamic renderers and static batches that passed culling
    int culled = 0;             // that did not
    int particles = 0;
    int line_points = 0;
    bool drawn = false;         // false: the frame showed what the last drawn one did and was not drawn
};

// A group of static meshes of one material merged in world space.
struct StaticBatch {
    std::shared_ptr<Material> material;
    int layer = 0;
    std::shared_ptr<Mesh> mesh;
    int sources = 0;
};

class Renderer : public EngineSystem {
public:
    explicit Renderer(App& app);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int order() const override { return 100; }
    void scene_loaded() override;
    void render() override;

    // The presentation calls these once the GL context exists and before it goes away.
    bool attach_gl(std::string& error);
    void detach_gl();
    bool has_gl() const { return gl_ != nullptr; }
    void set_drawable_size(int w, int h);

    RenderSettings& settings() { return settings_; }
    // Re-reads the active scene's "settings" object (done on every scene load).
    void apply_scene_settings();
    const Light* sun() const;

    // Shared assets.
    std::shared_ptr<Material> material(const std::string& name);
    std::shared_ptr<Texture> texture(const std::string& path);
    // Reads a texture's pixels again (they are let go once the GL texture has them).
    void reload_texture(Texture& texture);
    // A render texture shared by name, so a camera can draw into what a UI raw image shows. Made at
    // 256x256 on first use; whoever names it with a size sets that size.
    std::shared_ptr<RenderTexture> render_texture(const std::string& name);

    // Draws one camera now (into its target texture when it has one), outside the frame's camera pass.
    void render_camera_once(Camera& camera);

    // On-demand frames: a frame whose record equals the last drawn one's is not drawn (nor swapped by the
    // presentation), while the game goes on at its rate. Off: every frame draws (benchmarks of drawing).
    bool on_demand_frames = true;
    // Whether this frame's picture was drawn (false while headless).
    bool frame_drawn() const { return frame_drawn_; }
    // GL programs not compiled yet (none once the warm-up after the start is over; 0 without a window).
    int programs_waiting() const;
    // The next frame draws whatever its record says (a window event, a turn of the screen).
    void request_redraw() { redraw_requested_ = true; }
    bool redraw_requested() const { return redraw_requested_; }
    // Draws this frame's planned picture again, drawn or not (a screenshot of a frame that was skipped).
    void redraw_frame();
    // The part of the UI (or any overlay) in each frame; held weakly, so an overlay may go first.
    void add_overlay(std::weak_ptr<FrameOverlay> overlay) { overlays_.push_back(std::move(overlay)); }
    std::size_t last_record_size() const { return presented_.size(); }
    // Partial redraws: a drawn frame that differs from the last one only in overlay items that cover a small
    // part of the screen redraws only there (clear, every camera and the UI, clipped), into a picture kept
    // off-screen, which is then copied to the window. Needs on-demand frames and full resolution; the
    // picture is kept only while the cameras' part of the frame stands still.
    bool part_redraws = true;
    // The rectangles of window pixels (x y w h from the bottom left) the last drawn frame redrew; nothing:
    // all of them.
    const std::optional<std::vector<glm::ivec4>>& last_redrawn_areas() const { return redrawn_areas_; }
    // Partial presents: a frame that redrew areas copies only them from the kept picture to the window, and the
    // presentation shows only them instead of swapping, where it can show parts of the window (it says so
    // with set_presents_parts). The rest of the window's back buffer is then stale, which nothing shows.
    bool part_presents = true;
    void set_presents_parts(bool can) { presents_parts_ = can; }
    bool presents_parts() const { return presents_parts_; }
    // The rectangles this frame put in the window's back buffer, for the presentation to show instead of
    // swapping; nothing: the whole window (swap).
    const std::optional<std::vector<glm::ivec4>>& presented_areas() const { return presented_areas_; }
    // Puts the whole of a frame that presented parts in the window's back buffer (a screenshot reads it).
    void present_whole();

    // Level of detail by Device::quality_level (0 Low, 1 Medium, 2 High and above); the 3D picture's share
    // of the window's pixels also follows the frame-rate keeper where the scene's settings turn it on.
    float resolution_scale() const;
    const ResolutionKeeper& frame_rate_keeper() const { return keeper_; }
    float particle_budget_scale() const;
    bool shadows_enabled() const;

    // Changes a program's sources before they compile (set before the GL context is attached); tests use
    // it to see the magenta stand-in of a program that does not compile.
    std::function<void(const std::string& label, std::string& vertex, std::string& fragment)> shader_filter;

    // Where blob shadows land: the ground height under a point, if the probe knows one.
    std::function<std::optional<float>(const glm::vec3&)> ground_probe;

    const FrameStats& last_frame() const { return stats_; }
    const std::vector<StaticBatch>& static_batches();
    void mark_static_dirty() { static_dirty_ = true; }

    // Registration by the components while they are enabled.
    void add(Camera* c);
    void remove(Camera* c);
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(Light* l);
    void remove(Light* l);
    void add(LineRenderer* l);
    void remove(LineRenderer* l);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    void add(BlobShadow* s);
    void remove(BlobShadow* s);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    friend class GlBackend;
    // One camera's part of the frame, gathered before anything is drawn.
    struct PlannedCamera {
        bool to_screen = true;
        glm::vec4 pixel_rect{0.0f};
        std::shared_ptr<RenderTexture> target;
        CameraFrame frame;
        std::vector<std::shared_ptr<Material>> materials;  // held while the frame may be drawn
    };
    PlannedCamera plan_camera(Camera& camera, bool to_screen);
    void draw_planned(PlannedCamera& p);
    void draw_frame(const std::vector<glm::ivec4>* parts = nullptr);
    void draw_screen(const glm::ivec4* clip);
    std::optional<std::vector<glm::ivec4>> parts_to_redraw() const;
    // Whether this frame's cameras write the same as the last drawn frame's.
    bool same_scene() const;
    void write_record(FrameRecord& r) const;
    void rebuild_static_batches();

    App& app_;
    RenderSettings settings_;
    std::unique_ptr<GlBackend> gl_;
    int drawable_w_ = 0, drawable_h_ = 0;
    FrameStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<BlobShadow*> shadows_;
    std::vector<StaticBatch> static_batches_;
    bool static_dirty_ = true;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<RenderTexture>> render_textures_;

    std::vector<PlannedCamera> planned_;
    std::vector<std::weak_ptr<FrameOverlay>> overlays_;
    FrameRecord record_, presented_;  // this frame's, and the last drawn frame's
    std::size_t record_scene_bytes_ = 0, presented_scene_bytes_ = 0;  // how much of each the cameras wrote
    std::optional<std::vector<glm::ivec4>> redrawn_areas_, presented_areas_;
    bool presents_parts_ = false;
    bool frame_drawn_ = false;
    bool redraw_requested_ = true;
    long long frames_drawn_ = 0;
    static constexpr long long kProgramWarmUpFrame = 30;
    long long frames_rendered_ = 0;
    long long renders_ = 0;  // frames rendered since the start, drawn or not
    bool programs_pending_ = true;
    FrameStats drawn_stats_;  // draw counts of the picture on the screen
    ResolutionKeeper keeper_;
    std::chrono::steady_clock::time_point last_render_{};
};

}  // namespace sy
