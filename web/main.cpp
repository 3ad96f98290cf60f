// The browser build's entry. The engine flags are the desktop player's (the page passes the few a player
// may give through its address, see pre.js); the frames run from the browser's animation frames, and a
// frame never waits for the next one.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/runner.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace {

void frame(void* arg) {
    auto* loop = static_cast<sy::RunLoop*>(arg);
    try {
        if (loop->frame()) return;
    } catch (const std::exception& e) {
        // As the desktop build ends on an uncaught exception: the reason is said, and the game stops.
        std::fprintf(stderr, "stuntyard: uncaught exception: %s\n", e.what());
        emscripten_cancel_main_loop();
        throw;
    }
    emscripten_cancel_main_loop();
    loop->finish();
    EM_ASM({ Module.syLoop = 0; });
    delete loop;
    EM_ASM({ if (Module.syEnded) Module.syEnded(); });
}

}  // namespace

// What a browser test (or a page around the game) may read of the running game, as JSON: the active
// scene, the screen's size and the clock (always),  a UI object's place on the canvas in drawable pixels from the bottom left and its text
// ("ui", argument: the object's path), a world point's place on the canvas ("world", argument: "x,y,z").
// Nothing is changed; the answer is malloc'ed for the caller to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* sy_probe(sy::RunLoop* loop, const char* what, const char* arg) {
    nlohmann::json out = nlohmann::json::object();
    sy::App& app = loop->app();
    const std::string query = what ? what : "";
    const std::string argument = arg ? arg : "";
    out["scene"] = app.scenes().active_name();
    out["width"] = app.device().screen_width();
    out["height"] = app.device().screen_height();
    out["time"] = app.time().time;
    out["unscaled_time"] = app.time().unscaled_time;
    out["time_scale"] = app.time().time_scale;
    out["frames"] = app.time().frame_count;
    if (query == "ui") {
        sy::GameObject* obj = app.find_by_path(argument, true);
        out["found"] = obj != nullptr;
        if (obj) {
            out["active"] = obj->active_in_hierarchy();
            if (auto* rt = obj->get_component<sy::RectTransform>()) {
                const sy::UiRect r = rt->screen_rect();
                out["rect"] = {r.x, r.y, r.width, r.height};
            }
            if (auto* text = obj->get_component<sy::Text>()) out["text"] = text->shown_text();
        }
    } else if (query == "world") {
        float x = 0, y = 0, z = 0;
        if (std::sscanf(argument.c_str(), "%f,%f,%f", &x, &y, &z) == 3) {
            if (const sy::Camera* cam = sy::Camera::main(app)) {
                const glm::vec3 s = cam->world_to_screen_point({x, y, z});
                out["point"] = {s.x, s.y};
            }
        }
    }
    const std::string text = out.dump();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The page is being hidden or left (another tab, the phone's home screen, a reload): as a phone app going
// to the background, the preferences are written now, since the page may be closed without another frame.
extern "C" EMSCRIPTEN_KEEPALIVE void sy_page_hidden(sy::RunLoop* loop) {
    sy::App& app = loop->app();
    if (app.prefs().dirty()) app.prefs().save();
}

int main(int argc, char** argv) {
    sy::RunOptions options;
    std::string error;
    if (!sy::parse_flags(argc, argv, options, error)) {
        std::fprintf(stderr, "stuntyard: %s\n", error.c_str());
        return 2;
    }
    // The content package is mounted at /content; ICU reads its date and time data from /icu.
    if (options.app.content_dir.empty()) options.app.content_dir = "/content";
    setenv("ICU_DATA", "/icu", 0);
    sy::presentation_factory() = [] { return sy::make_sdl_presentation(); };
    // The loop lives as long as the page: main returns to the browser, and the frames go on.
    auto* loop = new sy::RunLoop;
    if (const int code = loop->start(options, sy::register_all_types)) {
        delete loop;
        return code;
    }
    // A web address opens in a new tab; the page keeps running.
    loop->app().device().set_url_opener([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
        return true;
    });
    EM_ASM({ Module.syLoop = $0; }, loop);
    emscripten_set_main_loop_arg(frame, loop, 0, 1);
    return 0;
}
