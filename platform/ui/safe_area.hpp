#pragma once
// Keeps a UI element clear of whatever covers the screen above the game (banner ads, their strips and
// frames; see CoveredAreas). An element with a SafeArea lays out its RectTransform inside the free
// rectangle of the screen instead of inside its parent: anchors, pivot, offsets and size mean the same as
// always, only measured against the free part. A full stretch fills what the ads leave, a card anchored
// in the middle sits in the middle of the free side, a button anchored top-left sits in the free top-left
// corner. With `shrinkToFit` an element larger than the free rectangle is scaled down about its pivot until
// it fits (its children with it), so a card designed for 1920x1080 still shows whole at 4:3 or in portrait.
//
// Put it on an element whose parent fills the screen (a canvas root, or a full-screen panel); the free
// rectangle is taken in that parent's units. `padding` (canvas units) keeps a gap to the ads and the
// screen edges. `minSize` (canvas units) keeps a stretched element at least that big, so with `shrinkToFit` a
// HUD row laid out for a wide screen is scaled down whole on a narrow one instead of its items running into
// each other. The layout follows changes at once; there is nothing to call.
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class SafeArea : public Behaviour {
public:
    float padding = 0.0f;
    bool shrinkToFit = false;
    glm::vec2 minSize{0.0f, 0.0f};

    static void describe(Describe<SafeArea>& d);
};

}  // namespace sy
