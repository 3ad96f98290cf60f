/*
 * Fades an overlay image by tweening its alpha, and makes one fader per app reachable through
 * Instance(). FadeIn() and FadeOut() both go through DoFade(), which first drops the tweens on
 * this object, and FadeInOut() chains the two in a coroutine with an action in between. awake()
 * has to run first, since it finds the image and settles which fader stays.
 */
#include "core/screen_fader.hpp"

#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"

namespace sy {

namespace {
struct FaderState {
    Handle<ScreenFader> instance;
};
}  // namespace

ScreenFader* ScreenFader::Instance() { return App::current().state<FaderState>().instance.get(); }

void ScreenFader::awake() {
    _image = Handle<Image>(game_object().get_component<Image>());
    // With a parent present, keeping or destroying applies to the parent and so to everything
    // under it, not to the overlay object alone.
    GameObject* holder = game_object().parent() ? game_object().parent() : &game_object();
    auto& s = app().state<FaderState>();
    if (s.instance && s.instance.get() != this) {
        app().destroy(holder);
        return;
    }
    s.instance = Handle<ScreenFader>(this);
    app().dont_destroy_on_load(holder);
    if (Image* overlay = _image.get()) overlay->set_enabled(false);
    else app().log().warning("ScreenFader: " + game_object().path() + " has no overlay image");
}

void ScreenFader::FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(0.0f, 1.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(1.0f, 0.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::DoFade(float from, float to, float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    Image* overlay = _image.get();
    if (!overlay) {
        // Without an overlay the callback still runs, at once, so a caller waiting for the end of
        // the fade can go on.
        if (onEnd) onEnd();
        return;
    }
    Tweens& tweens = app().system<Tweens>();
    // A fade still in progress would otherwise keep writing the same alpha against the new one.
    tweens.kill_tweens_of(game_object());
    overlay->set_enabled(true);
    overlay->color.a = from;
    // The lambdas hold a handle and look it up on each call, so an image that is gone turns them
    // into no-ops.
    Handle<Image> image = _image;
    auto get = [image] {
        const Image* i = image.get();
        return i ? i->color.a : 0.0f;
    };
    auto set = [image](const float& a) {
        if (Image* i = image.get()) i->color.a = a;
    };
    tweens.to<float>(game_object().handle(), get, set,
                   to, duration)
        .on_complete([image, onEnd = std::move(onEnd), disableFaderOnEnd] {
            if (Image* i = image.get(); i && disableFaderOnEnd) i->set_enabled(false);
            if (onEnd) onEnd();
        });
}

void ScreenFader::FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction, std::function<void()> onEnd) {
    start_routine(FadeInOutSequence(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

Routine ScreenFader::FadeInOutSequence(float duration, float inBwDelay, std::function<void()> inBwAction,
                                       std::function<void()> onEnd) {
    const float half = duration * 0.5f;
    FadeIn(half, {}, false);
    // Covers the first fade and the hold: with duration 1 and delay 0.5 the action runs after 1.0
    // s and the screen is clear at 1.5 s.
    co_await wait_seconds(inBwDelay + half);
    if (inBwAction) inBwAction();
    FadeOut(half, onEnd, true);
}

}  // namespace sy
