/*
 * Runs the consent screen: start finds the two views and either shows the dialog or, when
 * agreement is already stored, goes straight on. Yes and No both end in StartLoading, which swaps
 * the dialog for the loading view and loads the splash scene after one second.
 */
#include "core/consent_script.hpp"

#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

void ConsentScript::start() {
    GameObject& self = game_object();
    dialog = Handle<GameObject>(self.child(0));
    loading = Handle<GameObject>(self.child(1));
    if (!dialog || !loading) app().log().warning("ConsentScript: " + self.path() + " needs the dialog and the loading view as its first two children");
    if (app().prefs().get_int("IsFirsttime", 0) != 0) {
        // No() serves as the plain way on here: it hides the dialog and writes no preference.
        No();
        return;
    }
    if (dialog) dialog->set_active(true);
}

void ConsentScript::Yes() {
    app().prefs().set_int("IsFirsttime", 1);
    app().prefs().save();  // agreement must not be asked again after a crash
    StartLoading();
}

// Agreement is not stored, so the dialog comes back at the next start.
void ConsentScript::No() {
    if (dialog) dialog->set_active(false);
    StartLoading();
}

void ConsentScript::openPrivacyPolicy() { app().device().open_url(PrivacyPolicyLink); }

void ConsentScript::openTermPolicy() { app().device().open_url(TermConditionsLink); }

void ConsentScript::StartLoading() {
    // A second press while the splash is on its way changes nothing.
    if (loading_started_) return;
    // Set before the routine starts, so Yes followed by No still loads one scene.
    loading_started_ = true;
    start_routine(LoadSequence());
}

Routine ConsentScript::LoadSequence() {
    if (dialog) dialog->set_active(false);
    if (loading) loading->set_active(true);
    co_await wait_seconds(1.0);
    app().scenes().load(SplashScreen);
}

}  // namespace sy
