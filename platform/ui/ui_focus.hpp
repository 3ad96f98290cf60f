#pragma once
// Menus without a mouse: one focused control on every screen, moved by the arrow keys, a pad's d-pad or
// left stick (held: it repeats) and Tab (Shift+Tab back, in reading order); Enter, the keypad's Enter or a
// pad's A presses it as a click would. A focused slider takes left and right (or up and down, when it
// stands) as steps of a tenth of its range (one, with whole numbers); a toggle flips on a press.
//
// Which controls take the focus: the enabled, interactable Selectables that a press at their centre would
// reach, so a panel on top takes the focus to itself and what it covers is out of reach. When a screen or a
// panel opens, the focus lands on its main action (a Selectable with `mainAction`, the latest switched on
// that can be reached); with none, on the control nearest the screen's centre. A focus that goes out of
// reach (its panel closed) moves the same way.
//
// The focus is drawn as a ring around the control, shown once keys or a pad move it and hidden again when
// the pointer is used; it costs four flat quads. While the ring is hidden the first press only shows it, so
// nothing is pressed unseen. While the player drives (Input::driving), keys and pad are the car's and the
// focus does not move; a screen that reads the arrows and Enter itself (an editor) calls stand_aside() each
// frame it wants them.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/engine_system.hpp"
#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class App;
class Selectable;
class UiDrawList;

class UiFocus : public EngineSystem {
public:
    explicit UiFocus(App& app);
    int order() const override { return 210; }  // after the UI system has taken the pointer
    void begin_frame() override;
    void scene_unloading() override;

    // Selectables announce themselves while enabled.
    void add(Selectable* s);
    void remove(Selectable* s);

    // The focused control now (resolved against what can be reached), or none on a screen without one.
    Selectable* focused();
    void set_focus(Selectable* s);
    // Whether the ring shows (keys or a pad moved the focus since the pointer was last used).
    bool ring_visible() const { return ring_visible_; }
    // The controls that can take the focus now.
    std::vector<Selectable*> candidates();

    enum class Move { Up, Down, Left, Right, Next, Previous };
    void move(Move m);
    // Presses the focused control.
    void submit();
    // The keys and the pad are another behaviour's this frame and the next: the focus does not move.
    void stand_aside() { aside_frames_ = 2; }

    // Adds the ring to the UI's draw list (the UI system calls it after the canvases).
    void populate(UiDrawList& list);

    Color ringColor{1.0f, 0.82f, 0.1f, 1.0f};
    float ringWidth = 3.0f;    // pixels
    float ringPadding = 4.0f;  // pixels outside the control
    float repeatDelay = 0.4f;  // seconds a direction is held before it repeats
    float repeatRate = 0.12f;  // seconds between repeats

private:
    // The focus against the last layout.
    Selectable* resolve();
    bool reachable(Selectable& s);
    Selectable* pick_default();
    bool step_slider(Selectable& s, Move m);
    App& app_;
    std::vector<Handle<Selectable>> enabled_;  // in the order they were switched on
    Handle<Selectable> focus_;
    Handle<Selectable> landing_;  // a main action switched on since: it takes the focus once it can be reached
    bool ring_visible_ = false;
    int aside_frames_ = 0;
    int held_dir_ = -1;  // the direction held for the repeat, -1 none
    double next_repeat_ = 0.0;
};

}  // namespace sy
