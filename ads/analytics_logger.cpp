#include "ads/analytics_logger.hpp"

#include "platform/scene/app.hpp"
#include "platform/services/analytics_service.hpp"

namespace sy {

namespace {

struct AnalyticsLoggerState {
    // Shared with the service's thread, which sets it when the dependency check succeeds.
    std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
    // -1 until the check has answered.
    std::shared_ptr<std::atomic<int>> status = std::make_shared<std::atomic<int>>(-1);
    bool check_requested = false;
    Handle<AnalyticsLogger> instance;
    double wait = 0.6;
};

AnalyticsLoggerState& state() { return App::current().state<AnalyticsLoggerState>(); }

}  // namespace

bool AnalyticsLogger::isReady() { return state().ready->load(); }
AnalyticsLogger* AnalyticsLogger::instance() { return state().instance.get(); }
double AnalyticsLogger::wait() { return state().wait; }

void AnalyticsLogger::awake() {
    auto& s = state();
    if (!s.instance) s.instance = Handle<AnalyticsLogger>(this);
}

void AnalyticsLogger::start() { start_routine(StartUp()); }

Routine AnalyticsLogger::StartUp() {
    co_await wait_realtime(3.0);
    auto& s = state();
    if (s.check_requested) co_return;  // an earlier logger of this run already asked the service
    s.check_requested = true;
    AnalyticsService& service = app().system<AnalyticsService>();
    auto ready = s.ready;
    auto status = s.status;
    AnalyticsService* service_ptr = &service;
    service.check_and_fix_dependencies([ready, status, service_ptr](int result) {
        // Runs on the service's thread: only the collection switch and the flag.
        if (result == 0) {
            service_ptr->set_collection_enabled(true);
            ready->store(true);
        }
        status->store(result);
    });
    // Polled rather than awaited on a capturing predicate: g++ 12 mishandles such temporaries.
    while (status->load() == -1) co_await next_frame();
    const int result = status->load();
    if (result != 0)
        app().log().error("Could not resolve all analytics dependencies: status " + std::to_string(result));
}

void AnalyticsLogger::Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    if (!isReady()) return;
    if (AnalyticsLogger* logger = instance(); logger && logger->is_active_and_enabled())
        logger->start_routine(logger->EventDelay(name, parameterName, parameterValue));
}

Routine AnalyticsLogger::EventDelay(std::string name, std::string parameterName, std::string parameterValue) {
    co_await wait_realtime(wait());
    if (isReady()) app().system<AnalyticsService>().log_event(name, parameterName, parameterValue);
}

void AnalyticsLogger::SetUserProperty(const std::string& name, const std::string& property) {
    if (!isReady()) return;
    App::current().system<AnalyticsService>().set_user_property(name, property);
}

}  // namespace sy
