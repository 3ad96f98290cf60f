#pragma once
// The parts of the screen that something above the game covers — banner ads and the strips and frames
// around them — and the rectangle left free for the game's own UI (its "safe area", the way phones report
// the notch and the home indicator).
//
// A publisher (the banner layer) adds a source: a name and a function that answers, for the screen of now,
// the covered rectangle in pixels (bottom-left origin) or nothing while the thing is hidden. Sources are
// asked whenever someone reads the areas, so a resized window is followed without any call from the
// publisher. Listeners hear about a change once, at the start of the frame after it happened (a change
// made while a frame runs is seen at the next one), on the main thread.
//
// UI elements follow the free rectangle through the SafeArea component; code asks free_rect() or areas().
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/engine_system.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

class App;

class CoveredAreas : public EngineSystem {
public:
    struct Area {
        std::string name;
        UiRect rect;           // screen pixels, bottom-left corner and size
        glm::vec2 anchor{0};   // where it sits: (0,0) bottom-left corner, (0.5,1) top edge, (1,0.5) right edge...
        bool operator==(const Area&) const = default;
    };
    using Source = std::function<std::optional<Area>(glm::vec2 screen)>;

    explicit CoveredAreas(App& app) : app_(app) {}
    int order() const override { return 190; }  // before the UI's frame start
    void begin_frame() override;

    // Publishers. The id removes the source again; a source whose owner is gone should answer nothing.
    int add_source(Source source);
    void remove_source(int id);

    // What is covered now, and the largest rectangle of the screen that none of it touches.
    std::vector<Area> areas() const;
    UiRect free_rect() const;
    glm::vec2 screen() const;

    // Listeners of changes; the id removes one.
    int add_listener(std::function<void()> fn);
    void remove_listener(int id);
    // Counts the changes seen so far (at frame starts): a cheap test of whether anything moved.
    int version() const { return version_; }

    // The largest rectangle inside `screen` that meets none of `covered` (a pure helper, for tests and
    // for code that lays out against a rectangle of its own). Strips that span the screen take their
    // edge off; a block in a corner or on an edge leaves the larger of the pieces beside and above or
    // below it. Among equal pieces the wider one wins, so a landscape screen keeps its height.
    static UiRect free_rect_of(UiRect screen, const std::vector<UiRect>& covered);

private:
    App& app_;
    std::map<int, Source> sources_;
    std::map<int, std::function<void()>> listeners_;
    std::vector<Area> last_;
    glm::vec2 last_screen_{0};
    int next_id_ = 1;
    int version_ = 0;
};

// Whether two rectangles share any area (touching edges, or rounding within a tenth of a pixel, do not count).
bool rects_meet(const UiRect& a, const UiRect& b);

}  // namespace sy
