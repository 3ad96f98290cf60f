/*
 * Collects the screen areas that registered sources report as covered and finds a large rectangle
 * that stays free of them. Sources are asked anew on each query, while begin_frame() compares
 * their answers with those of the last change and calls the listeners only when the areas or the
 * screen size differ. The free rectangle is found by cutting the screen down one block at a time.
 */
#include "platform/ui/covered_areas.hpp"

#include <algorithm>

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"

namespace sy {

bool rects_meet(const UiRect& a, const UiRect& b) {
    // Less than a tenth of a pixel of overlap is rounding, not covering.
    constexpr float e = 0.1f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height && b.y + e < a.y + a.height;
}

int CoveredAreas::add_source(Source source) {
    // Sources and listeners draw from one counter, so an id names only one of the two.
    const int id = next_id_++;
    sources_[id] = std::move(source);
    return id;
}

void CoveredAreas::remove_source(int id) { sources_.erase(id); }

int CoveredAreas::add_listener(std::function<void()> fn) {
    const int id = next_id_++;
    listeners_[id] = std::move(fn);
    return id;
}

void CoveredAreas::remove_listener(int id) { listeners_.erase(id); }

glm::vec2 CoveredAreas::screen() const {
    return {static_cast<float>(app_.device().screen_width()), static_cast<float>(app_.device().screen_height())};
}

std::vector<CoveredAreas::Area> CoveredAreas::areas() const {
    std::vector<Area> out;
    const glm::vec2 s = screen();
    for (const auto& [id, source] : sources_)
        if (auto a = source(s); a && a->rect.width > 0 && a->rect.height > 0) out.push_back(*a);
    return out;
}

UiRect CoveredAreas::free_rect() const {
    std::vector<UiRect> rects;
    for (const Area& a : areas()) rects.push_back(a.rect);
    const glm::vec2 s = screen();
    return free_rect_of({0, 0, s.x, s.y}, rects);
}

void CoveredAreas::begin_frame() {
    auto now = areas();
    const glm::vec2 s = screen();
    if (now == last_ && s == last_screen_) return;
    last_ = std::move(now);
    last_screen_ = s;
    // The new state is stored and the version raised before any listener runs, so a listener that
    // calls begin_frame() again with nothing changed returns at once.
    ++version_;
    // A listener may add or remove listeners.
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy)
        if (listeners_.count(id)) fn();
}

namespace {

UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a width or height of 0, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float area(const UiRect& r) { return r.width * r.height; }

}  // namespace

UiRect CoveredAreas::free_rect_of(UiRect screen, const std::vector<UiRect>& covered) {
    UiRect free = screen;
    // Larger blocks first, so a strip decides before a small badge inside it.
    std::vector<UiRect> blocks;
    for (const UiRect& c : covered) {
        // Only the part on the screen counts, so a block that lies mostly outside does not sort
        // ahead by its full size.
        const UiRect in = intersect(c, screen);
        if (in.width > 0 && in.height > 0) blocks.push_back(in);
    }
    std::sort(blocks.begin(), blocks.end(), [](const UiRect& a, const UiRect& b) { return area(a) > area(b); });
    for (const UiRect& block : blocks) {
        if (!rects_meet(block, free)) continue;
        const float fx1 = free.x + free.width, fy1 = free.y + free.height;
        const float bx1 = block.x + block.width, by1 = block.y + block.height;
        // The four pieces of `free` that lie wholly beside, above or below the block.
        const UiRect pieces[4] = {
            {free.x, free.y, std::max(0.0f, block.x - free.x), free.height},  // left
            {bx1, free.y, std::max(0.0f, fx1 - bx1), free.height},            // right
            {free.x, free.y, free.width, std::max(0.0f, block.y - free.y)},   // below
            {free.x, by1, free.width, std::max(0.0f, fy1 - by1)},             // above
        };
        // Stays empty when the block leaves no piece of any size.
        UiRect best{free.x, free.y, 0, 0};
        for (const UiRect& p : pieces) {
            if (p.width <= 0 || p.height <= 0) continue;
            const float ap = area(p), ab = area(best);
            // Areas within 0.01 percent count as equal and the wider piece wins. A 200x200 block
            // in the lower left corner of a 1000x1000 screen leaves 800x1000 to the right and
            // 1000x800 above, and the piece above is taken.
            if (ap > ab * 1.0001f || (ap >= ab * 0.9999f && p.width > best.width)) best = p;
        }
        free = best;
    }
    return free;
}

}  // namespace sy
