#include "platform/render/window_parts.hpp"

#include <SDL.h>

#include <cstring>

#if __has_include(<epoxy/glx.h>) && !defined(SY_GLES3_ONLY)
#define SY_HAVE_GLX 1
#include <epoxy/glx.h>
#endif

namespace sy {

bool WindowParts::init() {
    available_ = false;
#ifdef SY_HAVE_GLX
    // Only SDL's X11 driver makes GLX contexts, and not when it was told to use EGL; asking GLX about any
    // other context would load the GLX libraries for nothing (start-up time and memory).
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::strcmp(video, "x11") != 0) return false;
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) return false;
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!dpy || !drawable || !glXGetCurrentContext()) return false;  // an EGL context on X11
    if (!epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_copy_sub_buffer")) return false;
    display_ = dpy;
    drawable_ = drawable;
    available_ = true;
#endif
    return available_;
}

bool WindowParts::copy(const std::vector<glm::ivec4>& rects) const {
    if (!available_) return false;
#ifdef SY_HAVE_GLX
    // Each copy flushes the GL commands before it, so the rectangles hold the finished frame.
    for (const glm::ivec4& r : rects)
        if (r.z > 0 && r.w > 0) glXCopySubBufferMESA(static_cast<Display*>(display_), drawable_, r.x, r.y, r.z, r.w);
    return true;
#else
    (void)rects;
    return false;
#endif
}

}  // namespace sy
