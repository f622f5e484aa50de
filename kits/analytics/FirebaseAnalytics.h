#pragma once
// The analytics SDK's event calls. Each reaches the SDK of the running game
// and does nothing where the device has none. What the SDK keeps and drops:
// AnalyticsSdk.h.
//
//   FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
//   FirebaseAnalytics::LogEvent("Mode_1_Level_3_Started");
//   FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventPostScore, FirebaseAnalytics::ParameterScore, 42);
#include <cstdint>
#include <string_view>

#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::kits::analytics {

class FirebaseAnalytics {
public:
    // The SDK's standard event and parameter names.
    static constexpr std::string_view EventLogin = "login";
    static constexpr std::string_view EventPostScore = "post_score";
    static constexpr std::string_view EventJoinGroup = "join_group";
    static constexpr std::string_view EventLevelUp = "level_up";
    static constexpr std::string_view ParameterScore = "score";
    static constexpr std::string_view ParameterGroupId = "group_id";
    static constexpr std::string_view ParameterLevel = "level";
    static constexpr std::string_view ParameterCharacter = "character";

    // Collection starts switched off on this device until the app switches it on.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    // The player's answer on storing analytics; nothing is kept before it is given.
    static void SetConsent(ConsentStatus analyticsStorage);

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value);
    static void LogEvent(std::string_view name, std::string_view parameterName, int value) {
        LogEvent(name, parameterName, static_cast<std::int64_t>(value));
    }
    static void LogEvent(std::string_view name, std::string_view parameterName, double value);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    static void LogEvent(std::string_view name, const Parameters& parameters);

    // Forgets everything collected on this device.
    static void ResetAnalyticsData();
};

}  // namespace furrow::kits::analytics
