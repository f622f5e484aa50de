/*
 * Translates dependency statuses to and from their names and checks events against the SDK's
 * naming and size rules. One table serves both directions of the translation. The checks return an
 * empty string for a valid event, otherwise the first reason to refuse it.
 */
#include "kits/analytics/AnalyticsTypes.h"

#include <array>
#include <cctype>
#include <fmt/format.h>
#include <utility>

namespace furrow::kits::analytics {

namespace {
// A status missing here would print as UnavailableOther and could not be set by name.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
// Names the SDK keeps for its own events and parameters.
constexpr std::array<std::string_view, 3> kReservedPrefixes{"firebase_", "google_", "ga_"};
}  // namespace

std::string_view statusName(DependencyStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status) return name;
    return "UnavailableOther";
}

// The match is exact, including case; out is left alone when nothing matches.
bool statusFromName(std::string_view name, DependencyStatus& out) {
    for (const auto& [s, n] : kStatusNames)
        if (n == name) {
            out = s;
            return true;
        }
    return false;
}

std::string EventRules::checkName(std::string_view name) {
    // Must come first, because front() below needs a non-empty name.
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameLength)
        return fmt::format("the name \"{}\" is {} characters long, past the {} a name may have", name, name.size(), kMaxNameLength);
    // The cast matters: isalpha is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    if (!std::isalpha(static_cast<unsigned char>(name.front())))
        return fmt::format("the name \"{}\" does not start with a letter", name);
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return fmt::format("the name \"{}\" holds a character other than a letter, a digit or _", name);
    // substr stops at the end of a short name. "ga_level" is refused, while "game_start" passes
    // because its first three characters are "gam".
    for (std::string_view prefix : kReservedPrefixes)
        if (name.substr(0, prefix.size()) == prefix) return fmt::format("the name \"{}\" starts with the reserved \"{}\"", name, prefix);
    return {};
}

std::string EventRules::check(std::string_view name, const Parameters& parameters) {
    if (std::string why = checkName(name); !why.empty()) return why;
    if (parameters.size() > kMaxParameters)
        return fmt::format("{} parameters, past the {} an event may carry", parameters.size(), kMaxParameters);
    for (const Parameter& p : parameters) {
        // Parameter names obey the same rules as event names; the prefix tells which kind failed.
        if (std::string why = checkName(p.name); !why.empty()) return "parameter: " + why;
        // Only text values have a length limit, since get_if gives null for other types. size()
        // counts bytes, so an accented letter in UTF-8 takes more than one.
        if (const auto* text = std::get_if<std::string>(&p.value); text && text->size() > kMaxTextValue)
            return fmt::format("parameter \"{}\" holds {} characters, past the {} a value may have", p.name, text->size(), kMaxTextValue);
    }
    return {};
}

}  // namespace furrow::kits::analytics
