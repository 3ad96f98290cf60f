/*
 * Declares the consent behaviour, whose links and splash scene name are described fields and whose
 * four button actions are named operations. Both answers lead to the same private loading routine.
 */
#pragma once
// The first screen: asks once for agreement to the privacy policy and terms, then loads the splash.
#include <string>

#include "platform/scene/game_object.hpp"

namespace sy {

class ConsentScript : public Behaviour {
public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    std::string SplashScreen = "SplashScreen";
    // start() fills dialog and loading from children 0 and 1, so the order of the children matters
    // and describe leaves both out.
    Handle<GameObject> dialog;
    Handle<GameObject> loading;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    void start() override;

    static void describe(Describe<ConsentScript>& d) {
        d.field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
            .field("TermConditionsLink", &ConsentScript::TermConditionsLink)
            .field("SplashScreen", &ConsentScript::SplashScreen)
            .op("Yes", &ConsentScript::Yes)
            .op("No", &ConsentScript::No)
            .op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
            .op("openTermPolicy", &ConsentScript::openTermPolicy);
    }

private:
    void StartLoading();
    Routine LoadSequence();
    // Not cleared again: one instance starts the load once.
    bool loading_started_ = false;
};

}  // namespace sy
