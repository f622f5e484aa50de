/*
 * Runs the analytics SDK as an engine system. The app installs it once, then dependency checks
 * queue in answers_ and are answered from frameStart. Events go through log(), which tests them
 * against the switches and rules before the spool gets them, and adds one to exactly one counter
 * per event.
 */
#include "kits/analytics/AnalyticsSdk.h"

#include <ctime>
#include <fmt/format.h>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace furrow::kits::analytics {

namespace {
// Joins two 32-bit draws into one 64-bit id, padded to 16 hex digits: 255 would give
// 00000000000000ff.
std::string newSession() {
    std::random_device device;
    const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) | device();
    return fmt::format("{:016x}", id);
}

// The wall clock (the platform's, so tests can set it) as UTC text.
std::string utcNow() {
    const std::time_t t = static_cast<std::time_t>(Platform::wallClockSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

AnalyticsSdk::AnalyticsSdk(Engine& engine, AnalyticsSettings settings, std::filesystem::path folder, bool readOnly)
    : engine_(engine),
      settings_(settings),
      folder_(std::move(folder)),
      spool_(folder_, settings_.spoolBytes),
      session_(newSession()),
      readOnly_(readOnly) {}

AnalyticsSdk& AnalyticsSdk::install(Engine& engine, AnalyticsSettings settings) {
    // A second install returns the running SDK and ignores the settings passed to it.
    if (AnalyticsSdk* existing = of(engine)) return *existing;
    const bool readOnly = Platform::dataFolderReadOnly();
    auto sdk = std::make_shared<AnalyticsSdk>(engine, settings, Platform::dataFolder(), readOnly);
    AnalyticsSdk& ref = *sdk;
    engine.addSystem(sdk);
    logInfo("analytics: the stand-in analytics SDK runs ({}), session {}{}", settings.describe(), ref.session_,
            readOnly ? "; the data folder is only read in this run, so no event is kept" : "");
    return ref;
}

AnalyticsSdk* AnalyticsSdk::current() {
    Engine* e = Engine::current();
    return e ? of(*e) : nullptr;
}

// The due time is fixed now from the current latency, but the status is read when the answer runs,
// so a change made in between shows in it.
void AnalyticsSdk::checkDependencies(BoundCall<DependencyStatus> done) {
    answers_.add(engine_.clock().realTime() + settings_.latency,
                 [this, done = std::move(done)] { done(settings_.dependencies); });
}

void AnalyticsSdk::frameStart() { answers_.runDue(engine_.clock().realTime()); }

void AnalyticsSdk::log(std::string_view name, Parameters parameters) {
    if (!collection_) {
        ++counts_.collectionOff;
        return;
    }
    // An empty optional also compares unequal to Granted, so consent not yet given is dropped here
    // too.
    if (consent_ != ConsentStatus::Granted) {
        ++counts_.noConsent;
        return;
    }
    if (std::string why = EventRules::check(name, parameters); !why.empty()) {
        ++counts_.refused;
        logError("analytics: the event \"{}\" is dropped: {}", name, why);
        return;
    }
    // Tested after the rules, so a read-only run still reports malformed events.
    if (readOnly_) {
        ++counts_.notKept;
        return;
    }
    if (spool_.write({utcNow(), std::string(name), std::move(parameters), session_})) ++counts_.kept;
    else ++counts_.lost;
}

// Counters, collection and consent keep their values; only the spool and the session change.
void AnalyticsSdk::resetData() {
    spool_.clear();
    session_ = newSession();
    logInfo("analytics: the data collected on this device was reset; session {}", session_);
}

}  // namespace furrow::kits::analytics
