/*
 * Moves a focus among the enabled controls with keys and pads, and draws a ring around it.
 * begin_frame() reads the input and calls move() or submit(), both of which get the current
 * control through focused(). resolve() settles which control that is: a waiting main action first,
 * then the present focus, then a default. Controls are held by handle and tested with reachable()
 * whenever the focus is settled, so one that is covered, disabled or gone loses it. Screen
 * rectangles must be laid out before any of these tests.
 */
#include "platform/ui/ui_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

namespace {

// Indexed by Move. The rows of `keys` in nav_direction() must keep the same order, because
// begin_frame() casts a row number to Move.
constexpr glm::vec2 kMoveDirs[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right (+y up)

UiRect focus_rect(const Selectable& s) {
    const RectTransform* rt = s.game_object().get_component<RectTransform>();
    return rt ? rt->screen_rect() : UiRect{};
}

// The direction asked for this frame (an edge), or -1; `held` is the one held down, for the repeat.
int nav_direction(const Input& in, int& held) {
    static const char* const keys[4][4] = {{"Up", "dpup", "-lefty", ""},
                                           {"Down", "dpdown", "+lefty", ""},
                                           {"Left", "dpleft", "-leftx", ""},
                                           {"Right", "dpright", "+leftx", ""}};
    int pressed = -1;
    held = -1;
    // The lowest row wins when several directions go down at once: Up with Right gives Up.
    for (int d = 0; d < 4; ++d) {
        const char* key = keys[d][0];
        bool down = in.get_key_down(key), on = in.get_key(key);
        for (int k = 1; k < 3; ++k) {
            down = down || in.get_pad_button_down(keys[d][k]);
            on = on || in.get_pad_button(keys[d][k]);
        }
        if (down && pressed < 0) pressed = d;
        if (on && held < 0) held = d;
    }
    return pressed;
}

}  // namespace

UiFocus::UiFocus(App& app) : app_(app) {}

// Removing first prevents duplicates and puts a control enabled again at the back, where
// pick_default() looks first for main actions.
void UiFocus::add(Selectable* s) {
    remove(s);
    enabled_.emplace_back(s);
    if (s->mainAction) landing_ = Handle<Selectable>(s);
}

void UiFocus::remove(Selectable* s) {
    // Also sweeps out handles whose control no longer exists.
    enabled_.erase(std::remove_if(enabled_.begin(), enabled_.end(), [s](const Handle<Selectable>& h) { return !h || h.get() == s; }),
                   enabled_.end());
}

void UiFocus::scene_unloading() {
    focus_.reset();
    landing_.reset();
    held_dir_ = -1;
}

// Only the centre is tested: a control whose middle is off the screen or covered is not reachable,
// even if its edges show.
bool UiFocus::reachable(Selectable& s) {
    if (!s.is_interactable()) return false;
    const UiRect r = focus_rect(s);
    if (r.width < 1.0f || r.height < 1.0f) return false;
    const glm::vec2 c = r.center();
    const Device& dev = app_.device();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(dev.screen_width()) || c.y > static_cast<float>(dev.screen_height())) return false;
    const Graphic* top = app_.system<UiSystem>().top_hit(c);
    // A press there goes to the nearest control from the hit upwards: it must be this one, not a control
    // laid over it (a lock over a locked tile).
    for (const GameObject* g = top ? &top->game_object() : nullptr; g; g = g->parent()) {
        // Only active and enabled is asked of the control found, so one that is not interactable
        // still blocks those beneath it.
        for (const Selectable* other : g->get_components<Selectable>())
            if (other->is_active_and_enabled()) return other == &s;
    }
    return false;
}

std::vector<Selectable*> UiFocus::candidates() {
    app_.system<UiSystem>().layout();
    std::vector<Selectable*> out;
    for (const auto& h : enabled_)
        if (Selectable* s = h.get(); s && reachable(*s)) out.push_back(s);
    return out;
}

Selectable* UiFocus::pick_default() {
    // The latest main action that can be reached, else the control nearest the middle of the screen.
    for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
        if (Selectable* s = it->get(); s && s->mainAction && reachable(*s)) return s;
    const glm::vec2 middle{app_.device().screen_width() * 0.5f, app_.device().screen_height() * 0.5f};
    Selectable* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (const auto& h : enabled_) {
        Selectable* s = h.get();
        if (!s || !reachable(*s)) continue;
        const float d = glm::length(focus_rect(*s).center() - middle);
        // The strict comparison leaves a tie with the control enabled earlier.
        if (d < best_d) best_d = d, best = s;
    }
    return best;
}

// Lays the UI out first so that the rectangles are current; populate() calls resolve() directly
// because that is already done.
Selectable* UiFocus::focused() {
    app_.system<UiSystem>().layout();
    return resolve();
}

// A waiting main action has three outcomes: disabled, it is dropped; reachable, it takes the
// focus; active but not yet reachable, it goes on waiting while the old focus or a default serves.
Selectable* UiFocus::resolve() {
    if (Selectable* l = landing_.get()) {
        if (!l->is_active_and_enabled()) {
            landing_.reset();
        } else if (reachable(*l)) {
            focus_ = Handle<Selectable>(l);
            landing_.reset();
        }
    }
    Selectable* f = focus_.get();
    if (!f || !reachable(*f)) {
        f = pick_default();
        focus_ = f ? Handle<Selectable>(f) : Handle<Selectable>();
    }
    return f;
}

// An explicit choice cancels a waiting main action, which would otherwise take the focus at the
// next resolve(). Whether `s` can be reached is tested only then.
void UiFocus::set_focus(Selectable* s) {
    focus_ = s ? Handle<Selectable>(s) : Handle<Selectable>();
    landing_.reset();
}

// True means the move was used up, even when the value is already at its end, so moves along a
// slider's axis never leave it. Moves across the axis return false and change the focus.
bool UiFocus::step_slider(Selectable& s, Move m) {
    auto* slider = dynamic_cast<Slider*>(&s);
    if (!slider) return false;
    const bool upright = slider->direction == SliderDirection::BottomToTop || slider->direction == SliderDirection::TopToBottom;
    int sign = 0;
    if (!upright && (m == Move::Left || m == Move::Right)) sign = m == Move::Right ? 1 : -1;
    if (upright && (m == Move::Up || m == Move::Down)) sign = m == Move::Up ? 1 : -1;
    if (sign == 0) return false;
    // Reversed sliders still follow the key on screen: on a RightToLeft slider from 0 to 1 at 0.5,
    // Right steps by -0.1 to about 0.4.
    if (slider->direction == SliderDirection::RightToLeft || slider->direction == SliderDirection::TopToBottom) sign = -sign;
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->set_value(slider->value + static_cast<float>(sign) * step);
    return true;
}

void UiFocus::move(Move m) {
    Selectable* from = focused();
    if (!from) return;
    if (step_slider(*from, m)) return;
    const auto all = candidates();
    const glm::vec2 c = focus_rect(*from).center();
    Selectable* best = nullptr;
    if (m == Move::Next || m == Move::Previous) {
        // Reading order: rows from the top (a few pixels of slack), then left to right.
        auto order = all;
        auto key = [](Selectable* s) {
            const glm::vec2 p = focus_rect(*s).center();
            // Centres at y 398 and 403 both round to row 50 and are ordered by x; one at 405
            // rounds to 51 and comes before them, as the negation puts higher rows first.
            return std::make_pair(-std::round(p.y / 8.0f), p.x);
        };
        std::sort(order.begin(), order.end(), [&](Selectable* a, Selectable* b) { return key(a) < key(b); });
        auto it = std::find(order.begin(), order.end(), from);
        if (order.empty() || it == order.end()) return;
        const auto i = static_cast<long>(it - order.begin()), n = static_cast<long>(order.size());
        // Wraps both ways. With 4 controls, Previous from 0 gives -1 % 4 = -1, and adding 4 makes
        // it 3; Next from 3 gives 0.
        best = order[static_cast<size_t>(((m == Move::Next ? i + 1 : i - 1) % n + n) % n)];
    } else {
        // The nearest control that way; one off to the side counts as twice as far.
        const glm::vec2 dir = kMoveDirs[static_cast<int>(m)];
        float best_score = std::numeric_limits<float>::max();
        for (Selectable* s : all) {
            if (s == from) continue;
            const glm::vec2 d = focus_rect(*s).center() - c;
            const float along = glm::dot(d, dir);
            // Leaves out controls behind or level with the current one.
            if (along < 1.0f) continue;
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            // Going right, a control 100 px along and level scores 100 and beats one 60 along and
            // 30 across, which scores 120.
            const float score = along + 2.0f * across;
            if (score < best_score) best_score = score, best = s;
        }
    }
    // With nothing that way, the focus stays where it is.
    if (best) focus_ = Handle<Selectable>(best);
}

void UiFocus::submit() {
    Selectable* s = focused();
    if (!s) return;
    // Runs the click alone, without pointer down or up, so the press count and pressed colour do
    // not change. A control that takes no clicks ignores it.
    if (auto* click = dynamic_cast<PointerClickHandler*>(s)) click->on_pointer_click();
}

// Touches are looked at before the early returns, so a new touch hides the ring even while keys
// and pad are in use elsewhere.
void UiFocus::begin_frame() {
    const Input& in = app_.input();
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) ring_visible_ = false;
    // Keys and pad belong to the car while it is driven, and to a text field while it is edited.
    if (in.driving() || in.capturing()) return;
    // A count of 2 ignores keys and pad for two frames that get this far; the third is read.
    if (aside_frames_ > 0) {
        --aside_frames_;
        return;
    }
    if (UiSystem* ui = app_.find_system<UiSystem>(); ui && ui->focused_field()) return;
    int held = -1;
    int dir = nav_direction(in, held);
    const double now = app_.time().unscaled_time;
    // A fresh press acts at once and starts the longer delay. After that only the direction
    // pressed last repeats, and only while nav_direction() reports it as held; letting go of
    // everything forgets it.
    if (dir >= 0) {
        held_dir_ = dir;
        next_repeat_ = now + repeatDelay;
    } else if (held >= 0 && held == held_dir_ && now >= next_repeat_) {
        dir = held;
        next_repeat_ = now + repeatRate;
    } else if (held < 0) {
        held_dir_ = -1;
    }
    const bool tab = in.get_key_down("Tab");
    const bool press = in.get_key_down("Return") || in.get_key_down("KeypadEnter") || in.get_pad_button_down("a");
    if (dir < 0 && !tab && !press) return;
    if (enabled_.empty()) return;
    // While the ring is hidden, the first press only shows where the focus is: nothing is pressed unseen.
    if (!ring_visible_) {
        // With no control to focus, the ring stays hidden and the next press tries again.
        if (focused()) ring_visible_ = true;
        return;
    }
    // Moves come before the press, so when both fall in one frame the newly focused control is
    // clicked.
    if (dir >= 0) move(static_cast<Move>(dir));
    if (tab) move(in.get_key("LeftShift") || in.get_key("RightShift") ? Move::Previous : Move::Next);
    if (press) submit();
}

void UiFocus::populate(UiDrawList& list) {
    if (!ring_visible_) return;
    Selectable* s = resolve();  // the UI has just been laid out for drawing
    if (!s) return;
    const UiRect r = focus_rect(*s);
    const float p = ringPadding, w = ringWidth;
    const glm::vec2 lo{r.x - p, r.y - p}, hi{r.x + r.width + p, r.y + r.height + p};
    // The rectangle is already in pixels, so the identity matrix leaves it as it is.
    const glm::mat3 px(1.0f);
    const UiQuadStyle flat;
    auto bar = [&](glm::vec2 a, glm::vec2 b) { list.quad(px, a, b, {0, 0}, {1, 1}, ringColor, flat, a, b - a); };
    // The bottom and top bars take in the corners and the side bars fit between them. No pixel
    // area is covered twice, which would show as darker corners with a translucent ringColor.
    bar({lo.x - w, lo.y - w}, {hi.x + w, lo.y});  // bottom
    bar({lo.x - w, hi.y}, {hi.x + w, hi.y + w});  // top
    bar({lo.x - w, lo.y}, {lo.x, hi.y});          // left
    bar({hi.x, lo.y}, {hi.x + w, hi.y});          // right
}

}  // namespace sy
