#pragma once
// What the game asks of its analytics client, typed. Screens and the level
// log events by name through logAnalyticsEvent(); an event is dropped (not
// queued) while no client runs or the client has not started successfully.
#include <string>

#include "engine/core/Engine.h"

namespace furrow::game {

// The analytics client's interface. The client is a component that
// implements it (FbAnalytics, a Singleton<FbAnalytics>) and provides it as a
// service when it is created (`engine().provide<AnalyticsService>(*this)`);
// it is found with `engine.service<AnalyticsService>()`, or
// `AnalyticsService::live()` for short.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // The analytics client of the process, or null.
    static AnalyticsService* live() { return findService<AnalyticsService>(); }

    virtual bool InitSuccessful() const = 0;
    virtual void LogEvent(std::string name) = 0;
};

// Logs one event when a client runs and has started; otherwise drops it.
inline void logAnalyticsEvent(std::string name) {
    if (AnalyticsService* client = AnalyticsService::live(); client && client->InitSuccessful())
        client->LogEvent(std::move(name));
}

}  // namespace furrow::game
