#include "platform/render/sdl_presentation.hpp"

#include <SDL.h>

#include <vector>

#include "platform/device/device.hpp"
#include "platform/input/sdl_events.hpp"
#include "platform/render/gl_api.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window_parts.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// Window events after which the window's picture may be gone or the wrong size.
bool shows_anew(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
        default: return false;
    }
}

class SdlPresentation : public Presentation {
public:
    ~SdlPresentation() override { close(); }

    bool open(App& app, std::string& error) override {
        app_ = &app;
        // On X11 the context comes through EGL unless the player chose otherwise: SDL's GLX path makes and
        // drops a whole extra context just to read the extension list, and a software driver starts and
        // stops its render threads for it, which is tens of milliseconds of a cold start on a busy
        // machine. A display where EGL does not work gets GLX.
        const bool choose_egl = !SDL_getenv("SDL_VIDEO_X11_FORCE_EGL");
        if (choose_egl) SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("could not start the video system: ") + SDL_GetError();
            return false;
        }
        video_ = true;
        if (!create_window(app, error) && choose_egl) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
            if (create_window(app, error)) error.clear();
        }
        if (!context_) return false;
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(1);
        Renderer& renderer = app.system<Renderer>();
        if (!renderer.attach_gl(error)) return false;
        renderer.set_presents_parts(parts_.init());
        update_drawable();
        // The device turning (portrait/landscape) turns the window.
        app.device().screen_listeners().push_back([this] { follow_device(); });
        return true;
    }

    bool pump(App& app) override {
        // "Never sleep" keeps the screen saver away while the game runs.
        const bool keep_awake = app.device().sleep_timeout == kSleepNever;
        if (keep_awake != screensaver_off_) {
            if (keep_awake) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
            screensaver_off_ = keep_awake;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            // Shown, exposed, restored, resized: what the window shows may be gone, so the next frame draws.
            if (e.type == SDL_WINDOWEVENT && shows_anew(e.window.event))
                if (auto* r = app.find_system<Renderer>()) r->request_redraw();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                update_drawable();
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(window_, &dw, &dh);
                if (dw != app.device().screen_width() || dh != app.device().screen_height()) {
                    resizing_ = true;
                    app.device().set_resolution(dw, dh, app.device().fullscreen());
                    resizing_ = false;
                }
                continue;
            }
            feed_sdl_event(app, e);
        }
        return true;
    }

    void present(App& app, const std::string& screenshot_file) override {
        // A frame that would show what the window shows already was not drawn: it is not swapped either,
        // unless a screenshot wants its picture, which is then drawn again from this frame's lists.
        Renderer* renderer = app.find_system<Renderer>();
        const bool drawn = !renderer || !renderer->has_gl() || renderer->frame_drawn();
        // A frame that redrew parts put only them in the back buffer: they alone go to the screen.
        const bool parts = drawn && renderer && renderer->has_gl() && renderer->presented_areas();
        if (!screenshot_file.empty()) {
            if (!drawn) renderer->redraw_frame();
            if (parts) renderer->present_whole();
            write_screenshot(app, screenshot_file);
        } else if (!drawn) {
            return;
        } else if (parts && parts_.copy(*renderer->presented_areas())) {
            return;
        }
        SDL_GL_SwapWindow(window_);
        if (!shown_) {
            shown_ = true;
            app.log().log("First frame shown");  // start-up timing reads this line
        }
    }

    // The window and its context: desktop GL 3.3 core first, GLES 3.0 where that is missing (a GLES-only
    // build asks for GLES 3.0 only). False with the reason in `error` when neither can be had.
    bool create_window(App& app, std::string& error) {
        const int w = app.device().screen_width(), h = app.device().screen_height();
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef SY_GLES3_ONLY
        const int first_attempt = 1;
#else
        const int first_attempt = 0;
#endif
        for (int attempt = first_attempt; attempt < 2 && !context_; ++attempt) {
            SDL_GL_ResetAttributes();
            if (attempt == 0) {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            } else {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            }
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            window_ = SDL_CreateWindow("Stuntyard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
            if (!window_) {
                error = std::string("could not open a window: ") + SDL_GetError();
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (!context_) {
                error = std::string("could not create an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
                SDL_DestroyWindow(window_);  // also lets go of the GL library, so a retry loads it afresh
                window_ = nullptr;
            }
        }
        return context_ != nullptr;
    }

private:
    void update_drawable() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (auto* r = app_->find_system<Renderer>()) r->set_drawable_size(dw, dh);
    }

    void follow_device() {
        if (auto* r = app_->find_system<Renderer>()) r->request_redraw();
        if (resizing_ || !window_) return;
        const bool want_full = app_->device().fullscreen();
        const bool is_full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        if (want_full != is_full) {
            SDL_SetWindowFullscreen(window_, want_full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            update_drawable();
            return;
        }
        if (is_full) return;  // a fullscreen window keeps the display's size
#ifdef __EMSCRIPTEN__
        // A page cannot turn or resize the browser's window: the canvas keeps the window's shape, and the
        // game lays itself out for that shape.
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (dw != app_->device().screen_width() || dh != app_->device().screen_height()) {
            resizing_ = true;
            app_->device().set_resolution(dw, dh, false);
            resizing_ = false;
        }
        return;
#endif
        const int w = app_->device().screen_width(), h = app_->device().screen_height();
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window_, &cw, &ch);
        if (cw != w || ch != h) {
            SDL_SetWindowSize(window_, w, h);
            update_drawable();
        }
    }

    void write_screenshot(App& app, const std::string& file) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (epoxy_is_desktop_gl()) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no transparency
        std::string error;
        if (write_png(file, w, h, 4, pixels.data(), true, error)) app.log().log("Screenshot written to " + file);
        else app.log().warning("Could not write the screenshot " + file + ": " + error);
    }

    // The App (and with it the renderer's GL objects) is gone by now: the runner destroys it first.
    void close() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        context_ = nullptr;
        window_ = nullptr;
        video_ = false;
    }

    App* app_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool video_ = false;
    bool resizing_ = false;
    bool screensaver_off_ = false;
    bool shown_ = false;
    WindowParts parts_;
};

}  // namespace

std::unique_ptr<Presentation> make_sdl_presentation() { return std::make_unique<SdlPresentation>(); }

}  // namespace sy
