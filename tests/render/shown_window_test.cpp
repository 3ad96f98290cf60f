// Reading what the X server shows while other clients open and close windows (tests run side by side on one
// X screen): a window that goes away between listing the windows and looking at it once ended the whole
// test process through Xlib's error handler ("BadWindow ... X_GetWindowAttributes").
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>

#include "tests/render/shown_window.hpp"

namespace sy::test {
namespace {

TEST(ShownWindow, WindowsOfOtherClientsClosingDoNotEndTheReader) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const pid_t churn = fork();
    ASSERT_GE(churn, 0);
    if (churn == 0) {  // another client: small windows above ours, mapped and destroyed at once, for a few seconds
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy) _exit(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < until) {
            Window w[8];
            for (Window& x : w) {
                x = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 700, 500, 8, 8, 0, 0, 0);
                XMapWindow(dpy, x);
            }
            XFlush(dpy);
            for (Window x : w) XDestroyWindow(dpy, x);
            XFlush(dpy);
        }
        XCloseDisplay(dpy);
        _exit(0);
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("shown", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int read = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
    while (std::chrono::steady_clock::now() < until) {
        SDL_PumpEvents();
        if (!shown_window_pixels(window).empty()) ++read;
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    int status = 0;
    waitpid(churn, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    RecordProperty("pictures_read", read);
}

}  // namespace
}  // namespace sy::test
