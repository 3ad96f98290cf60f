/*
 * Turns registered cameras, meshes, lights, lines, particles and blob shadows into a picture.
 * render() first plans each camera on the CPU into a PlannedCamera, then writes the plans and the
 * overlays' items into a record and compares it with the record of the last drawn frame. On
 * demand, an unchanged frame is not drawn at all, and one where only overlays changed may be
 * redrawn in a few rectangles. Static meshes are merged into batches beforehand, so anything that
 * plans a camera must rebuild dirty batches first. Without a GL backend the planning, counting and
 * listener calls still run, and only the drawing is left out.
 */
#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>

#include "platform/device/device.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_backend.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

void FogSettings::describe(Describer<FogSettings, FogSettings>& d) {
    d.field("enabled", &FogSettings::enabled)
        .field("color", &FogSettings::color)
        .field("start", &FogSettings::start)
        .field("end", &FogSettings::end);
}

void SkySettings::describe(Describer<SkySettings, SkySettings>& d) {
    d.field("top", &SkySettings::top)
        .field("horizon", &SkySettings::horizon)
        .field("ground", &SkySettings::ground)
        .field("sunSize", &SkySettings::sunSize);
}

namespace {

// Settings and material files name no objects; a path in them is an error.
class PlainLoadContext : public LoadContext {
public:
    explicit PlainLoadContext(App& app) : app_(app) {}
    // Object paths are refused by throwing at once; apply_scene_settings() catches the FieldError
    // for each settings key separately and logs it.
    void resolve_later(std::string path, std::function<void(GameObject&)>) override {
        throw FieldError("object paths are not allowed here (\"" + path + "\")");
    }
    App& app() override { return app_; }

private:
    App& app_;
};

// Adding an item twice leaves one entry, so it is drawn once. Order of registration is kept, and
// sun() and the stable sorts in render() and plan_camera() depend on it.
template <class T>
void add_unique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Removing an item that is not listed does nothing, and the rest keep their order.
template <class T>
void remove_item(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

Renderer::Renderer(App& app) : app_(app) {
    // Until set_drawable_size() is called, one screen unit counts as one window pixel.
    drawable_w_ = app.device().screen_width();
    drawable_h_ = app.device().screen_height();
    // Made on first use, perhaps after the scene loaded: take its settings now.
    apply_scene_settings();
}

// Runs while textures_ is still alive, because detach_gl() walks that map.
Renderer::~Renderer() { detach_gl(); }

void Renderer::add(Camera* c) { add_unique(cameras_, c); }
void Renderer::remove(Camera* c) { remove_item(cameras_, c); }
void Renderer::add(MeshRenderer* r) {
    add_unique(renderers_, r);
    // Only marks the batches as stale. The rebuild waits until they are next needed, so adding
    // hundreds of static renderers while loading costs one rebuild.
    if (r->isStatic) static_dirty_ = true;
}
void Renderer::remove(MeshRenderer* r) {
    remove_item(renderers_, r);
    // Reads the renderer after taking it off the list, so it must be called while the object still
    // exists.
    if (r->isStatic) static_dirty_ = true;
}
void Renderer::add(Light* l) { add_unique(lights_, l); }
void Renderer::remove(Light* l) { remove_item(lights_, l); }
void Renderer::add(LineRenderer* l) { add_unique(lines_, l); }
void Renderer::remove(LineRenderer* l) { remove_item(lines_, l); }
void Renderer::add(ParticleSystem* p) { add_unique(particles_, p); }
void Renderer::remove(ParticleSystem* p) { remove_item(particles_, p); }
void Renderer::add(BlobShadow* s) { add_unique(shadows_, s); }
void Renderer::remove(BlobShadow* s) { remove_item(shadows_, s); }

bool Renderer::attach_gl(std::string& error) {
    auto backend = std::make_unique<GlBackend>(app_, *this);
    // gl_ is set only after init() succeeds; a failed attempt destroys the new backend and leaves
    // gl_ as it was.
    if (!backend->init(error)) return false;
    gl_ = std::move(backend);
    return true;
}

void Renderer::detach_gl() {
    if (!gl_) return;
    // The cached textures outlive the backend, so their ids are zeroed; otherwise a backend
    // attached later would meet ids that belonged to the old one.
    for (auto& [path, tex] : textures_) tex->gl_id = 0;
    gl_.reset();
}

void Renderer::set_drawable_size(int w, int h) {
    drawable_w_ = w;
    drawable_h_ = h;
    // Besides forcing a draw, the request makes render() skip parts_to_redraw(), so the resized
    // window is drawn whole.
    redraw_requested_ = true;
}

void Renderer::scene_loaded() {
    apply_scene_settings();
    keeper_.reset();
    // An empty time means there is no previous frame, so the time spent loading is not handed to
    // the keeper as one very slow frame.
    last_render_ = {};
    static_dirty_ = true;
}

void Renderer::apply_scene_settings() {
    // Starting from defaults keeps the last scene's values, its run-time changes and its sun
    // handle from leaking into this one. Each key below has its own try block, so a bad "fog"
    // costs a warning but "sky" is still read.
    settings_ = RenderSettings{};
    const auto& s = app_.scenes().settings();
    if (!s.is_object()) return;
    PlainLoadContext ctx(app_);
    const std::string where = "scene \"" + app_.scenes().active_name() + "\" settings: ";
    try {
        if (s.contains("ambientLight")) Codec<Color>::read(settings_.ambientLight, s["ambientLight"], ctx);
    } catch (const FieldError& e) {
        app_.log().warning(where + "ambientLight: " + e.what());
    }
    try {
        if (s.contains("fog")) Codec<FogSettings>::read(settings_.fog, s["fog"], ctx);
    } catch (const FieldError& e) {
        app_.log().warning(where + "fog: " + e.what());
    }
    try {
        if (s.contains("sky")) Codec<SkySettings>::read(settings_.sky, s["sky"], ctx);
    } catch (const FieldError& e) {
        app_.log().warning(where + "sky: " + e.what());
    }
    try {
        if (s.contains("frameRateKeeper")) Codec<bool>::read(settings_.frameRateKeeper, s["frameRateKeeper"], ctx);
    } catch (const FieldError& e) {
        app_.log().warning(where + "frameRateKeeper: " + e.what());
    }
}

// An explicitly chosen sun counts only while it exists and is active; otherwise the first
// directional light in order of registration is used. The result may be null, and plan_camera()
// then leaves the frame's sun fields at their defaults.
const Light* Renderer::sun() const {
    if (Light* l = settings_.sun.get(); l && l->is_active_and_enabled()) return l;
    for (Light* l : lights_)
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

// Loads a material once per name and shares it afterwards. A failed load is cached too, so the
// warning appears once and later calls get the same magenta placeholder.
std::shared_ptr<Material> Renderer::material(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = name;
    const std::string path = app_.content_path("materials/" + name + ".json");
    try {
        const auto doc = read_json_file(path);
        PlainLoadContext ctx(app_);
        Codec<Material>::read(*m, doc, ctx);
        // Whatever the read did to the name, the material keeps the one it is cached under.
        m->name = name;
    } catch (const std::exception& e) {
        // The read may have stopped halfway, so the material is set back to defaults before the
        // placeholder's values go in.
        app_.log().warning("Material \"" + name + "\" could not be loaded (" + e.what() + "); drawing it magenta");
        *m = Material{};
        m->name = name;
        m->shader = ShaderKind::Unlit;
        m->color = Color(1.0f, 0.0f, 1.0f, 1.0f);
        m->placeholder = true;
    }
    materials_[name] = m;
    return m;
}

// Cached under the path as the caller wrote it, so two spellings of one file give two textures.
// Relative paths are looked up in the content folder. A failed load is cached as well.
std::shared_ptr<Texture> Renderer::texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    auto t = std::make_shared<Texture>();
    t->path = path;
    std::string error;
    const std::string full = std::filesystem::path(path).is_absolute() ? path : app_.content_path(path);
    if (!read_png(full, t->image, error)) {
        app_.log().warning("Texture \"" + path + "\" could not be loaded (" + error + "); drawing it magenta");
        t->placeholder = true;
        t->image.width = t->image.height = 2;
        // Two by two pixels of four bytes make 16. The loop sets red, blue and alpha to 255 and
        // leaves green at 0, which gives opaque magenta.
        t->image.rgba.assign(16, 0);
        for (int i = 0; i < 4; ++i) {
            t->image.rgba[static_cast<size_t>(i * 4 + 0)] = 255;
            t->image.rgba[static_cast<size_t>(i * 4 + 2)] = 255;
            t->image.rgba[static_cast<size_t>(i * 4 + 3)] = 255;
        }
    }
    textures_[path] = t;
    return t;
}

// Reads the file again into the same Texture object, so everyone holding the shared pointer sees
// the new pixels and the cache entry stays valid.
void Renderer::reload_texture(Texture& t) {
    std::string error;
    const std::string full = std::filesystem::path(t.path).is_absolute() ? t.path : app_.content_path(t.path);
    if (!read_png(full, t.image, error)) {
        app_.log().warning("Texture \"" + t.path + "\" could not be loaded again (" + error + "); drawing it magenta");
        t.image.width = t.image.height = 2;
        t.image.rgba = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    }
}

std::shared_ptr<RenderTexture> Renderer::render_texture(const std::string& name) {
    // The lookup creates an empty entry for a new name, which the next line fills. Callers that
    // use the same name share one texture, whichever asks first.
    auto& t = render_textures_[name];
    if (!t) t = std::make_shared<RenderTexture>();
    return t;
}

// The quality level and the keeper multiply: at level 1 with the keeper at 0.8, the picture is
// drawn at 0.75 * 0.8 = 0.6 of full size. Anything below about 1 also rules out partial redraws.
float Renderer::resolution_scale() const {
    const int q = app_.device().quality_level;
    return (q <= 0 ? 0.5f : q == 1 ? 0.75f : 1.0f) * keeper_.scale();
}

// The keeper is left out on purpose of this product, so the budget depends on the quality level
// alone and not on frame times.
float Renderer::particle_budget_scale() const {
    const int q = app_.device().quality_level;
    return q <= 0 ? 0.4f : q == 1 ? 0.7f : 1.0f;
}

bool Renderer::shadows_enabled() const { return app_.device().quality_level >= 1; }

// Rebuilds on demand. The returned reference is to the member itself, so its contents change at
// the next rebuild.
const std::vector<StaticBatch>& Renderer::static_batches() {
    if (static_dirty_) rebuild_static_batches();
    return static_batches_;
}

// Merges static meshes that share material, layer and cell into one world-space mesh each.
// Transforms and tints are copied at this moment, so a later change to a static object shows only
// after static_dirty_ is set again.
void Renderer::rebuild_static_batches() {
    static_dirty_ = false;
    static_batches_.clear();
    // Batches are split into cells so culling still skips what is out of view.
    constexpr float kCell = 80.0f;
    // Holds positions in static_batches_ and not pointers, since push_back may move the batches.
    std::map<std::tuple<const Material*, int, int, int>, size_t> index;
    for (MeshRenderer* r : renderers_) {
        // A static renderer without a material is not batched; plan_camera() draws it on its own
        // with the "Default" material.
        if (!r->isStatic || !r->material) continue;
        MeshFilter* f = r->filter();
        if (!f || !f->mesh || f->mesh->indices.empty()) continue;
        const GameObject& go = r->game_object();
        const glm::mat4 m = go.world_matrix();
        const Bounds wb = f->mesh->bounds().transformed(m);
        // A mesh far out (or with bounds that are not finite) goes to the outermost cell instead of
        // overflowing the cell number.
        const auto cell = [](float v) {
            // Rounds down, so cells stay equally wide across zero: -5 gives cell -1, 5 gives 0 and
            // 200 gives 2. The clamp comes before the cast because converting a float too large
            // for int is undefined.
            const float c = std::floor(v / kCell);
            return std::isfinite(c) ? static_cast<int>(std::clamp(c, -1.0e6f, 1.0e6f)) : 0;
        };
        // The centre of the bounds picks the cell, and a mesh is never split, so a batch can reach
        // beyond its 80 units. Height plays no part.
        const int cx = cell(wb.center().x);
        const int cz = cell(wb.center().z);
        const auto key = std::make_tuple(r->material.get(), go.layer, cx, cz);
        auto it = index.find(key);
        if (it == index.end()) {
            StaticBatch b;
            b.material = r->material;
            b.layer = go.layer;
            b.mesh = std::make_shared<Mesh>();
            static_batches_.push_back(std::move(b));
            it = index.emplace(key, static_batches_.size() - 1).first;
        }
        StaticBatch& batch = static_batches_[it->second];
        // Remembers where this mesh's vertices begin, so the tint below is not applied again to
        // those of earlier sources.
        const size_t first = batch.mesh->vertices.size();
        batch.mesh->append(*f->mesh, m);
        // Bake the renderer's tint (and the vertex colours when the material uses them) into the vertices.
        const glm::vec4 tint = r->color.vec();
        for (size_t i = first; i < batch.mesh->vertices.size(); ++i) {
            auto& v = batch.mesh->vertices[i];
            v.color = pack_color(r->material->vertexColors ? unpack_color(v.color) * tint : tint);
        }
        ++batch.sources;
    }
    for (auto& b : static_batches_) b.mesh->changed();
}

int Renderer::programs_waiting() const { return gl_ ? gl_->programs_waiting() : 0; }

void Renderer::render() {
    stats_ = FrameStats{};
    ++renders_;
    // The keeper goes by the real time between frames; frames at a fixed step (tests, screenshots) and
    // windowless runs keep the full picture, so they stay the same on any machine.
    const auto now = std::chrono::steady_clock::now();
    // last_render_ is updated even while the keeper is off, so switching it on later measures one
    // ordinary frame and not the whole time since it last ran.
    if (gl_ && settings_.frameRateKeeper && !app_.time().deterministic) {
        if (last_render_ != std::chrono::steady_clock::time_point{})
            keeper_.frame(std::chrono::duration<double>(now - last_render_).count());
    } else if (keeper_.scale() < 1.0f) {
        // Otherwise the reduced scale would stay in resolution_scale() after the keeper is
        // switched off.
        keeper_.reset();
    }
    last_render_ = now;
    // plan_camera() reads static_batches_ directly, so this has to come before any camera is
    // planned.
    if (static_dirty_) rebuild_static_batches();
    // A sorted copy leaves the registration order alone; the stable sort then lets cameras of
    // equal depth draw in that order every frame.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Cameras that draw into textures go first, so the screen cameras (and the UI) can show them.
    planned_.clear();
    std::vector<CameraRenderListener*> listeners;
    // A camera's listeners run just before it is planned, because plan_camera() copies the
    // settings and transforms at that moment. They are remembered so that on_post_render() can be
    // called once drawing is over, even if they were disabled in between.
    auto plan = [&](Camera* c, bool to_screen) {
        for (const auto& comp : c->game_object().components())
            if (auto* l = dynamic_cast<CameraRenderListener*>(comp.get()); l && comp->is_active_and_enabled()) {
                l->on_pre_render();
                listeners.push_back(l);
            }
        planned_.push_back(plan_camera(*c, to_screen));
    };
    for (Camera* c : order)
        if (c->targetTexture) plan(c, false);
    for (Camera* c : order)
        if (!c->targetTexture) plan(c, true);

    frame_drawn_ = false;
    presented_areas_.reset();
    if (gl_) {
        record_.clear();
        write_record(record_);
        // Marks where the cameras' part of the record ends and the overlays' items begin;
        // same_scene() compares only up to here.
        record_scene_bytes_ = record_.size();
        // Overlays are held weakly, so those destroyed since the last frame are dropped here.
        overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](const auto& o) { return o.expired(); }), overlays_.end());
        for (const auto& o : overlays_)
            if (auto overlay = o.lock()) overlay->record(record_);
        // Three things cause a draw: drawing every frame is switched on, someone asked for it, or
        // the record differs from the last one drawn.
        frame_drawn_ = !on_demand_frames || redraw_requested_ || !record_.same_picture(presented_);
        // Has to come before the records are swapped and before set_kept_picture(), since it
        // compares both records and asks whether the last drawn frame left a kept picture.
        const auto parts = frame_drawn_ && !redraw_requested_ ? parts_to_redraw() : std::nullopt;
        redraw_requested_ = false;
        if (frame_drawn_) {
            // The picture is kept off-screen only while the cameras' part stands still: a moving 3D picture is
            // drawn straight into the window, as it would gain nothing from the copy.
            // Not in the first frames after the start: making that picture and the first copy to the window
            // (a program of the driver's own) would hold up the start-up's first screens.
            gl_->set_kept_picture(on_demand_frames && part_redraws && same_scene() && renders_ > kProgramWarmUpFrame);
            draw_frame(parts ? &*parts : nullptr);
            redrawn_areas_ = parts;
            if (parts && presents_parts_ && part_presents) presented_areas_ = parts;
            // What was just drawn becomes the reference for the next comparison. A frame that is
            // skipped does not swap, so the comparison is always with what was last drawn.
            std::swap(record_, presented_);
            presented_scene_bytes_ = record_scene_bytes_;
            drawn_stats_ = stats_;
            if (++frames_drawn_ % 300 == 0) gl_->collect_garbage();
        } else {
            // A skipped frame reports the counts of the picture still on show, not zero.
            stats_.draw_calls = drawn_stats_.draw_calls;
            stats_.triangles = drawn_stats_.triangles;
        }
        stats_.drawn = frame_drawn_;
        // Half a second after the start, the programs no frame has needed yet are compiled, one a frame, so
        // that the first nitro flame or sky of a level does not stall play while it compiles.
        if (programs_pending_ && ++frames_rendered_ > kProgramWarmUpFrame) programs_pending_ = gl_->prepare_next_program();
    } else {
        // Keeps the counter moving in windowless runs, as draw_planned() would, so code that waits
        // for a texture to be rendered behaves the same.
        for (auto& p : planned_)
            if (!p.to_screen) ++p.target->times_rendered;
    }
    for (auto* l : listeners) l->on_post_render();
}

namespace {
// Rectangles here are x, y, width and height. The product is 64 bits wide so that large areas do
// not overflow.
long long area_of(const glm::ivec4& r) { return static_cast<long long>(r.z) * r.w; }
// The smallest rectangle that contains both.
glm::ivec4 joined(const glm::ivec4& a, const glm::ivec4& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}
// Rectangles that overlap, or cost no more joined than apart, become one; then the cheapest joins are made
// until at most four are left (each is a pass over every camera and the UI).
void merge_rects(std::vector<glm::ivec4>& rects) {
    for (bool joined_any = true; joined_any;) {
        joined_any = false;
        for (std::size_t i = 0; i < rects.size() && !joined_any; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !joined_any; ++j) {
                // Two 10x10 squares side by side join, as 200 is no more than 100 + 100; with a
                // gap of 10 between them the union is 300 and they stay apart. The scan starts
                // again after each join, because the larger rectangle may now fit one passed over
                // earlier. Each join removes a rectangle, so this ends.
                const glm::ivec4 u = joined(rects[i], rects[j]);
                if (area_of(u) <= area_of(rects[i]) + area_of(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined_any = true;
                }
            }
    }
    while (rects.size() > 4) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // The pixels a join would add beyond the two areas. The pair that adds least is
                // joined, one pair per pass.
                const long long growth = area_of(joined(rects[i], rects[j])) - area_of(rects[i]) - area_of(rects[j]);
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        rects[bi] = joined(rects[bi], rects[bj]);
        // bj is always greater than bi, so erasing it does not shift the joined rectangle.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}
}  // namespace

bool Renderer::same_scene() const {
    // The lengths are compared first: with equal lengths the same stretch of bytes is the cameras'
    // part in both records.
    return record_scene_bytes_ == presented_scene_bytes_ && record_.same_start(presented_, record_scene_bytes_);
}

// Areas of the window are redrawn when only overlay items changed since the last drawn frame (the cameras,
// their lists, the window and the resolution are the same) and what changed covers at most half the window.
std::optional<std::vector<glm::ivec4>> Renderer::parts_to_redraw() const {
    // An empty result means the whole window is drawn. A partial redraw leaves the other pixels as
    // they were, so it needs the kept picture from an earlier frame.
    if (!on_demand_frames || !part_redraws || !gl_ || !gl_->kept_picture() || resolution_scale() < 0.999f) return std::nullopt;
    if (record_.needs_drawing() || !same_scene()) return std::nullopt;
    // Screen units to window pixels, rounded outwards, with two pixels more for smoothed edges.
    const float sx = static_cast<float>(drawable_w_) / std::max(1.0f, static_cast<float>(app_.device().screen_width()));
    // The lower limit of 1 avoids dividing by zero while the screen has no size.
    const float sy = static_cast<float>(drawable_h_) / std::max(1.0f, static_cast<float>(app_.device().screen_height()));
    std::vector<glm::ivec4> rects;
    for (const auto& o : overlays_) {
        auto overlay = o.lock();
        if (!overlay) continue;
        const auto areas = overlay->changed_areas();
        // An overlay that cannot list its changes forces a full redraw, whatever the others
        // report.
        if (!areas) return std::nullopt;
        if (areas->size() > 256) return std::nullopt;  // a whole screenful of changes
        // Areas hold left, top, right and bottom edges, not sizes. With a 1280-unit screen in a
        // 1920-pixel window, edges 100.5 and 200 become 150 - 2 = 148 and 300 + 2 = 302, a width
        // of 154. Areas wholly outside the window come out empty and are dropped.
        for (const glm::vec4& a : *areas) {
            const int x0 = std::max(0, static_cast<int>(std::floor(a.x * sx)) - 2);
            const int y0 = std::max(0, static_cast<int>(std::floor(a.y * sy)) - 2);
            const int x1 = std::min(drawable_w_, static_cast<int>(std::ceil(a.z * sx)) + 2);
            const int y1 = std::min(drawable_h_, static_cast<int>(std::ceil(a.w * sy)) + 2);
            if (x1 > x0 && y1 > y0) rects.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (rects.empty()) return std::nullopt;  // the records differ, yet no overlay says where: draw it all
    merge_rects(rects);
    // For a 1920x1080 window the limit is 1,036,800 pixels. Any overlap between rectangles counts
    // twice, which errs towards drawing everything.
    long long covered = 0;
    for (const auto& r : rects) covered += area_of(r);
    if (covered * 2 > static_cast<long long>(drawable_w_) * drawable_h_) return std::nullopt;
    return rects;
}

// Draws what planned_ holds; null parts mean the whole window. Cameras with a texture are drawn
// once and first, while the screen cameras run again for each part, so draw calls grow with the
// number of parts. The counts start at zero because redraw_frame() comes here without resetting
// them.
void Renderer::draw_frame(const std::vector<glm::ivec4>* parts) {
    stats_.draw_calls = 0;
    stats_.triangles = 0;
    for (auto& p : planned_)
        if (!p.to_screen) draw_planned(p);
    if (parts)
        for (const glm::ivec4& clip : *parts) draw_screen(&clip);
    else
        draw_screen(nullptr);
    gl_->present_to_window(parts && presents_parts_ && part_presents ? parts : nullptr);
}

// The screen cameras and the overlays, all of the window or only inside `clip`.
void Renderer::draw_screen(const glm::ivec4* clip) {
    // Must be undone at the end, or the clip would also limit whatever is drawn next.
    gl_->set_clip(clip);
    gl_->begin_screen(drawable_w_, drawable_h_, resolution_scale());
    bool screen_drawn = false;
    for (auto& p : planned_)
        if (p.to_screen) {
            draw_planned(p);
            screen_drawn = true;
        }
    // The cameras' picture is finished before the overlays draw, so they lie on top of it.
    gl_->end_screen();
    // With no camera on the screen the picture is black, not whatever the last frame left there.
    if (!screen_drawn) gl_->clear_screen();
    OverlayPass pass;
    pass.framebuffer = gl_->screen_framebuffer();
    pass.clipped = clip != nullptr;
    if (clip) pass.clip = *clip;
    for (const auto& o : overlays_)
        if (auto overlay = o.lock()) overlay->draw(pass);
    gl_->set_clip(nullptr);
}

// Shows the full picture again after a partial present, without redrawing. If the last present
// covered the whole window there is nothing to do.
void Renderer::present_whole() {
    if (!gl_ || !presented_areas_) return;
    gl_->present_to_window();
    presented_areas_.reset();
}

// Draws the last planned frame again in full. Nothing is planned anew and no listener runs, so
// changes to the scene since render() do not show.
void Renderer::redraw_frame() {
    if (!gl_) return;
    draw_frame();
    redrawn_areas_.reset();
    presented_areas_.reset();
}

// Plans and draws one camera right away, outside render(). Neither listeners nor overlays run, and
// its counts are added to the stats of the last frame.
void Renderer::render_camera_once(Camera& camera) {
    if (static_dirty_) rebuild_static_batches();
    PlannedCamera p = plan_camera(camera, camera.targetTexture == nullptr);
    if (!gl_) {
        if (!p.to_screen) ++p.target->times_rendered;
        return;
    }
    // What the screen shows may include that texture: the next frame draws.
    redraw_requested_ = true;
    if (p.to_screen) gl_->begin_screen(drawable_w_, drawable_h_, resolution_scale());
    draw_planned(p);
    if (p.to_screen) {
        gl_->end_screen();
        gl_->present_to_window();
        presented_areas_.reset();
    }
}

// Works out the viewport at draw time. For a screen camera it must run between begin_screen() and
// end_screen(), because the scale comes from the target's actual size; a texture camera's
// rectangle is used as it is.
void Renderer::draw_planned(PlannedCamera& p) {
    CameraFrame& frame = p.frame;
    if (p.to_screen) {
        const glm::vec4 pr = p.pixel_rect;
        const glm::ivec2 ts = gl_->target_size();
        const float sx = static_cast<float>(ts.x) / std::max(1.0f, static_cast<float>(app_.device().screen_width()));
        const float sy = static_cast<float>(ts.y) / std::max(1.0f, static_cast<float>(app_.device().screen_height()));
        // With a 1280-unit screen drawn 960 pixels wide, a camera on the right half (x 640, width
        // 640) gets x 480 and width 480.
        frame.viewport = glm::ivec4(std::lround(pr.x * sx), std::lround(pr.y * sy), std::lround(pr.z * sx), std::lround(pr.w * sy));
        // True when the viewport leaves some of the target uncovered, as in a split screen.
        frame.partial_viewport = frame.viewport.x > 0 || frame.viewport.y > 0 || frame.viewport.z < ts.x || frame.viewport.w < ts.y;
        gl_->draw(frame, stats_);
    } else {
        gl_->begin_texture(p.target);
        const glm::vec4 pr = p.pixel_rect;
        frame.viewport = glm::ivec4(std::lround(pr.x), std::lround(pr.y), std::lround(pr.z), std::lround(pr.w));
        frame.partial_viewport = frame.viewport.x > 0 || frame.viewport.y > 0 || frame.viewport.z < p.target->width ||
                                 frame.viewport.w < p.target->height;
        gl_->draw(frame, stats_);
        gl_->end_texture();
        ++p.target->times_rendered;
    }
}

namespace {
void write_color(FrameRecord& r, const Color& c) { r.add(glm::vec4(c.r, c.g, c.b, c.a)); }

void write_items(FrameRecord& r, const std::vector<DrawItem>& items) {
    // The count goes first, so that items moving from one list to the next cannot produce the same
    // bytes.
    r.add(items.size());
    for (const DrawItem& d : items) {
        r.add(d.mesh.get());
        r.add(d.mesh->version());
        // The record keeps the mesh alive; otherwise a new mesh could be given the freed address
        // and pass for the old one.
        r.hold(d.mesh);
        const Material& m = *d.material;
        // Materials can be edited in place, so the address alone would miss a changed colour or
        // offset and the values are written as well.
        r.add(&m);
        r.add(static_cast<int>(m.shader));
        write_color(r, m.color);
        r.add(glm::ivec4(m.vertexColors, m.transparent, m.fog, m.placeholder));
        r.add(m.texture);
        r.add(glm::vec4(m.textureOffset, m.textureScale));
        r.add(static_cast<int>(m.emission_on()));
        write_color(r, m.emissionColor);
        r.add(d.tint);
        r.add(d.model);
        r.add(static_cast<int>(d.baked_colors));
    }
}
}  // namespace

// Everything draw_frame() reads, apart from the shared meshes' and textures' contents, which are written
// by address and version.
void Renderer::write_record(FrameRecord& r) const {
    static_assert(sizeof(Vertex) == 9 * 4, "vertices are written as bytes and must have no padding");
    r.add(glm::ivec4(drawable_w_, drawable_h_, app_.device().screen_width(), app_.device().screen_height()));
    // A step of the keeper changes the record and so leads to a full draw.
    r.add(resolution_scale());
    r.add(planned_.size());
    for (const PlannedCamera& p : planned_) {
        const CameraFrame& f = p.frame;
        r.add(static_cast<int>(p.to_screen));
        r.add(p.pixel_rect);
        r.add(p.target.get());
        // Draw items carry bare material pointers, and the record writes their addresses, so the
        // materials are held along with it.
        for (const auto& m : p.materials) r.hold(m);
        if (p.target) r.add(glm::ivec2(p.target->width, p.target->height));
        r.add(f.view);
        r.add(f.projection);
        r.add(f.camera_position);
        r.add(glm::ivec2(static_cast<int>(f.clear), static_cast<int>(f.orthographic)));
        write_color(r, f.background);
        r.add(f.sun_direction);
        r.add(f.sun_color);
        r.add(f.ambient);
        r.add(static_cast<int>(f.fog.enabled));
        write_color(r, f.fog.color);
        r.add(glm::vec2(f.fog.start, f.fog.end));
        write_color(r, f.sky.top);
        write_color(r, f.sky.horizon);
        write_color(r, f.sky.ground);
        r.add(f.sky.sunSize);
        write_items(r, f.opaque);
        write_items(r, f.transparent);
        // Lines and quads are built anew for each plan and have no version to compare, so all
        // their vertices go into the record.
        r.add_all(f.line_vertices);
        r.add_all(f.line_indices);
        r.add_all(f.quad_vertices);
    }
}

// Gathers everything one camera will draw, without touching GL. The settings are copied as they
// stand now, so a later change does not reach this plan.
Renderer::PlannedCamera Renderer::plan_camera(Camera& camera, bool to_screen) {
    ++stats_.cameras;
    PlannedCamera planned;
    planned.to_screen = to_screen;
    planned.pixel_rect = camera.pixel_rect();
    planned.target = to_screen ? nullptr : camera.targetTexture;
    CameraFrame& frame = planned.frame;
    frame.view = camera.view_matrix();
    frame.projection = camera.projection_matrix();
    frame.view_projection = frame.projection * frame.view;
    frame.camera_position = camera.game_object().position();
    frame.clear = camera.clearFlags;
    frame.orthographic = camera.orthographic;
    frame.background = camera.backgroundColor;
    frame.ambient = rgb(settings_.ambientLight);
    frame.fog = settings_.fog;
    frame.sky = settings_.sky;
    if (const Light* s = sun()) {
        frame.sun_direction = glm::normalize(s->direction());
        frame.sun_color = rgb(s->color) * s->intensity;
    }
    const Frustum frustum = Frustum::from_matrix(frame.view_projection);
    const glm::vec3 cam_pos = frame.camera_position;
    const glm::vec3 cam_fwd = camera.game_object().forward();

    // Also keeps the counts: objects outside the frustum count as culled, while those on a layer
    // the camera does not see are not counted at all.
    auto visible = [&](const Bounds& b, int layer) {
        if (!camera.sees_layer(layer)) return false;
        if (!frustum.intersects(b)) {
            ++stats_.culled;
            return false;
        }
        ++stats_.visible_renderers;
        return true;
    };

    for (auto& b : static_batches_) {
        if (!visible(b.mesh->bounds(), b.layer)) continue;
        DrawItem item;
        item.mesh = b.mesh;
        item.material = b.material.get();
        // The item holds a bare pointer, so the plan keeps the material alive until it is drawn.
        planned.materials.push_back(b.material);
        // The vertices already have world positions and tint baked in, so neither model nor tint
        // is set on the item.
        item.baked_colors = true;
        item.distance = glm::length(b.mesh->bounds().center() - cam_pos);
        (b.material->transparent ? frame.transparent : frame.opaque).push_back(std::move(item));
    }
    for (MeshRenderer* r : renderers_) {
        if (r->isStatic && r->material) continue;  // drawn in a batch
        MeshFilter* f = r->filter();
        if (!f || !f->mesh || f->mesh->indices.empty()) continue;
        const GameObject& go = r->game_object();
        const glm::mat4 m = go.world_matrix();
        const Bounds wb = f->mesh->bounds().transformed(m);
        if (!visible(wb, go.layer)) continue;
        DrawItem item;
        item.mesh = f->mesh;
        // material() caches "Default", so only the first renderer without a material causes a file
        // read.
        planned.materials.push_back(r->material ? r->material : material("Default"));
        item.material = planned.materials.back().get();
        item.tint = r->color.vec();
        item.model = m;
        item.distance = glm::length(wb.center() - cam_pos);
        (item.material->transparent ? frame.transparent : frame.opaque).push_back(std::move(item));
    }
    // Opaque: grouped by material, near to far inside a group so hidden pixels fail the depth test early.
    std::sort(frame.opaque.begin(), frame.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Comparing addresses only brings equal materials together; the order of the groups has no
        // meaning.
        return a.material != b.material ? a.material < b.material : a.distance < b.distance;
    });
    // Far to near, so that each surface blends over what is already behind it. Distance is taken
    // to the centre of the bounds.
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    // Lines: a band per segment chain, its sides in the plane facing the camera.
    std::vector<LineRenderer*> lines(lines_.begin(), lines_.end());
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineRenderer* a, const LineRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    for (LineRenderer* l : lines) {
        if (!camera.sees_layer(l->game_object().layer) || l->positions.size() < 2) continue;
        std::vector<glm::vec3> pts = l->world_positions();
        // Repeating the first point closes the band: four points become five, with four segments.
        if (l->loop) pts.push_back(pts.front());
        stats_.line_points += static_cast<int>(pts.size());
        // Windowless runs still count the points but build no vertices.
        if (!gl_) continue;
        float total = 0.0f;
        std::vector<float> along(pts.size(), 0.0f);
        // Running length at each point: segments of 3 and 1 give 0, 3 and 4, so t below is 0, 0.75
        // and 1. Width and colour thus follow distance, not the number of points.
        for (size_t i = 1; i < pts.size(); ++i) along[i] = total += glm::length(pts[i] - pts[i - 1]);
        // All lines of a camera share one vertex list, so each line's indices start from here.
        const auto base = static_cast<std::uint32_t>(frame.line_vertices.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            // An end point stands in for its missing neighbour, so its tangent is that of its one
            // segment; inner points take the direction between both neighbours.
            const glm::vec3 prev = pts[i > 0 ? i - 1 : i];
            const glm::vec3 next = pts[i + 1 < pts.size() ? i + 1 : i];
            glm::vec3 tangent = next - prev;
            if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
            tangent = glm::normalize(tangent);
            // An orthographic camera looks the same way everywhere; with perspective the direction
            // differs from point to point.
            const glm::vec3 view = camera.orthographic ? cam_fwd : pts[i] - cam_pos;
            glm::vec3 side = glm::cross(tangent, view);
            if (glm::length(side) < 1e-6f) side = glm::cross(tangent, glm::vec3(0, 1, 0));
            side = glm::normalize(side);
            // Keep the band's width through corners (miter), but not beyond twice the width.
            float miter = 1.0f;
            if (i > 0 && i + 1 < pts.size()) {
                const glm::vec3 d0 = pts[i] - prev, d1 = next - pts[i];
                if (glm::length(d0) > 1e-6f && glm::length(d1) > 1e-6f) {
                    // At a right-angled corner between equal segments c is cos 45°, about 0.71, so
                    // the band is widened 1.41 times. The floor of 0.5 sets the limit of two.
                    const float c = glm::dot(glm::normalize(d0), tangent);
                    miter = 1.0f / std::max(0.5f, c);
                }
            }
            const float t = total > 0.0f ? along[i] / total : 0.0f;
            const float w = (l->startWidth + (l->endWidth - l->startWidth) * t) * 0.5f * miter;
            const std::uint32_t col = pack_color(l->colorGradient.evaluate(t).vec());
            Vertex a, b;
            a.position = pts[i] - side * w;
            b.position = pts[i] + side * w;
            a.color = b.color = col;
            a.uv = {0.0f, t};
            b.uv = {1.0f, t};
            frame.line_vertices.push_back(a);
            frame.line_vertices.push_back(b);
        }
        // Each point added two vertices, so segment i joins k and k + 1 to k + 2 and k + 3. With
        // base 0, segment 1 gives the triangles 2, 3, 5 and 2, 5, 4.
        for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
            const std::uint32_t k = base + i * 2;
            frame.line_indices.insert(frame.line_indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
        }
    }

    // Soft quads: blob shadows lying on the ground, then camera-facing particles.
    auto add_quad = [&frame](const glm::vec3& c, const glm::vec3& ax, const glm::vec3& ay, std::uint32_t col) {
        // ax and ay reach from the centre to the edges, so they are half the quad's size. Four
        // vertices are added per quad and no indices.
        const glm::vec3 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            Vertex v;
            v.position = corners[k];
            v.color = col;
            v.uv = uvs[k];
            frame.quad_vertices.push_back(v);
        }
    };
    if (shadows_enabled() && gl_) {
        for (BlobShadow* s : shadows_) {
            const GameObject& go = s->game_object();
            if (!camera.sees_layer(go.layer)) continue;
            const glm::vec3 p = go.position();
            // Used when nothing below is found. A ground_probe replaces the physics ray entirely,
            // even when it returns nothing.
            float ground = s->groundHeight;
            if (ground_probe) {
                if (auto g = ground_probe(p)) ground = *g;
            } else if (auto* physics = app_.find_system<Physics3D>()) {
                // The first surface below that is not the object itself.
                for (const auto& hit : physics->raycast_all(p, {0, -1, 0}, s->maxHeight)) {
                    const GameObject* h = hit.game_object;
                    if (h && (h == &go || h->is_child_of(&go))) continue;
                    ground = hit.point.y;
                    // Taking the first hit that is not the object or its child relies on
                    // raycast_all() listing the nearest first.
                    break;
                }
            }
            const float height = p.y - ground;
            // Half a unit below the ground is tolerated, so an object that sinks in slightly keeps
            // its shadow.
            if (height < -0.5f || height > s->maxHeight) continue;
            // Fainter and wider the higher the object is.
            const float k = std::clamp(1.0f - height / std::max(s->maxHeight, 0.01f), 0.0f, 1.0f);
            // With size 2, maxHeight 4 and height 1, k is 0.75 and the half-width is 1 * 1.125.
            const float r = s->size * 0.5f * (1.0f + (1.0f - k) * 0.5f);
            // Raised by 0.03 so that the shadow and flat ground do not compete at the same depth.
            add_quad({p.x, ground + 0.03f, p.z}, {r, 0, 0}, {0, 0, r}, pack_color({0.0f, 0.0f, 0.0f, s->opacity * k}));
        }
    }
    // The inverse view matrix places the camera in the world; its first two columns are the
    // camera's right and up axes, which turn the quads below towards it.
    glm::vec3 right = glm::vec3(glm::inverse(frame.view)[0]);
    glm::vec3 up = glm::vec3(glm::inverse(frame.view)[1]);
    if (gl_ && frame.clear == CameraClear::Skybox && !camera.orthographic && settings_.sky.sunSize > 0.0f &&
        glm::length(frame.sun_color) > 0.0f) {
        // The sun's disc: a soft quad far out against the light, inside the far plane.
        const float dist = camera.farClipPlane * 0.9f;
        // With the far plane at 1000 the disc sits at 900; a sunSize of 0.03 gives a radius of 27,
        // enlarged to about 43.
        const float r = dist * std::tan(settings_.sky.sunSize) * 1.6f;
        // The light's intensity can lift channels above 1, so they are brought back into range
        // before packing.
        const glm::vec3 c = glm::clamp(frame.sun_color, glm::vec3(0.0f), glm::vec3(1.0f));
        add_quad(cam_pos - frame.sun_direction * dist, right * r, up * r, pack_color({c.r, c.g, c.b * 0.9f, 1.0f}));
    }
    for (ParticleSystem* ps : particles_) {
        if (!camera.sees_layer(ps->game_object().layer)) continue;
        stats_.particles += ps->particle_count();
        if (!gl_) continue;
        const Color end = ps->endColor;
        for (const Particle& p : ps->particles()) {
            // The colour moves from the particle's own to that colour multiplied by endColor. With
            // an end alpha of 0, a particle halfway through its life has half its starting alpha.
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const glm::vec4 start = p.color.vec();
            const glm::vec4 c = start * glm::mix(glm::vec4(1.0f), end.vec(), t);
            const float h = p.size * 0.5f;
            add_quad(ps->world_position(p), right * h, up * h, pack_color(c));
        }
    }

    return planned;
}

}  // namespace sy
