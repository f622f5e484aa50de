#pragma once
// The game's one gateway to the analytics SDK (kits/analytics). It starts the
// SDK once the SDK's own check of the device answers, logs a login, and from
// then on forwards event names through a small queue that spaces bursts out
// at 0.1 s of real time per event (so it drains while the game is paused).
// Its progress messages go to the event log (game/util/Logger).
//
// One instance, kept across scenes (every scene places one; later copies
// remove themselves), and the game's AnalyticsService while it lives:
//
//   if (AnalyticsService* a = AnalyticsService::live(); a && a->InitSuccessful()) a->LogEvent("Mode_1_Level_2_Started");
//
// Each call into the SDK first passes on the player's consent as it stands
// at that moment (analyticsConsent(), AnalyticsConsent.h), so nothing is
// kept before the player has accepted the privacy policy, nor after a decline.
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/analytics/AnalyticsService.h"
#include "game/util/Singleton.h"
#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::game {

class FbAnalytics : public Singleton<FbAnalytics>, public AnalyticsService {
public:
    // Seconds of real time between two events of a burst.
    static constexpr float kSpacing = 0.1f;

    // Scene data: "IsLogEnabled" writes progress messages to the event log.
    bool IsLogEnabled = true;

    // The SDK has been started; callers log only when it is set.
    bool InitSuccessful() const override { return initSuccessful_; }
    // Queues an event by name and sends it when the SDK runs.
    void LogEvent(std::string info) override;
    // Sends one event with one integer parameter straight to the SDK: no
    // queue, no start-up check, no log line.
    void LogEvent(std::string info, std::string parameterName, int parameterValue);

    // An ad was shown (its impression recorded): the "ad_impression" event
    // with the ad's format and unit, which the report counts per format.
    // Sent straight to the SDK once started; dropped before.
    void LogAdImpression(std::string_view format, std::string_view adUnit) override;

    void InitializeFirebase();
    void DebugLog(std::string_view s);

    void AnalyticsLogin();
    // Sample calls of the SDK's other event forms; nothing in the game uses them.
    void AnalyticsProgress();
    void AnalyticsScore();
    void AnalyticsGroupJoin();
    void AnalyticsLevelUp();
    void ResetAnalyticsData();

    kits::analytics::DependencyStatus dependencyStatus() const { return dependencyStatus_; }
    // Names waiting to be sent, oldest first.
    const std::deque<std::string>& queued() const { return logEvents; }

    static void reflect(Reflector<FbAnalytics>& r);

protected:
    bool singletonCreate() override;
    // The SDK has been started; queued events may be sent.
    bool firebaseInitialized = false;

private:
    void OnDependencies(kits::analytics::DependencyStatus status);
    void sendQueued();
    void sendOldest();

    // Until the check answers: unavailable for a reason not yet known.
    kits::analytics::DependencyStatus dependencyStatus_ = kits::analytics::DependencyStatus::UnavailableOther;
    std::deque<std::string> logEvents;
    bool initSuccessful_ = false;
};

}  // namespace furrow::game
