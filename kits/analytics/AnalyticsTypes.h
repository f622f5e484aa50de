#pragma once
// The plain values the stand-in analytics SDK speaks in, shaped like those of
// the mobile analytics SDKs: the answer of the dependency check, an event's
// named parameters and the player's consent to analytics storage.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace furrow::kits::analytics {

// What the SDK's start-up check found on the device. Only Available lets
// the app start the SDK.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableDisabled", ... (the enum's own names).
std::string_view statusName(DependencyStatus status);
// The status a name gives (case-sensitive, as statusName writes it), or false.
bool statusFromName(std::string_view name, DependencyStatus& out);

// Whether the player lets the app store analytics about them. Until the app
// says either, the SDK stores nothing.
enum class ConsentStatus { Granted, Denied };

// One named value of an event: an integer, a double or a text.
struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    Parameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};
using Parameters = std::vector<Parameter>;

// The limits a real analytics SDK puts on what it accepts: an event or a
// parameter name is 1 to 40 letters, digits and underscores starting with a
// letter, not under a reserved prefix; at most 25 parameters; a text value
// at most 100 characters. What breaks them is dropped with an error line.
struct EventRules {
    static constexpr size_t kMaxNameLength = 40;
    static constexpr size_t kMaxParameters = 25;
    static constexpr size_t kMaxTextValue = 100;
    // Why the name cannot be used, or empty when it can.
    static std::string checkName(std::string_view name);
    // Why the event cannot be sent as it is, or empty when it can.
    static std::string check(std::string_view name, const Parameters& parameters);
};

}  // namespace furrow::kits::analytics
