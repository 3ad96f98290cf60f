#pragma once
// The UI engine module: lays out every canvas, gives the pointer (the App's touches; the mouse acts as
// the first touch) to the topmost element under it, and draws the canvases over the 3D picture.
//
// Hit testing: canvases in descending sorting order, then later siblings before earlier ones, children
// before their parents; only graphics with raycastTarget count, inside active objects of an enabled
// canvas, and not below a canvas group that blocks no raycasts. The event goes to the nearest object
// from the hit upwards that takes it. A click is a release over the element that took the press.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/engine_system.hpp"
#include "platform/scene/handle.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/ui/ui_renderer.hpp"

namespace sy {

class App;
class Canvas;
class Graphic;
class GameObject;
class InputField;
class RectTransform;
class UiRenderer;
struct OverlayPass;
class FontCache;
class TextureCache;
class UiDrawList;
class Renderer;
class FrameRecord;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(App& app);
    ~UiSystem() override;
    int order() const override { return 200; }

    void begin_frame() override;
    void after_late_update() override;
    void render() override;
    void scene_unloading() override;

    // Lays out all canvases for the current screen size. Cheap; run before hit tests and drawing.
    void layout();
    // Canvases announce themselves while enabled, so the UI never walks the whole scene.
    void add_canvas(Canvas* c);
    void remove_canvas(Canvas* c);
    // The topmost raycast target at a screen point (pixels, bottom-left origin), or nullptr.
    Graphic* raycast(glm::vec2 screen_point);
    // The topmost raycast target at a point as the last layout placed things (no layout of its own).
    Graphic* top_hit(glm::vec2 screen_point) const;
    // All raycast targets under a point, topmost first.
    std::vector<Graphic*> raycast_all(glm::vec2 screen_point);
    // Whether any pointer is over a UI element this frame (or the given finger, when >= 0).
    bool is_pointer_over_ui(int finger = -1) const;
    // For game code that needs it from a static context.
    static bool pointer_over_ui();

    // Distance in pixels a press must travel before it becomes a drag.
    float drag_threshold = 10.0f;

    // Text typed on the keyboard this frame (the platform's text input); goes to the focused field.
    void text_input(const std::string& utf8);
    void set_focused_field(InputField* f);
    InputField* focused_field() const;

    // Drawing. Counters of the last drawn frame.
    int last_draw_calls() const { return draw_calls_; }
    int last_quad_count() const { return quads_; }
    // How many different GL programs the last drawn frame's UI used.
    int last_programs() const;
    FontCache& fonts();
    TextureCache& textures();
    // Builds the draw list of every canvas without drawing (headless figures, tests).
    int build_draw_list();

    const UiDrawList* draw_list() const { return draw_list_.get(); }
    // Changes the UI program's sources before they compile (set before the first drawn frame).
    ShaderFilter shader_filter;
    // Plain quads take the short programs (see UiRenderer); off: all take the full one.
    bool short_programs = true;
    // From how many drawn frames on they are used (see UiRenderer).
    int short_programs_after = 30;
    // Flat rounded quads go in as a plain middle and a rounded border (see UiDrawList); off: one quad each.
    bool split_rounded = true;

    App& app() { return app_; }

private:
    struct PointerState {
        Handle<GameObject> pressed;        // the object that took the press (pointer-down)
        Handle<GameObject> click_target;   // the object that will take the click
        Handle<GameObject> drag_target;
        Handle<GameObject> hovered;
        glm::vec2 press_position{0.0f};
        glm::vec2 last_position{0.0f};
        bool over_ui = false;
        bool dragging = false;
        bool down = false;
    };
    class Overlay;
    void join_renderer(Renderer& r);
    void record_frame(FrameRecord& r);
    void draw_built(const OverlayPass* pass = nullptr);
    std::optional<std::vector<glm::vec4>> changed_areas() const;
    std::shared_ptr<Overlay> overlay_;
    void process_pointer(int finger, int phase, glm::vec2 pos);
    void hover_mouse();
    Handle<GameObject> mouse_hover_;
    void release(PointerState& s, const PointerEvent& e, bool cancelled);
    std::vector<Canvas*> sorted_canvases();
    std::vector<Graphic*> hits(glm::vec2 p) const;
    std::vector<Handle<Canvas>> canvases_;

    struct Layout;
    App& app_;
    std::unique_ptr<Layout> layout_;
    std::map<int, PointerState> pointers_;
    std::map<int, bool> released_over_ui_;  // fingers lifted this frame: whether they were over UI
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<UiRenderer> renderer_;
    std::unique_ptr<UiDrawList> draw_list_;
    std::unique_ptr<UiDrawList> drawn_list_;  // what the last draw drew
    bool built_uploaded_ = false;             // the built list's vertices are in the UI renderer's buffers
    Handle<InputField> focused_;
    std::string pending_text_;
    int draw_calls_ = 0;
    int quads_ = 0;
};

// Whether the pointer is over UI this frame; false when there is no UI.
bool is_pointer_over_ui();

}  // namespace sy
