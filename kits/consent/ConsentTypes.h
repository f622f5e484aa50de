#pragma once
// The plain values of the stand-in consent SDK, shaped like the mobile
// user-messaging SDKs: the consent status, the request parameters with their
// debug settings, and a form error.
#include <string>
#include <string_view>
#include <vector>

namespace furrow::kits::consent {

// Whether the player must be asked for consent to personalised ads.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "unknown", "not-required", "required", "obtained".
std::string_view statusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    // The debug settings apply only on devices listed here (32 hexadecimal digits each).
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

}  // namespace furrow::kits::consent
