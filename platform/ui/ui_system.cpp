/*
 * Lays out the canvases, sends touches and the mouse to the elements under them, and gathers the
 * quads of each frame. Layout walks every root canvas from the top down into a flat list of
 * graphics in drawing order; drawing reads it forwards and hit tests backwards, so the topmost
 * comes first. Pointers are handled at the start of a frame, with a new layout before each hit
 * test, since a handler may have moved things. With a 3D renderer that has a context, an overlay
 * lets it record, compare and draw the UI; otherwise render() builds and draws by itself. A copy
 * of the last drawn list is kept to find what changed.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/covered_areas.hpp"
#include "platform/ui/font_cache.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_renderer.hpp"

namespace sy {

namespace {

// The matrices act on (x, y, 1), and glm indexes columns first, so the shift sits in column 2.
glm::mat3 translate2(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 scale2(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

// The turn of the object's rotation in the screen plane (about z).
glm::mat3 rotate2(const glm::quat& q) {
    // Keeps the x and y part of the 3D rotation. A turn about z comes through whole; a tilt about
    // x just flattens, so 60 degrees gives half the height (cos 60 = 0.5).
    const glm::mat3 r = glm::mat3_cast(q);
    glm::mat3 m(1.0f);
    m[0][0] = r[0][0];
    m[0][1] = r[0][1];
    m[1][0] = r[1][0];
    m[1][1] = r[1][1];
    return m;
}

// Returns the first live, enabled component, in component order, that also implements H. The cast
// goes sideways from the component to a handler interface it may inherit, so handlers need no
// registration.
template <class H>
H* handler_on(GameObject& g) {
    for (const auto& c : g.components()) {
        if (c->destroyed() || !c->is_active_and_enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

// The nearest object from `from` upwards that takes events of kind H.
template <class H>
GameObject* handler_object(GameObject* from) {
    // Climbing lets a press on a label reach the button that holds it. A null start gives null, so
    // callers can pass the result of a missed hit test.
    for (GameObject* g = from; g; g = g->parent())
        if (handler_on<H>(*g)) return g;
    return nullptr;
}

}  // namespace

// What one canvas holds after layout, in drawing order.
struct CanvasItems {
    Canvas* canvas = nullptr;
    // These are plain pointers, good just as long as the objects live. That is why the list is
    // built anew before it is used after handlers have run.
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
        // The element's alpha with those of its parents and groups already multiplied in.
        float alpha;
        // Combines the groups' say, the graphic's raycastTarget and the canvas's raycastEnabled,
        // so hit tests need one flag and the rectangle.
        bool raycastable;
    };
    std::vector<Item> items;
};

struct UiSystem::Layout {
    std::vector<CanvasItems> canvases;  // in drawing order
};

// The UI as the part of each frame drawn over the 3D picture: the renderer has it build and write down its
// batch before deciding whether the frame needs drawing at all.
class UiSystem::Overlay : public FrameOverlay {
public:
    explicit Overlay(UiSystem& ui) : ui_(ui) {}
    void record(FrameRecord& r) override { ui_.record_frame(r); }
    std::optional<std::vector<glm::vec4>> changed_areas() const override { return ui_.changed_areas(); }
    void draw(const OverlayPass& pass) override { ui_.draw_built(&pass); }

private:
    // A plain reference, so the overlay must not be called once the UI system is gone.
    UiSystem& ui_;
};

// Joins a renderer that already has its context. One that gets it later is joined by render().
UiSystem::UiSystem(App& app) : app_(app), layout_(std::make_unique<Layout>()) {
    if (auto* r = app_.find_system<Renderer>(); r && r->has_gl() && !app_.options().headless) join_renderer(*r);
}

void UiSystem::join_renderer(Renderer& r) {
    overlay_ = std::make_shared<Overlay>(*this);
    r.add_overlay(overlay_);
}

// Defined here because the unique_ptr to Layout needs the complete type to delete it.
UiSystem::~UiSystem() = default;

// Made on first use. The font cache is handed the texture cache, so asking for fonts creates that
// one first.
FontCache& UiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontCache>(app_, textures());
    return *fonts_;
}

TextureCache& UiSystem::textures() {
    if (!textures_) textures_ = std::make_unique<TextureCache>(app_);
    return *textures_;
}

// A canvas announced twice is kept once; otherwise it would be laid out and drawn twice.
void UiSystem::add_canvas(Canvas* c) {
    for (const auto& h : canvases_)
        if (h.get() == c) return;
    canvases_.emplace_back(c);
}

// Also sweeps out handles whose canvas has died.
void UiSystem::remove_canvas(Canvas* c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [c](const Handle<Canvas>& h) { return !h || h.get() == c; }),
                    canvases_.end());
}

// Root canvases in drawing order: by sorting order, then in hierarchy order.
std::vector<Canvas*> UiSystem::sorted_canvases() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;  // sibling indices from the root: hierarchy order
    };
    std::vector<Entry> list;
    for (const auto& h : canvases_) {
        Canvas* c = h.get();
        if (!c || !c->is_active_and_enabled()) continue;
        // A canvas below another is reached by the outer one's walk, so listing it here as well
        // would draw its content twice.
        bool nested = false;
        for (GameObject* p = c->game_object().parent(); p && !nested; p = p->parent())
            if (p->get_component<Canvas>()) nested = true;
        if (nested) continue;
        Entry e{c, {}};
        // Indices are collected from the canvas up to its root and then reversed. The second child
        // of the first root collects 1, 0 and becomes 0, 1, which sorts before a canvas on the
        // second root with path 1.
        for (GameObject* g = &c->game_object(); g; g = g->parent()) {
            int index = 0;
            if (g->parent()) {
                index = g->sibling_index();
            } else {
                const auto& roots = app_.roots();
                for (size_t i = 0; i < roots.size(); ++i)
                    if (roots[i].get() == g) index = static_cast<int>(i);
            }
            e.path.push_back(index);
        }
        std::reverse(e.path.begin(), e.path.end());
        list.push_back(std::move(e));
    }
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    for (const auto& e : list) out.push_back(e.canvas);
    return out;
}

namespace {

// The largest scale up to 1 about the pivot (at `at`, measured from the free rectangle's corner) that keeps
// a `size` rectangle inside a `span` one. A pivot outside the span can only be helped by the size alone.
float shrink_to_fit(glm::vec2 size, glm::vec2 pivot, glm::vec2 at, glm::vec2 span) {
    // Both sides of `size` must be above zero, which the caller checks. Example: size (200, 100),
    // pivot at the middle, placed at (60, 50) in a span of (300, 100). The sizes alone allow 1,
    // but 100 units lie left of the pivot with room for 60, so the result is 0.6 and the left edge
    // lands exactly on 0.
    float k = std::min({1.0f, span.x / size.x, span.y / size.y});
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = size[axis] * pivot[axis], hi = size[axis] * (1.0f - pivot[axis]);
        if (at[axis] < 0.0f || at[axis] > span[axis]) continue;
        // A pivot on the edge itself has nothing on that side, and the test keeps it from dividing
        // by zero.
        if (lo > 0.0f) k = std::min(k, at[axis] / lo);
        if (hi > 0.0f) k = std::min(k, (span[axis] - at[axis]) / hi);
    }
    return std::max(k, 0.0f);
}

// Walks one canvas's tree. A parent's graphics are appended before its children's, so children are
// drawn over it and are hit first.
struct LayoutWalk {
    CanvasItems& out;
    Canvas* canvas;
    UiRect free_px;  // the part of the screen nothing covers (SafeArea elements lay out in it)

    // The free rectangle in the units of a parent whose rectangle maps to the screen by `parent_m`.
    void free_in_parent(const glm::mat3& parent_m, float padding, glm::vec2& origin, glm::vec2& span) const {
        // A zero scale further up leaves a matrix without an inverse. The caller's values then
        // stand, and the element measures its parent as usual.
        if (glm::determinant(parent_m) == 0.0f) return;
        const glm::mat3 inv = glm::inverse(parent_m);
        const glm::vec3 p0 = inv * glm::vec3(free_px.x, free_px.y, 1.0f);
        const glm::vec3 p1 = inv * glm::vec3(free_px.x + free_px.width, free_px.y + free_px.height, 1.0f);
        // A parent mirrored by a negative scale swaps the corners, so they are sorted before they
        // are measured.
        const glm::vec2 lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, hi{std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
        origin = lo + glm::vec2(padding);
        // Padding is in the parent's units and comes off both sides. A free width of 100 with a
        // padding of 60 gives 0, not -20.
        span = glm::max(hi - lo - glm::vec2(2.0f * padding), glm::vec2(0.0f));
    }

    // Sizes are in the parent's own units, and `parent_m` turns those into screen pixels. The root
    // keeps the size and matrix layout() hands it, whatever its own transform says. An inactive or
    // destroyed object ends the walk for its whole branch.
    void object(GameObject& g, glm::vec2 parent_size, const glm::mat3& parent_m, float parent_alpha, bool parent_rays,
                bool is_root) {
        if (!g.active_self() || g.destroyed()) return;
        RectTransform* rt = g.get_component<RectTransform>();
        glm::vec2 size = parent_size;
        glm::mat3 m = parent_m;
        if (!is_root) {
            // Without a RectTransform, an object takes its parent's size about the centre. If it
            // is also unmoved, unturned and unscaled, the two shifts cancel and its children lie
            // as if they were the parent's.
            glm::vec2 pivot{0.5f, 0.5f}, pivot_pos = parent_size * 0.5f;
            float fit = 1.0f;
            if (rt) {
                // The height must be set before the size is worked out below, as that reads
                // sizeDelta. It is done just when the vertical anchors meet, because then
                // sizeDelta.y is the height itself and not an addition to a stretched one.
                if (GridLayoutGroup* grid = g.get_component<GridLayoutGroup>(); grid && grid->enabled() && grid->fitHeight &&
                                                                                 rt->anchorMin.y == rt->anchorMax.y) {
                    const float w = (rt->anchorMax.x - rt->anchorMin.x) * parent_size.x + rt->sizeDelta.x;
                    int n = 0;
                    for (const auto& k : g.children())
                        if (k->active_self() && !k->destroyed()) ++n;
                    rt->sizeDelta.y = grid->height_for(n, grid->columns_for(w));
                }
                // Normally the anchors measure the parent; a SafeArea element measures the free part of the screen.
                glm::vec2 origin{0.0f}, span = parent_size;
                const SafeArea* safe = g.get_component<SafeArea>();
                if (safe && !safe->enabled()) safe = nullptr;
                if (safe) free_in_parent(parent_m, safe->padding, origin, span);
                // In a parent 400 wide, anchors 0.25 and 0.75 give 100 and 300, and a sizeDelta of
                // -20 makes the width 180. With the pivot at 0.5 and no anchoredPosition, the
                // pivot sits at 200 and the element spans 110 to 290.
                const glm::vec2 a0 = origin + rt->anchorMin * span, a1 = origin + rt->anchorMax * span;
                size = (a1 - a0) + rt->sizeDelta;
                // The minimum applies before shrinkToFit, so an element it makes too large for the
                // free area can still be scaled down.
                if (safe) size = glm::max(size, safe->minSize);
                pivot = rt->pivot;
                pivot_pos = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
                if (safe && safe->shrinkToFit && size.x > 0.0f && size.y > 0.0f)
                    fit = shrink_to_fit(size, pivot, pivot_pos - origin, span);
            }
            const glm::vec2 offset{g.local_position.x, g.local_position.y};
            // Read from right to left: the pivot moves to the origin, the element is scaled and
            // turned there, then set in its place in the parent. This order is what makes scale
            // and rotation act about the pivot. `fit` goes into the scale and not into `size`, so
            // children lay out at full size and shrink along with the element.
            m = parent_m * translate2(pivot_pos + offset) * rotate2(g.local_rotation) *
                scale2(glm::vec2(g.local_scale.x, g.local_scale.y) * fit) * translate2(-size * pivot);
        }
        float alpha = parent_alpha;
        bool rays = parent_rays;
        // Under a parent alpha of 0.5, a group with 0.5 gives 0.25, or 0.5 when it ignores its
        // parents. Such a group, if it blocks raycasts, also turns hits back on below a group that
        // had turned them off.
        for (CanvasGroup* cg : g.get_components<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
            if (!cg->blocksRaycasts) rays = false;
            else if (cg->ignoreParentGroups) rays = true;
        }
        if (rt) {
            alpha *= rt->animated_alpha;
            rt->set_layout(size, m, parent_m, alpha, canvas);
        }
        // A graphic on an object without a RectTransform has no rectangle, so it is neither drawn
        // nor hit.
        for (Graphic* gr : g.get_components<Graphic>()) {
            if (!gr->is_active_and_enabled() || !rt) continue;
            out.items.push_back({gr, rt, alpha, rays && gr->raycastTarget && canvas->raycastEnabled});
        }
        // Runs once the width is known and before the children are walked, so what it sets on them
        // counts in this same pass.
        if (GridLayoutGroup* grid = g.get_component<GridLayoutGroup>(); grid && grid->enabled()) grid->arrange(size.x);
        const auto kids = g.children();
        for (const auto& k : kids) object(*k, size, m, alpha, rays, false);
    }
};

}  // namespace

// Rebuilds everything from scratch and has side effects on the objects: it sets canvas scale
// factors, stores rectangles and may resize grids. Without a CoveredAreas system the whole screen
// is free.
void UiSystem::layout() {
    const glm::vec2 screen{static_cast<float>(app_.device().screen_width()), static_cast<float>(app_.device().screen_height())};
    layout_->canvases.clear();
    const CoveredAreas* covered = app_.find_system<CoveredAreas>();
    const UiRect free = covered ? covered->free_rect() : UiRect{0, 0, screen.x, screen.y};
    for (Canvas* c : sorted_canvases()) {
        const float s = c->scale_for(screen);
        c->set_scale_factor(s);
        CanvasItems items;
        items.canvas = c;
        LayoutWalk walk{items, c, free};
        // At scale 2, a screen 1920 pixels wide is 960 canvas units; the root matrix multiplies by
        // 2 to get back to pixels.
        walk.object(c->game_object(), screen / s, scale2({s, s}), 1.0f, true, true);
        layout_->canvases.push_back(std::move(items));
    }
}

std::vector<Graphic*> UiSystem::raycast_all(glm::vec2 p) {
    layout();
    return hits(p);
}

// Uses the last layout as it stands, so callers must lay out first if anything may have moved. The
// topmost graphic comes first.
std::vector<Graphic*> UiSystem::hits(glm::vec2 p) const {
    std::vector<Graphic*> out;
    for (auto c = layout_->canvases.rbegin(); c != layout_->canvases.rend(); ++c)
        for (auto it = c->items.rbegin(); it != c->items.rend(); ++it)
            if (it->raycastable && it->rect->contains_screen_point(p)) out.push_back(it->graphic);
    return out;
}

// Gives what hits() would put first, but stops there and builds no list. It too relies on the last
// layout.
Graphic* UiSystem::top_hit(glm::vec2 p) const {
    for (auto c = layout_->canvases.rbegin(); c != layout_->canvases.rend(); ++c)
        for (auto it = c->items.rbegin(); it != c->items.rend(); ++it)
            if (it->raycastable && it->rect->contains_screen_point(p)) return it->graphic;
    return nullptr;
}

Graphic* UiSystem::raycast(glm::vec2 p) {
    auto all = raycast_all(p);
    return all.empty() ? nullptr : all.front();
}

// A negative finger asks about any pointer.
bool UiSystem::is_pointer_over_ui(int finger) const {
    for (const auto& [id, s] : pointers_)
        if ((finger < 0 || id == finger) && s.over_ui) return true;
    // A finger lifted this frame still counts, so game code that acts on the release ignores it too.
    for (const auto& [id, over] : released_over_ui_)
        if ((finger < 0 || id == finger) && over) return true;
    return false;
}

// For code without a UiSystem at hand; with no app or no UI system the answer is false.
bool UiSystem::pointer_over_ui() {
    App* a = App::current_or_null();
    if (!a) return false;
    UiSystem* ui = a->find_system<UiSystem>();
    return ui && ui->is_pointer_over_ui();
}

bool is_pointer_over_ui() { return UiSystem::pointer_over_ui(); }

// Gathers text until the next begin_frame(), so several calls within one frame arrive at the field
// as one string.
void UiSystem::text_input(const std::string& utf8) { pending_text_ += utf8; }

void UiSystem::set_focused_field(InputField* f) { focused_ = Handle<InputField>(f); }

InputField* UiSystem::focused_field() const { return focused_.get(); }

void UiSystem::begin_frame() {
    released_over_ui_.clear();
    if (!pending_text_.empty()) {
        // Text goes out before the pointers are handled, so it reaches the field that had the
        // focus while it was typed. With no field focused it is dropped.
        if (InputField* f = focused_.get()) f->type(pending_text_);
        pending_text_.clear();
    }
    const Input& in = app_.input();
    std::vector<int> seen;
    for (const Touch& t : in.touches()) {
        seen.push_back(t.finger_id);
        process_pointer(t.finger_id, static_cast<int>(t.phase), t.position);
    }
    if (!app_.options().headless && in.mouse_as_touch) hover_mouse();
    // A finger that vanished without ending is let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // release() sends the up, drag end and exit events but no click, since clicks are sent by
        // process_pointer() alone.
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            PointerEvent e;
            e.pointer_id = it->first;
            e.position = it->second.last_position;
            e.press_position = it->second.press_position;
            release(it->second, e, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes one finger through its frame: a press looks up and stores its targets, moves turn into a
// drag past the threshold, and an end releases and perhaps clicks. Targets are stored as handles
// because a handler may destroy an object between frames.
void UiSystem::process_pointer(int finger, int phase_value, glm::vec2 pos) {
    const auto phase = static_cast<TouchPhase>(phase_value);
    PointerState& s = pointers_[finger];
    // Handlers of an earlier pointer may have moved things: lay out again before each hit test.
    layout();
    const auto under = hits(pos);
    Graphic* hit = under.empty() ? nullptr : under.front();
    GameObject* over = hit ? &hit->game_object() : nullptr;
    s.over_ui = over != nullptr;

    PointerEvent e;
    e.pointer_id = finger;
    e.position = pos;
    e.delta = s.down ? pos - s.last_position : glm::vec2(0.0f);
    e.press_position = s.press_position;

    // A finger first seen in the middle of its touch counts as a press too. Starting from a blank
    // state drops whatever an earlier touch left behind.
    if (phase == TouchPhase::Began || !s.down) {
        s = PointerState{};
        s.over_ui = over != nullptr;
        s.down = true;
        s.press_position = pos;
        s.last_position = pos;
        e.press_position = pos;
        e.delta = {0, 0};
        // A press anywhere but on the focused field ends its edit.
        if (InputField* f = focused_.get())
            if (!over || !over->is_child_of(&f->game_object())) f->deactivate();
        if (GameObject* h = handler_object<PointerEnterExitHandler>(over)) {
            s.hovered = h->handle();
            handler_on<PointerEnterExitHandler>(*h)->on_pointer_enter(e);
        }
        // Falls back to an element that takes just clicks, so it too counts as pressed and can
        // lose the press to a drag.
        GameObject* pressed = handler_object<PointerDownHandler>(over);
        if (!pressed) pressed = handler_object<PointerClickHandler>(over);
        if (pressed) {
            s.pressed = pressed->handle();
            if (auto* h = handler_on<PointerDownHandler>(*pressed)) h->on_pointer_down(e);
        }
        // Kept apart from `pressed`: the press may go to an inner element while the click belongs
        // to one further up.
        if (GameObject* c = handler_object<PointerClickHandler>(over)) s.click_target = c->handle();
        if (GameObject* d = handler_object<DragHandler>(over)) s.drag_target = d->handle();
        // A tap that is already over when first seen goes on to the release below, so it still
        // gives its press, its up and its click.
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) return;
    }

    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        // Measured from where the finger came down, not from the last frame, so a slow drag counts
        // as well. With a threshold of 10, a move of (6, 8) is just enough.
        if (GameObject* d = s.drag_target.get(); d && !s.dragging && glm::length(pos - s.press_position) >= drag_threshold) {
            s.dragging = true;
            // A drag taken by another element (a list around a button) gives up the press: no click.
            if (GameObject* p = s.pressed.get(); p != d) {
                if (p)
                    if (auto* h = handler_on<PointerUpHandler>(*p)) h->on_pointer_up(e);
                s.pressed.reset();
                s.click_target.reset();
            }
            if (auto* h = handler_on<DragHandler>(*d)) h->on_begin_drag(e);
        }
        // The frame that starts a drag also sends its first on_drag. The delta covers this frame's
        // movement alone; the way to the threshold can be read from press_position.
        if (s.dragging && e.delta != glm::vec2(0.0f))
            if (GameObject* d = s.drag_target.get())
                if (auto* h = handler_on<DragHandler>(*d)) h->on_drag(e);
        s.last_position = pos;
        return;
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // The movement of the last frame is delivered before release() ends the drag, so the drag
        // ends where the finger lifted.
        if (s.dragging && e.delta != glm::vec2(0.0f))
            if (GameObject* d = s.drag_target.get())
                if (auto* h = handler_on<DragHandler>(*d)) h->on_drag(e);
        s.last_position = pos;
        // The click goes to the element pressed if the finger lifts over it.
        GameObject* up_over = handler_object<PointerClickHandler>(over);
        // Decided before release() clears click_target. The finger must lift over the same click
        // element it pressed, and a cancelled touch does not click.
        const bool click = phase == TouchPhase::Ended && up_over && s.click_target.get() == up_over;
        GameObject* click_obj = click ? up_over : nullptr;
        released_over_ui_[finger] = s.over_ui;
        release(s, e, phase == TouchPhase::Canceled);
        // The up event comes before the click, and its handler may have switched the element off,
        // in which case the click is dropped.
        if (click_obj && click_obj->active_in_hierarchy())
            if (auto* h = handler_on<PointerClickHandler>(*click_obj)) h->on_pointer_click();
        // Erasing by key does no harm if a handler has already emptied the map, as
        // scene_unloading() does. `s` must not be used after this.
        pointers_.erase(finger);
    }
}

// The mouse highlights what it is over while no button is held (a held button is the first touch).
void UiSystem::hover_mouse() {
    const Input& in = app_.input();
    GameObject* now = nullptr;
    // While the button is held `now` stays null, so the element under the mouse gets its exit and
    // is entered again after the button is let go.
    if (!in.get_mouse_button(0)) {
        layout();
        const auto under = hits(in.mouse_position());
        if (!under.empty()) now = handler_object<PointerEnterExitHandler>(&under.front()->game_object());
    }
    GameObject* before = mouse_hover_.get();
    if (now == before) return;
    PointerEvent e;
    e.pointer_id = -1;
    e.position = in.mouse_position();
    // The old element hears its exit before the new one hears its enter, so two are not
    // highlighted at once.
    if (before)
        if (auto* h = handler_on<PointerEnterExitHandler>(*before)) h->on_pointer_exit(e);
    mouse_hover_ = now ? now->handle() : Handle<GameObject>();
    if (now)
        if (auto* h = handler_on<PointerEnterExitHandler>(*now)) h->on_pointer_enter(e);
}

// Ends a press in a fixed order: up, drag end, exit, then the targets are cleared. The up event
// goes to every handler on the pressed object, disabled ones included, so a control switched off
// while held still learns that it was let go.
void UiSystem::release(PointerState& s, const PointerEvent& e, bool) {
    if (GameObject* p = s.pressed.get())
        for (const auto& c : p->components())
            if (auto* h = dynamic_cast<PointerUpHandler*>(c.get()); h && !c->destroyed()) h->on_pointer_up(e);
    if (s.dragging)
        if (GameObject* d = s.drag_target.get())
            if (auto* h = handler_on<DragHandler>(*d)) h->on_end_drag(e);
    if (GameObject* hv = s.hovered.get())
        if (auto* h = handler_on<PointerEnterExitHandler>(*hv)) h->on_pointer_exit(e);
    s.pressed.reset();
    s.click_target.reset();
    s.drag_target.reset();
    s.hovered.reset();
    s.dragging = false;
    s.down = false;
}

// Forgets the targets without sending them any events, as their objects are about to go.
void UiSystem::scene_unloading() {
    pointers_.clear();
    mouse_hover_.reset();
    focused_.reset();
}

void UiSystem::after_late_update() {}

// Lays out and refills the one list kept between frames, and returns its number of quads. The new
// content has not been sent to the GPU, so built_uploaded_ is cleared.
int UiSystem::build_draw_list() {
    layout();
    if (!draw_list_) draw_list_ = std::make_unique<UiDrawList>();
    draw_list_->clear();
    draw_list_->split_rounded = split_rounded;
    built_uploaded_ = false;
    for (auto& c : layout_->canvases)
        for (auto& it : c.items) it.graphic->populate(*draw_list_, *this, *it.rect, it.alpha);
    // Comes after all canvases so the focus ring lies on top of them.
    if (UiFocus* focus = app_.find_system<UiFocus>()) focus->populate(*draw_list_);
    quads_ = draw_list_->quad_count();
    return quads_;
}

void UiSystem::record_frame(FrameRecord& r) {
    // The fields init() wires up in UiRenderer are 2 + 2 + 4 + 2 + 2 + 4 + 1 = 17 floats. Padding
    // would hold arbitrary bytes and make equal frames look different, here and in the memcmp of
    // changed_areas().
    static_assert(sizeof(UiVertex) == 17 * 4 && sizeof(UiBatch) == 3 * 4, "the batch is written as bytes and must have no padding");
    build_draw_list();
    // The same quads cover other pixels when the screen size changes, so the size is part of the
    // record.
    r.add(glm::ivec2(app_.device().screen_width(), app_.device().screen_height()));
    r.add_all(draw_list_->vertices);
    r.add_all(draw_list_->indices);
    r.add_all(draw_list_->batches);
    for (const UiBatch& b : draw_list_->batches) {
        const UiTexture* t = textures().get(b.texture);
        if (!t) continue;
        if (t->dirty) r.must_draw();  // new pixels (a glyph added to an atlas) are uploaded by drawing
        // The batch names the texture by its id in the cache, so a new GL texture behind the same
        // id would go unnoticed without this.
        if (t->external) r.add(t->gl_name);
    }
}

int UiSystem::last_programs() const { return renderer_ ? renderer_->last_programs() : 0; }

// Draws the list build_draw_list() left, and does nothing if there is none. Without a pass it
// draws to the window, unclipped. The renderer is made here, at the first draw, and the program
// settings are passed on each time so a change takes effect at once.
void UiSystem::draw_built(const OverlayPass* pass) {
    if (!draw_list_) return;
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>(textures(), &app_.log(), shader_filter);
    const glm::vec2 screen{static_cast<float>(app_.device().screen_width()), static_cast<float>(app_.device().screen_height())};
    renderer_->short_programs = short_programs;
    renderer_->short_programs_after = short_programs_after;
    draw_calls_ = renderer_->draw(*draw_list_, screen, pass ? pass->framebuffer : 0u, pass && pass->clipped ? &pass->clip : nullptr,
                                  !built_uploaded_);
    if (built_uploaded_) return;  // another part of the same frame: the list was kept already
    built_uploaded_ = true;
    // Copied at the first part of each frame, so that changed_areas() compares with what was
    // really drawn and not with a list that was merely built.
    if (!drawn_list_) drawn_list_ = std::make_unique<UiDrawList>();
    *drawn_list_ = *draw_list_;
}

// The quads are compared one by one with those last drawn: with the same batches and indices, every pixel
// that can differ lies under a quad that differs, where it was or where it is now.
std::optional<std::vector<glm::vec4>> UiSystem::changed_areas() const {
    // No value means the lists cannot be matched quad by quad; an empty vector means they match
    // and no quad differs.
    if (!draw_list_ || !drawn_list_) return std::nullopt;
    const UiDrawList& now = *draw_list_;
    const UiDrawList& was = *drawn_list_;
    if (now.vertices.size() != was.vertices.size() || now.vertices.size() % 4 != 0 || now.indices != was.indices ||
        now.batches.size() != was.batches.size())
        return std::nullopt;
    for (std::size_t i = 0; i < now.batches.size(); ++i) {
        const UiBatch &a = now.batches[i], &b = was.batches[i];
        if (a.texture != b.texture || a.first_index != b.first_index || a.index_count != b.index_count) return std::nullopt;
    }
    std::vector<glm::vec4> areas;
    for (std::size_t q = 0; q < now.vertices.size(); q += 4) {
        // Comparing bytes may call equal numbers different, such as 0.0 and -0.0. That costs an
        // extra area but does not miss a change.
        if (std::memcmp(&now.vertices[q], &was.vertices[q], 4 * sizeof(UiVertex)) == 0) continue;
        // Starts inside out, so the first corner sets both bounds.
        glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
        for (std::size_t k = q; k < q + 4; ++k)
            for (const glm::vec2& p : {now.vertices[k].pos, was.vertices[k].pos}) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        // Stored as two corners, not as a position and size. A quad that moved from x 10..20 to
        // 15..25 gives 10..25, which covers both the place it left and the one it took.
        areas.emplace_back(lo, hi);
    }
    return areas;
}

void UiSystem::render() {
    if (app_.options().headless) return;
    if (!SDL_GL_GetCurrentContext()) return;
    auto* r = app_.find_system<Renderer>();
    if (r && r->has_gl()) {
        // With the overlay in place the renderer calls record_frame() and draw_built() itself, so
        // drawing here would show the UI twice.
        if (overlay_) return;  // built, and drawn unless unchanged, with the 3D picture
        // The renderer got its context after the UI started: draw this frame here, the next ones with it.
        join_renderer(*r);
        r->request_redraw();
    }
    // Reached without a GL renderer, or on the single frame in which the UI has just joined one.
    build_draw_list();
    draw_built();
}

}  // namespace sy
