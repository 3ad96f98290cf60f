/*
 * One slot in the app's state holds the surviving instance. The first awake claims it and marks
 * the object to outlive scene loads; a later instance destroys its own object instead. update ends
 * the survivor when a listed scene becomes active.
 */
#include "driving/dressing/sounds_continuer.hpp"

#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

namespace {
struct SoundsContinuerInstance {
    Handle<SoundsContinuer> live;
};
}  // namespace

SoundsContinuer* SoundsContinuer::Instance() {
    App* app = App::current_or_null();
    return app ? app->state<SoundsContinuerInstance>().live.get() : nullptr;
}

void SoundsContinuer::awake() {
    auto& slot = app().state<SoundsContinuerInstance>().live;
    // Coming back to the scene that made the first one would otherwise start the same music a second time.
    if (SoundsContinuer* first = slot.get(); first && first != this) {
        app().destroy(&game_object());
        return;
    }
    slot = Handle<SoundsContinuer>(this);
    app().dont_destroy_on_load(&game_object());
}

void SoundsContinuer::on_destroy() {
    auto& slot = app().state<SoundsContinuerInstance>().live;
    // A rejected duplicate is destroyed too; this test keeps it from clearing the survivor's slot.
    if (slot.get() == this) slot.reset();
}

void SoundsContinuer::update() {
    const std::string& active = app().scenes().active_name();
    // The match is by substring, so a listed name also matches a longer scene name that contains
    // it.
    for (Scenes s : scenesInWhichObjIsToBeDestroyed)
        if (active.find(scene_name(s)) != std::string::npos) {
            app().destroy(&game_object());
            return;
        }
}

}  // namespace sy
