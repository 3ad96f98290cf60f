#pragma once
// Places its active children in a grid of equal cells, row by row from the upper left, in sibling
// order (a level grid). With `fitHeight` the element grows to hold every row, so it can be the content
// of a vertical scroll view.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class GridLayoutGroup : public Behaviour {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    glm::vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};  // left, right, top, bottom
    int constraintCount = 0;                     // columns; 0: as many as fit the width
    bool fitHeight = false;

    static void describe(Describe<GridLayoutGroup>& d);

    // Columns for a width in canvas units.
    int columns_for(float width) const;
    // The height that holds `count` cells in `columns` columns.
    float height_for(int count, int columns) const;
    // Sets the children's rectangles for the element's width (called by the layout pass).
    void arrange(float width);
};

}  // namespace sy
