// Cost of an analytics event on the frame: the spool's line write on its
// own, the SDK's whole acceptance of an event (its checks and the write),
// and the client's LogEvent as the screens call it (the queue, the event
// log line and the SDK). Each runs on the main thread in the frame that
// logs the event; the spool has to stay under 50 us an event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/settings/SettingsStore.h"
#include "game/state/PrefKeys.h"
#include "game/analytics/FbAnalytics.h"
#include "game/util/Logger.h"
#include "kits/analytics/AnalyticsSdk.h"
#include "kits/analytics/FirebaseAnalytics.h"
#include "tests/platform/TempDir.h"

using namespace furrow;
namespace an = furrow::kits::analytics;

namespace {

an::SpoolEvent typical() { return {"2027-01-01T09:15:02Z", "Mode_2_Level_5_Objective_Shown", {}, "5f0c9a31d2e4b877"}; }

// One line appended and flushed, the rotation to the older file included:
// the game's 1 MiB spool rotates about every 5,000 of these lines; the 8 KiB
// one (the smallest allowed) every 45, which shows what a rotation costs.
void SpoolWrite(benchmark::State& state) {
    test::TempDir folder;
    an::EventSpool spool(folder.path(), static_cast<std::uint64_t>(state.range(0)) << 10);
    const an::SpoolEvent e = typical();
    for (auto _ : state) benchmark::DoNotOptimize(spool.write(e));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SpoolWrite)->Arg(1024)->Arg(8)->ArgName("KiB")->Unit(benchmark::kMicrosecond);

// What the SDK does with an accepted event: the rules, the time stamp and the write.
void SdkLogEvent(benchmark::State& state) {
    test::TempDir folder;
    Engine engine;
    an::AnalyticsSdk sdk(engine, {}, folder.path());
    sdk.setCollectionEnabled(true);
    sdk.setConsent(an::ConsentStatus::Granted);
    for (auto _ : state) sdk.log("Mode_2_Level_5_Objective_Shown", {});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SdkLogEvent)->Unit(benchmark::kMicrosecond);

// The client's LogEvent once started, as a screen's relay calls it: the
// queue, the event log line (EventLog.txt is opened and closed for every
// line) and the SDK. The second run leaves the event log switched off.
void ClientLogEvent(benchmark::State& state) {
    test::TempDir folder;
    Platform::setDataFolder(folder.path());
    Engine engine;
    engine.setService(std::make_shared<SettingsStore>(SettingsStore::memoryOnly()));
    game::keys::consent.set(1);
    an::AnalyticsSdk::install(engine, {});
    game::FbAnalytics* client = game::FbAnalytics::Instance();
    client->IsLogEnabled = state.range(0) != 0;
    client->InitializeFirebase();
    for (auto _ : state) client->LogEvent("Mode_2_Level_5_Objective_Shown");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClientLogEvent)->Arg(1)->Arg(0)->ArgName("eventlog")->Unit(benchmark::kMicrosecond);

}  // namespace
