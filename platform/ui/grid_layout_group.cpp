/*
 * Works out the columns and height of a grid and writes the cell positions into the children's
 * rectangles.
 */
#include "platform/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

void GridLayoutGroup::describe(Describe<GridLayoutGroup>& d) {
    d.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("padding", &GridLayoutGroup::padding)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("fitHeight", &GridLayoutGroup::fitHeight);
}

// The last column has no gap after it, hence the added spacing: width 340, side paddings of 10,
// cells of 100 and gaps of 10 give 330 / 110 = 3. The small addition keeps rounding from losing an
// exact fit.
int GridLayoutGroup::columns_for(float width) const {
    if (constraintCount > 0) return constraintCount;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((width - padding.x - padding.y + spacing.x) / step + 1e-4f)));
}

// Rows round up: 7 cells in 3 columns need 3 rows, with 2 gaps between them.
float GridLayoutGroup::height_for(int count, int columns) const {
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    if (rows == 0) return padding.z + padding.w;
    return padding.z + padding.w + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::arrange(float width) {
    const int cols = columns_for(width);
    int i = 0;
    for (const auto& child : game_object().children()) {
        // Skipped children do not advance i, so they leave no hole.
        if (!child->active_self() || child->destroyed()) continue;
        RectTransform* rt = child->get_component<RectTransform>();
        if (!rt) rt = child->add_component<RectTransform>();
        const int col = i % cols, row = i / cols;
        const glm::vec2 top_left{padding.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                                 -(padding.z + static_cast<float>(row) * (cellSize.y + spacing.y))};
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->sizeDelta = cellSize;
        // Moves from the cell's top left to its pivot; y grows upwards, so a centred pivot in a
        // 100-unit cell adds (50, -50).
        rt->anchoredPosition = top_left + glm::vec2(rt->pivot.x * cellSize.x, -(1.0f - rt->pivot.y) * cellSize.y);
        ++i;
    }
}

}  // namespace sy
