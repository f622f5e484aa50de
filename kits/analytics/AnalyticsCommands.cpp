// The scenario driver's commands for the stand-in analytics SDK: what it has
// kept and dropped, and a check on the spool. (How it starts is set with
// --analytics: the check answers once, as the game starts.)
#include <algorithm>
#include <fmt/format.h>

#include "engine/script/Scenario.h"
#include "kits/analytics/AnalyticsSdk.h"

namespace furrow::kits::analytics {

namespace {
constexpr std::string_view kUsage = "analytics status | events | expect <event> [count]";

// Consent has three states here: an empty optional reads "not given", which differs from an
// explicit denial although both make log() drop events.
std::string status(const AnalyticsSdk& sdk) {
    const auto& c = sdk.counts();
    const char* consent = !sdk.consent() ? "not given" : *sdk.consent() == ConsentStatus::Granted ? "granted" : "denied";
    // The dropped total adds the three refusal reasons: collection off 2, no consent 1 and refused
    // 3 print as dropped 6. Lost events were accepted, so they stay out of that sum.
    std::string text = fmt::format("analytics: collection {}, consent {}, kept {}, dropped {} (collection off {}, no consent {}, refused {}), lost {}",
                                   sdk.collectionEnabled() ? "on" : "off", consent, c.kept, c.collectionOff + c.noConsent + c.refused,
                                   c.collectionOff, c.noConsent, c.refused, c.lost);
    if (c.notKept > 0) text += fmt::format(", not kept in a data folder only read {}", c.notKept);
    return text;
}

// `expect <event> [count]`: the spool holds that event (exactly `count` times when given).
std::optional<std::string> expectEvent(const AnalyticsSdk& sdk, const Scenario::Args& a) {
    // a[0] is the command word and a[1] is "expect", so the event name needs a third argument.
    if (a.size() < 3) return std::string("usage: ") + std::string(kUsage);
    // Counts what the spool in the folder holds, not the SDK's counters, so events cleared by a
    // reset no longer match.
    const auto events = EventSpool::read(sdk.folder()).events;
    const long n = std::count_if(events.begin(), events.end(), [&](const SpoolEvent& e) { return e.name == a[2]; });
    // Without a count, one matching event is enough.
    if (a.size() < 4) {
        if (n > 0) return std::nullopt;
        return fmt::format("the analytics spool holds no \"{}\" event ({} events)", a[2], events.size());
    }
    double want = 0;
    // A count of 0 is allowed and checks that the event is absent.
    if (auto e = Scenario::readNumber(a[3], 0, 1e9, "the count", want)) return e;
    if (n == static_cast<long>(want)) return std::nullopt;
    return fmt::format("the analytics spool holds {} \"{}\" events, not {}", n, a[2], want);
}
}  // namespace

// Each handler returns nothing on success or the text of the failure. The SDK is looked up when
// the command runs, so registering does not need one installed.
void addAnalyticsCommands(Scenario& scenario) {
    scenario.add("analytics", std::string(kUsage), [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
        AnalyticsSdk* sdk = AnalyticsSdk::of(scenario.engine());
        if (!sdk) return "this run has no analytics SDK (started with --analytics off)";
        if (a.size() < 2) return std::string("usage: ") + std::string(kUsage);
        const std::string& what = a[1];
        if (what == "status") {
            scenario.out() << status(*sdk) << "\n";
            return std::nullopt;
        }
        if (what == "events") {
            for (const SpoolEvent& e : EventSpool::read(sdk->folder()).events) scenario.out() << e.time << " " << e.name << "\n";
            return std::nullopt;
        }
        if (what == "expect") return expectEvent(*sdk, a);
        return std::string("usage: ") + std::string(kUsage);
    });
}

}  // namespace furrow::kits::analytics
