#pragma once
// Shows parts of the window's back buffer on the screen without a swap, where the window system can:
// GLX with GLX_MESA_copy_sub_buffer (Mesa's drivers, including the software one under X). A frame that
// redrew a few rectangles then copies only those to the screen; the rest of the window keeps what it
// showed. Elsewhere (EGL, other drivers) it is unavailable and every drawn frame is swapped in whole.
#include <vector>

#include <glm/vec4.hpp>

namespace sy {

class WindowParts {
public:
    // Looks at the GL context that is current (made by SDL on the "x11" video driver); false when it cannot
    // show parts.
    bool init();
    bool available() const { return available_; }
    // Copies the rectangles (window pixels, x y w h from the bottom left) of the back buffer to the screen;
    // false, doing nothing, when unavailable.
    bool copy(const std::vector<glm::ivec4>& rects) const;

private:
    bool available_ = false;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace sy
