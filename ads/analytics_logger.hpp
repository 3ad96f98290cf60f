#pragma once
// The game's one gateway to analytics: events are dropped until the service has confirmed its
// dependencies, and each one is delivered 0.6 s of real time after it was logged.
#include <atomic>
#include <memory>
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class AnalyticsLogger : public Behaviour {
public:
    static void Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static void SetUserProperty(const std::string& name, const std::string& property);

    // Class-wide state.
    static bool isReady();
    static AnalyticsLogger* instance();
    static double wait();

    void awake() override;
    void start() override;

    static void describe(Describe<AnalyticsLogger>&) {}

private:
    Routine StartUp();
    Routine EventDelay(std::string name, std::string parameterName, std::string parameterValue);
};

}  // namespace sy
