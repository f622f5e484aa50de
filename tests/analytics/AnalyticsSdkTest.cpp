// The stand-in analytics SDK on its own: the start-up check answers later on
// the real clock and only to a listener that still lives; nothing is kept
// before collection is on and consent granted, nor after a denial; names a
// real SDK refuses are refused; and its settings are read strictly.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "kits/analytics/AnalyticsSdk.h"
#include "kits/analytics/FirebaseAnalytics.h"
#include "kits/analytics/FirebaseApp.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;
using namespace furrow::kits::analytics;

namespace {

// Tests the analytics SDK in a bare engine, without the game. The fixture points the data folder
// at a temporary directory and installs the SDK; the tests then act through the static Firebase
// calls and read the outcome from the spool file, the SDK's counters or the captured log. An event
// is kept once collection is on and consent is granted, which openUp does in one go. Asker
// collects the answers to the dependency check in a list, so a repeated answer would show as a
// second entry.
class Asker : public Component {
public:
    std::vector<DependencyStatus> answers;
    void answer(DependencyStatus s) { answers.push_back(s); }
};

class AnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the SDK is installed, so whatever the SDK writes goes to this
        // test's own directory.
        Platform::setDataFolder(dir.path());
        sdk = &AnalyticsSdk::install(engine, settings());
    }
    // Called from SetUp and not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual AnalyticsSettings settings() { return {}; }
    // Reads the file again at every call, so an event counts as kept only when it has really
    // reached the disk.
    std::vector<std::string> kept() {
        std::vector<std::string> names;
        for (const SpoolEvent& e : EventSpool::read(dir.path()).events) names.push_back(e.name);
        return names;
    }
    // Both switches are needed; with either one missing the SDK drops the event.
    void openUp() {
        FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
        FirebaseAnalytics::SetConsent(ConsentStatus::Granted);
    }

    // Members are destroyed in reverse order, so the engine goes first while the log capture and
    // the folder still exist.
    test::TempDir dir;
    test::LogCapture logs;
    Engine engine;
    AnalyticsSdk* sdk = nullptr;
};

TEST_F(AnalyticsSdkTest, TheCheckAnswersLaterOnTheRealClockWhileTheGameIsStopped) {
    Asker* asker = engine.createObject("Asker").addComponent<Asker>();
    // Game time stands still under this hold, so the answer can come only if the check waits on
    // the real clock.
    Hold stopped = engine.clock().hold(ClockHold::Ad, 0.0f);
    ASSERT_TRUE(FirebaseApp::CheckAndFixDependenciesAsync({*asker, &Asker::answer}));
    EXPECT_TRUE(asker->answers.empty()) << "never within the call";
    // Nothing at 0.2 s and an answer by 0.3 s bracket the latency of the default settings.
    engine.advance(0.2, /*realTime=*/true);
    EXPECT_TRUE(asker->answers.empty());
    engine.advance(0.1, /*realTime=*/true);
    EXPECT_EQ(asker->answers, std::vector{DependencyStatus::Available});
    engine.advance(1.0, /*realTime=*/true);
    EXPECT_EQ(asker->answers.size(), 1u) << "one answer per check";
}

TEST_F(AnalyticsSdkTest, AnAskerGoneBeforeTheAnswerIsNeverCalled) {
    Object& asker = engine.createObject("Asker");
    int calls = 0;
    // The call is bound to the asker object, while the counter belongs to the test and outlives
    // it; a call made after the asker's end would therefore be counted, not crash.
    FirebaseApp::CheckAndFixDependenciesAsync(BoundCall<DependencyStatus>(asker, [&calls](DependencyStatus) { ++calls; }));
    engine.destroy(asker);
    engine.advance(1.0, /*realTime=*/true);
    EXPECT_EQ(calls, 0);
    // A check whose asker is gone must still finish, or it would stay pending for good.
    EXPECT_EQ(sdk->checksPending(), 0) << "the answer came, to nobody";
}

TEST_F(AnalyticsSdkTest, NothingIsKeptBeforeCollectionAndConsentNorAfterADenial) {
    FirebaseAnalytics::LogEvent("before_anything");
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::LogEvent("collection_but_no_answer_yet");
    FirebaseAnalytics::SetConsent(ConsentStatus::Granted);
    FirebaseAnalytics::LogEvent("kept");
    FirebaseAnalytics::SetConsent(ConsentStatus::Denied);
    FirebaseAnalytics::LogEvent("after_a_denial");
    FirebaseAnalytics::SetConsent(ConsentStatus::Granted);
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalytics::LogEvent("collection_off_again");
    EXPECT_EQ(kept(), std::vector<std::string>{"kept"});
    EXPECT_EQ(sdk->counts().kept, 1);
    // These are before_anything and collection_off_again. The first had no consent either but is
    // counted here, so collection is looked at before consent.
    EXPECT_EQ(sdk->counts().collectionOff, 2);
    // The event sent before any answer about consent and the one sent after the denial.
    EXPECT_EQ(sdk->counts().noConsent, 2);
    EXPECT_TRUE(logs.errors().empty()) << "dropping for consent is not an error";
}

// Another copy of the game holds the data folder: this run writes nothing
// there, so two copies never share one spool.
TEST(AnalyticsSdkReadOnlyTest, ARunThatOnlyReadsItsFolderKeepsNoEvent) {
    test::TempDir dir;
    test::LogCapture logs;
    Platform::setDataFolder(dir.path());
    Platform::setDataFolderReadOnly(true);
    Engine engine;
    AnalyticsSdk& sdk = AnalyticsSdk::install(engine, {});
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::SetConsent(ConsentStatus::Granted);
    FirebaseAnalytics::LogEvent("Mode_1_Level_1_Started");
    // This flag is static state of the platform and would otherwise carry over into later tests.
    Platform::setDataFolderReadOnly(false);
    // The event passed collection and consent, and is counted apart from refused names and from
    // events dropped for consent.
    EXPECT_EQ(sdk.counts().notKept, 1);
    EXPECT_EQ(sdk.counts().kept, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing written to the folder";
    EXPECT_TRUE(logs.errors().empty()) << "not a fault of this run";
}

TEST_F(AnalyticsSdkTest, NamesARealSdkRefusesAreDroppedWithAnErrorLine) {
    openUp();
    // The parameter rows use the valid name "fine", so the parameter alone can be the cause of the
    // refusal. The 101 characters of the last row are one more than a text value may have.
    struct Case {
        const char* why;
        std::string name;
        Parameters params;
    } cases[] = {
        {"empty", "", {}},
        {"41 characters", "Mode_4_Level_10_Interstitial_ADImpression", {}},
        {"starts with a digit", "1st_event", {}},
        {"a dash", "level-up", {}},
        {"reserved prefix", "firebase_thing", {}},
        {"bad parameter name", "fine", {{"has space", 1}}},
        {"long text value", "fine", {{"text", std::string(101, 'x')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FirebaseAnalytics::LogEvent(c.name, c.params);
        // Expecting 1 in every round relies on errors() handing over just the lines logged since
        // it was last read.
        EXPECT_EQ(logs.errors().size(), 1u);
    }
    Parameters many;
    // 26 parameters, p0 to p25, each valid by itself, so it is their number that gets refused.
    for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), i);
    FirebaseAnalytics::LogEvent("too_many", many);
    EXPECT_EQ(logs.errors().size(), 1u);
    FirebaseAnalytics::LogEvent("Mode_4_Level_9_Interstitial_ADImpression");  // 40: the longest allowed
    EXPECT_EQ(kept(), std::vector<std::string>{"Mode_4_Level_9_Interstitial_ADImpression"});
    // The seven rows of the table and too_many; the name of 40 characters is not among them.
    EXPECT_EQ(sdk->counts().refused, 8);
}

TEST_F(AnalyticsSdkTest, EachEventIsOneLineWithItsTimeNameParametersAndSession) {
    // A fixed clock makes the time in the line predictable: 1798000000 seconds after 1970 is
    // 2026-12-23T04:26:40Z.
    Platform::setWallClock([] { return std::int64_t{1798000000}; });
    openUp();
    FirebaseAnalytics::LogEvent(FirebaseAnalytics::EventLevelUp, {{"level", 5}, {"character", "mrspoon"}, {"hit_accuracy", 3.14}});
    // Gives the real clock back, since the replacement is static and would reach other tests. The
    // event already has its time by now.
    Platform::setWallClock(nullptr);
    const auto spool = EventSpool::read(dir.path());
    ASSERT_EQ(spool.events.size(), 1u);
    const SpoolEvent& e = spool.events[0];
    EXPECT_EQ(e.time, "2026-12-23T04:26:40Z");
    EXPECT_EQ(e.name, "level_up");
    EXPECT_EQ(e.session, sdk->session());
    ASSERT_EQ(e.params.size(), 3u);
    // std::get throws when the variant holds another type, so these lines check that numbers, text
    // and fractions keep their kind through the file as well as their value.
    EXPECT_EQ(std::get<std::int64_t>(e.params[0].value), 5);
    EXPECT_EQ(std::get<std::string>(e.params[1].value), "mrspoon");
    EXPECT_DOUBLE_EQ(std::get<double>(e.params[2].value), 3.14);
    // Compares the whole file, which fixes the order of the fields and of the parameters, and the
    // single newline at the end.
    EXPECT_EQ(test::readFile(dir / "analytics.jsonl"),
              R"({"time":"2026-12-23T04:26:40Z","name":"level_up","params":{"level":5,"character":"mrspoon","hit_accuracy":3.14},"session":")" +
                  sdk->session() + "\"}\n");
}

TEST_F(AnalyticsSdkTest, ResettingForgetsTheSpoolAndStartsANewSession) {
    openUp();
    FirebaseAnalytics::LogEvent("old");
    const std::string before = sdk->session();
    FirebaseAnalytics::ResetAnalyticsData();
    EXPECT_TRUE(kept().empty());
    EXPECT_NE(sdk->session(), before);
    // Kept without a second openUp: a reset clears the events and the session but leaves
    // collection and consent as they were.
    FirebaseAnalytics::LogEvent("new");
    EXPECT_EQ(kept(), std::vector<std::string>{"new"});
}

// Reuses the tests' set-up and changes just the settings it installs, so the check reports a
// failure after 2 s.
class FailingSdkTest : public AnalyticsSdkTest {
    AnalyticsSettings settings() override {
        AnalyticsSettings s;
        s.dependencies = DependencyStatus::UnavailableUpdating;
        s.latency = 2.0;
        return s;
    }
};

TEST_F(FailingSdkTest, TheCheckAnswersWithTheStatusAndLatencyTheDeviceIsSetTo) {
    Asker* asker = engine.createObject("Asker").addComponent<Asker>();
    FirebaseApp::CheckAndFixDependenciesAsync({*asker, &Asker::answer});
    // 1.9 s and then 2.1 s in total bracket the latency of 2.0 s.
    engine.advance(1.9, true);
    EXPECT_TRUE(asker->answers.empty());
    engine.advance(0.2, true);
    EXPECT_EQ(asker->answers, std::vector{DependencyStatus::UnavailableUpdating});
}

TEST(AnalyticsSdkAbsentTest, CallsWithoutAnSdkDoNothing) {
    Engine engine;
    Asker* asker = engine.createObject("Asker").addComponent<Asker>();
    // False tells the caller that no check was started and no answer will come.
    EXPECT_FALSE(FirebaseApp::CheckAndFixDependenciesAsync({*asker, &Asker::answer}));
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::LogEvent("nowhere");
    EXPECT_EQ(AnalyticsSdk::current(), nullptr);
}

TEST(AnalyticsSettingsTest, ReadsItsWordsAndRefusesAnythingElse) {
    // The result holds either the settings or a text saying what is wrong, which is why the
    // failure message can print the string.
    auto s = AnalyticsSettings::parse("deps=UnavailableMissing,latency=1.5,spool=64k");
    ASSERT_TRUE(std::holds_alternative<AnalyticsSettings>(s)) << std::get<std::string>(s);
    const auto& good = std::get<AnalyticsSettings>(s);
    EXPECT_EQ(good.dependencies, DependencyStatus::UnavailableMissing);
    EXPECT_DOUBLE_EQ(good.latency, 1.5);
    EXPECT_EQ(good.spoolBytes, 64u * 1024);
    // What describe() writes must be readable by parse() again and give the same text.
    EXPECT_EQ(std::get<AnalyticsSettings>(AnalyticsSettings::parse(good.describe())).describe(), good.describe());
    // An empty text is valid and means the defaults, here a spool of 1 MiB.
    EXPECT_EQ(std::get<AnalyticsSettings>(AnalyticsSettings::parse("")).spoolBytes, 1u << 20);
    // Both sides of the latency range are tried, and nan as well: every ordering comparison with
    // nan is false, so a plain "below or above the limits" test would let it through.
    for (const char* bad : {"deps=Broken", "latency=-1", "latency=61", "latency=nan", "spool=1k", "spool=1g", "spool=", "offline", "fill=1"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(std::holds_alternative<std::string>(AnalyticsSettings::parse(bad)));
    }
}

}  // namespace
