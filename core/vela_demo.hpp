#pragma once
// Button targets for the four level-outcome operations of the session record.
#include "platform/scene/behaviour.hpp"

namespace sy {

class VelaDemo : public Behaviour {
public:
    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

    static void describe(Describe<VelaDemo>& d) {
        d.op("TaskComplete", &VelaDemo::TaskComplete)
            .op("GameLoose", &VelaDemo::GameLoose)
            .op("PauseTimer", &VelaDemo::PauseTimer)
            .op("ResumeTimer", &VelaDemo::ResumeTimer);
    }
};

}  // namespace sy
