#include "game/analytics/FbAnalytics.h"

#include "engine/platform/Log.h"
#include "game/analytics/ScreenEventNames.h"
#include "game/state/PrefKeys.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Logger.h"
#include "kits/analytics/FirebaseAnalytics.h"
#include "kits/analytics/FirebaseApp.h"

namespace furrow::game {

namespace sdk = kits::analytics;
using sdk::FirebaseAnalytics;

sdk::ConsentStatus analyticsConsent() {
    if (const AnalyticsConsent* provided = findService<AnalyticsConsent>()) return provided->analyticsStorage();
    return keys::consent.get() == 1 ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
}

namespace {
// Every call into the SDK carries the consent as it stands at that moment.
void tellConsent() { FirebaseAnalytics::SetConsent(analyticsConsent()); }
}  // namespace

void FbAnalytics::reflect(Reflector<FbAnalytics>& r) {
    r.field("IsLogEnabled", &FbAnalytics::IsLogEnabled)
        .op("AnalyticsProgress", &FbAnalytics::AnalyticsProgress)
        .op("AnalyticsScore", &FbAnalytics::AnalyticsScore)
        .op("AnalyticsGroupJoin", &FbAnalytics::AnalyticsGroupJoin)
        .op("AnalyticsLevelUp", &FbAnalytics::AnalyticsLevelUp)
        .op("ResetAnalyticsData", &FbAnalytics::ResetAnalyticsData);
}

// A copy that has just removed itself asks the SDK too, but the answer
// never reaches it: by then it is gone, so it never starts a second time.
bool FbAnalytics::singletonCreate() {
    const bool kept = Singleton<FbAnalytics>::singletonCreate();
    if (kept) engine().provide<AnalyticsService>(*this);
    logEvents.clear();
    if (!sdk::FirebaseApp::CheckAndFixDependenciesAsync({*this, &FbAnalytics::OnDependencies}))
        logInfo("analytics: this device has no analytics SDK; every event is dropped");
    return kept;
}

void FbAnalytics::OnDependencies(sdk::DependencyStatus status) {
    dependencyStatus_ = status;
    if (status == sdk::DependencyStatus::Available) InitializeFirebase();
    else logError("Could not resolve all Firebase dependencies: {}", sdk::statusName(status));
}

void FbAnalytics::InitializeFirebase() {
    DebugLog("Enabling data collection.");
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    initSuccessful_ = true;
    DebugLog("Set user properties.");
    firebaseInitialized = true;
    AnalyticsLogin();
    sendQueued();
}

// A file that cannot be written costs the log lines (the logger reports
// it), never the events.
void FbAnalytics::DebugLog(std::string_view s) {
    if (IsLogEnabled) Logger::Log(*this, s);
}

void FbAnalytics::LogEvent(std::string info) {
    logEvents.push_back(info);
    DebugLog(info);
    if (firebaseInitialized) sendQueued();
}

void FbAnalytics::LogEvent(std::string info, std::string parameterName, int parameterValue) {
    tellConsent();
    FirebaseAnalytics::LogEvent(info, parameterName, parameterValue);
}

// One name goes at once; a burst drains one name per kSpacing of real time.
// The queue is tested before every wait, so a loop that finds it emptied by
// another loop sends nothing more.
void FbAnalytics::sendQueued() {
    if (logEvents.size() < 2) {
        sendOldest();
        return;
    }
    CoroutineStatic::WaitLoop(*this, [this] { sendOldest(); }, [this] { return logEvents.empty(); }, kSpacing, /*realTime=*/true);
}

void FbAnalytics::sendOldest() {
    if (logEvents.empty()) return;
    const std::string name = std::move(logEvents.front());
    logEvents.pop_front();
    tellConsent();
    FirebaseAnalytics::LogEvent(name);
}

void FbAnalytics::LogAdImpression(std::string_view format, std::string_view adUnit) {
    if (!initSuccessful_) return;
    tellConsent();
    FirebaseAnalytics::LogEvent(eventNames::kAdImpression, {{std::string(eventNames::kAdFormat), std::string(format)},
                                                            {std::string(eventNames::kAdUnit), std::string(adUnit)}});
}

void FbAnalytics::AnalyticsLogin() {
    DebugLog("Logging a login event.");
    tellConsent();
    FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventLogin);
}

void FbAnalytics::AnalyticsProgress() {
    DebugLog("Logging a progress event.");
    tellConsent();
    FirebaseAnalytics::LogEvent("progress", "percent", static_cast<double>(0.4f));
}

void FbAnalytics::AnalyticsScore() {
    DebugLog("Logging a post-score event.");
    tellConsent();
    FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventPostScore, FirebaseAnalytics::ParameterScore, 42);
}

void FbAnalytics::AnalyticsGroupJoin() {
    DebugLog("Logging a group join event.");
    tellConsent();
    FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventJoinGroup, FirebaseAnalytics::ParameterGroupId, "spoon_welders");
}

void FbAnalytics::AnalyticsLevelUp() {
    DebugLog("Logging a level up event.");
    tellConsent();
    FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventLevelUp,
                                {{std::string(FirebaseAnalytics::ParameterLevel), 5},
                                 {std::string(FirebaseAnalytics::ParameterCharacter), "mrspoon"},
                                 {"hit_accuracy", static_cast<double>(3.14f)}});
}

void FbAnalytics::ResetAnalyticsData() {
    DebugLog("Reset analytics data.");
    FirebaseAnalytics::ResetAnalyticsData();
}

}  // namespace furrow::game
