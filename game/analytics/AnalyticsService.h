#pragma once
// What the game asks of its analytics client, typed. Screens and the level
// log events by name through logAnalyticsEvent(), the ad formats the ads
// they show through logAdImpression(); an event is dropped (not
// queued) while no client runs or the client has not started successfully.
#include <string>
#include <string_view>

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
    // An ad was shown (its impression recorded): "ad_impression" with the
    // ad's format ("interstitial", "rewarded", "banner", ...) and unit. A
    // client that keeps no such event leaves it out.
    virtual void LogAdImpression(std::string_view /*format*/, std::string_view /*adUnit*/) {}
};

// Logs one event when a client runs and has started; otherwise drops it.
inline void logAnalyticsEvent(std::string name) {
    if (AnalyticsService* client = AnalyticsService::live(); client && client->InitSuccessful())
        client->LogEvent(std::move(name));
}

// Logs an ad shown when a client runs and has started; otherwise drops it.
inline void logAdImpression(std::string_view format, std::string_view adUnit) {
    if (AnalyticsService* client = AnalyticsService::live(); client && client->InitSuccessful())
        client->LogAdImpression(format, adUnit);
}

}  // namespace furrow::game
