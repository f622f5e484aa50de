/*
 * Passes each static call on to the current SDK object, looked up anew every time, and drops the
 * call when there is none. The LogEvent overloads differ only in how they build the parameter
 * list, and all end in send().
 */
#include "kits/analytics/FirebaseAnalytics.h"

#include "kits/analytics/AnalyticsSdk.h"

namespace furrow::kits::analytics {

namespace {
// Takes the parameters by value so that they can be moved on into the SDK.
void send(std::string_view name, Parameters parameters) {
    if (AnalyticsSdk* sdk = AnalyticsSdk::current()) sdk->log(name, std::move(parameters));
}
}  // namespace

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (AnalyticsSdk* sdk = AnalyticsSdk::current()) sdk->setCollectionEnabled(enabled);
}

void FirebaseAnalytics::SetConsent(ConsentStatus analyticsStorage) {
    if (AnalyticsSdk* sdk = AnalyticsSdk::current()) sdk->setConsent(analyticsStorage);
}

void FirebaseAnalytics::LogEvent(std::string_view name) { send(name, {}); }

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) {
    send(name, {Parameter(std::string(parameterName), value)});
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    send(name, {Parameter(std::string(parameterName), value)});
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    // The text is copied into the parameter, so the caller's view need not outlive the call.
    send(name, {Parameter(std::string(parameterName), std::string(value))});
}

void FirebaseAnalytics::LogEvent(std::string_view name, const Parameters& parameters) { send(name, parameters); }

void FirebaseAnalytics::ResetAnalyticsData() {
    if (AnalyticsSdk* sdk = AnalyticsSdk::current()) sdk->resetData();
}

}  // namespace furrow::kits::analytics
