#include "tests/render/shown_window.hpp"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace sy::test {

namespace {
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// While it lives, an X error (another test's window closed between listing the windows and looking at one)
// makes the call fail instead of ending the process, as Xlib's own handler does.
class XErrorsIgnored {
public:
    explicit XErrorsIgnored(Display* dpy) : dpy_(dpy) {
        // X errors arrive after the request that caused them. Syncing first leaves errors from
        // earlier requests to the previous handler.
        XSync(dpy_, False);
        previous_ = XSetErrorHandler(ignore_x_error);
    }
    ~XErrorsIgnored() {
        // Collects errors from requests made under this guard before the old handler, which may
        // end the process, returns.
        XSync(dpy_, False);
        XSetErrorHandler(previous_);
    }
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    Display* dpy_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};
}  // namespace

std::vector<std::uint8_t> shown_window_pixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* dpy = info.info.x11.display;
    const Window win = info.info.x11.window;
    const XErrorsIgnored errors_ignored(dpy);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs) || attrs.map_state != IsViewable) return {};
    // The areas of a window under another (tests run side by side on one X screen) have no pixels of their own.
    const auto clear_view = [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy, attrs.root, &root, &parent, &children, &n)) return false;
        bool above = false, covered = false;
        int wx = 0, wy = 0;
        Window ignored = 0;
        XTranslateCoordinates(dpy, win, attrs.root, 0, 0, &wx, &wy, &ignored);
        for (unsigned i = 0; i < n; ++i) {
            if (children[i] == win) {
                above = true;
                continue;
            }
            XWindowAttributes o;
            if (!above || !XGetWindowAttributes(dpy, children[i], &o) || o.map_state != IsViewable) continue;
            covered = covered || (o.x < wx + attrs.width && wx < o.x + o.width && o.y < wy + attrs.height && wy < o.y + o.height);
        }
        if (children) XFree(children);
        return above && !covered;
    };
    // A window that another has just left holds the server's background there until the game draws again,
    // which it does on the exposure event still waiting in the queue: nothing to compare until then.
    const auto exposure_waiting = [&] {
        XSync(dpy, False);
        XEvent e;
        if (!XCheckTypedWindowEvent(dpy, win, Expose, &e)) return false;
        XPutBackEvent(dpy, &e);
        return true;
    };
    if (!clear_view() || exposure_waiting()) return {};
    XImage* img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                            AllPlanes, ZPixmap);
    if (!img) return {};
    // A window put over it (or taken away) while the picture was read makes the picture a mix.
    if (!clear_view() || exposure_waiting()) {
        XDestroyImage(img);
        return {};
    }
    const int w = attrs.width, h = attrs.height;
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, h - 1 - y);
            std::uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            o[0] = channel(p, img->red_mask);
            o[1] = channel(p, img->green_mask);
            o[2] = channel(p, img->blue_mask);
            o[3] = 255;
        }
    XDestroyImage(img);
    return px;
}

}  // namespace sy::test
