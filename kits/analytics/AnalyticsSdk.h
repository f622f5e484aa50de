#pragma once
// The stand-in analytics SDK: what the mobile analytics SDK does on a phone,
// done here on the main thread and without any network traffic. Its start-up
// check answers asynchronously (after a latency on the real clock, at the
// start of a frame), with the status the settings give; every event it
// accepts is kept in the event spool in the data folder (EventSpool), which
// stands in for the SDK's upload queue.
//
//   AnalyticsSdk::install(engine, settings);   // the app, once
//
// Nothing is kept until the app has switched collection on and the player's
// consent is granted: an event logged before that, or after consent was
// denied, is dropped, not held back. Names and parameters that break the
// SDK's rules (EventRules) are dropped with an error line, as a real SDK
// refuses them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Engine.h"
#include "kits/analytics/AnalyticsSettings.h"
#include "kits/analytics/AnalyticsTypes.h"
#include "kits/analytics/EventSpool.h"

namespace furrow {
class Scenario;
}

namespace furrow::kits::analytics {

class AnalyticsSdk final : public EngineSystem {
public:
    // The spool lives in `folder` (the data folder when installed by the app).
    // A run that only reads its data folder (another copy of the game holds
    // it) passes `readOnly`: the SDK then accepts events and keeps none, so
    // two copies never write one spool.
    AnalyticsSdk(Engine& engine, AnalyticsSettings settings, std::filesystem::path folder, bool readOnly = false);

    static AnalyticsSdk& install(Engine& engine, AnalyticsSettings settings);
    static AnalyticsSdk* of(const Engine& engine) { return engine.system<AnalyticsSdk>(); }
    // The SDK of the running engine, or null where none is installed.
    static AnalyticsSdk* current();

    AnalyticsSettings& settings() { return settings_; }

    // ---- what the SDK's classes ask of it ----
    void checkDependencies(BoundCall<DependencyStatus> done);
    void setCollectionEnabled(bool enabled) { collection_ = enabled; }
    void setConsent(ConsentStatus status) { consent_ = status; }
    void log(std::string_view name, Parameters parameters);
    // Forgets everything collected on this device: the spool is emptied and a new session begins.
    void resetData();

    // ---- what tests, scripts and the player see ----
    bool collectionEnabled() const { return collection_; }
    std::optional<ConsentStatus> consent() const { return consent_; }
    struct Counts {
        int kept = 0;           // written to the spool
        int collectionOff = 0;  // dropped: collection not switched on
        int noConsent = 0;      // dropped: consent not granted (not yet given, or denied)
        int refused = 0;        // dropped: the name or a parameter breaks the rules
        int lost = 0;           // accepted but the spool could not be written
        int notKept = 0;        // accepted while this run only reads the data folder
    };
    const Counts& counts() const { return counts_; }
    // This run's session, written with every event.
    const std::string& session() const { return session_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Dependency checks still waiting for their answer.
    int checksPending() const { return static_cast<int>(answers_.pending()); }

    void frameStart() override;

private:
    Engine& engine_;
    AnalyticsSettings settings_;
    std::filesystem::path folder_;
    EventSpool spool_;
    std::string session_;
    bool readOnly_ = false;
    bool collection_ = false;
    std::optional<ConsentStatus> consent_;
    Counts counts_;
    DelayedCalls answers_;  // on the real clock, run at the start of a frame
};

// The scenario driver's `analytics ...` commands (docs/scripting.md).
void addAnalyticsCommands(Scenario& scenario);

}  // namespace furrow::kits::analytics
