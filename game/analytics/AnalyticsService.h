#pragma once
// What the game asks of its analytics client, typed. Screens and the level
// log events by name through logAnalyticsEvent(); an event is dropped (not
// queued) while no client runs or the client has not started successfully.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class AnalyticsService : public Component {
public:
    // The analytics client of the process, or null.
    static AnalyticsService* live() { return live_.get(); }

    virtual bool InitSuccessful() const = 0;
    virtual void LogEvent(std::string name) = 0;

protected:
    // The client's creation step: the first one becomes the live client.
    bool becomeLive() {
        if (live_ && live_.get() != this) return false;
        live_ = Ref<AnalyticsService>(this);
        return true;
    }

private:
    static inline Ref<AnalyticsService> live_;
};

// Logs one event when a client runs and has started; otherwise drops it.
inline void logAnalyticsEvent(std::string name) {
    if (AnalyticsService* client = AnalyticsService::live(); client && client->InitSuccessful())
        client->LogEvent(std::move(name));
}

}  // namespace furrow::game
