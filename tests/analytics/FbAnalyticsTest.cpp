// The analytics client in the running game: it starts once the SDK's check
// answers and logs in first; events before that are dropped (or, from code
// that does not ask, kept for start-up); a backlog drains one event per
// 0.1 s of real time while the game stands still; it honours the player's
// consent at every event; and its event log lines come and go with their
// switches without touching the events.
#include "engine/core/Hold.h"
#include "game/analytics/AnalyticsReport.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/analytics/AnalyticsService.h"
#include "game/util/Logger.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace furrow;
using namespace furrow::test;
using kits::analytics::DependencyStatus;

namespace {

using Names = std::vector<std::string>;

// Plays the game with its analytics client and compares the names that reached the spool. Events
// take two routes: game::logAnalyticsEvent drops an event while the client has not started,
// whereas a name given to the client's own LogEvent waits in its queue. Once the SDK's check has
// answered, the client enables collection, logs in and then drains the queue. The fixture's SetUp
// does nothing, so the tests that use it call start() themselves, with the SDK settings and the
// stored consent they need.
TEST_F(AnalyticsTest, TheClientStartsWhenTheCheckAnswersAndLogsInFirst) {
    start();
    ASSERT_NE(client(), nullptr) << "the splash places the client";
    // The service the game logs through is the very client the splash placed, not a second one.
    EXPECT_EQ(game::AnalyticsService::live(), static_cast<game::AnalyticsService*>(client()));
    EXPECT_FALSE(client()->InitSuccessful());
    game::logAnalyticsEvent("Mode_1_Level_1_Started");
    EXPECT_TRUE(client()->queued().empty()) << "dropped, not queued for later";
    untilStarted();
    EXPECT_EQ(client()->dependencyStatus(), DependencyStatus::Available);
    EXPECT_EQ(kept(), Names{"login"});
    game::logAnalyticsEvent("Mode_1_Level_2_Started");
    EXPECT_EQ(kept(), (Names{"login", "Mode_1_Level_2_Started"})) << "a single event goes in the same frame";
    const std::string log = eventLog();
    for (const char* line : {"]FbAnalytics - Enabling data collection.\n", "]FbAnalytics - Set user properties.\n",
                             "]FbAnalytics - Logging a login event.\n", "]FbAnalytics - Mode_1_Level_2_Started\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    // The order matters: the SDK drops events while collection is off, so a login logged first
    // would be lost.
    EXPECT_LT(log.find("Enabling data collection."), log.find("Logging a login event."));
}

TEST_F(AnalyticsTest, ABacklogDrainsOneEventATenthOfASecondWhileTheGameStandsStill) {
    start();
    // Code that does not ask whether the client has started: its names wait in the queue.
    for (const char* name : {"first", "second", "third"}) client()->LogEvent(name);
    EXPECT_TRUE(kept().empty());
    // Game time stops here, so a drain that waited on the game clock would not move at all.
    Hold stopped = engine().clock().hold(ClockHold::Ad, 0.0f);
    untilStarted();
    const double gameTime = engine().clock().time();
    EXPECT_EQ(kept(), Names{"login"}) << "the login goes first, the backlog after it";
    // Shifts the checks by half a step: they fall at about 0.05, 0.15, 0.25 and 0.35 s, between
    // the sends due at 0.1, 0.2 and 0.3 s, so a frame of rounding does not change the result.
    advanceReal(0.05);
    EXPECT_EQ(kept().size(), 1u);
    const Names drained[] = {{"login", "first"}, {"login", "first", "second"}, {"login", "first", "second", "third"}};
    for (const Names& expected : drained) {
        advanceReal(0.1);
        EXPECT_EQ(kept(), expected);
    }
    EXPECT_TRUE(client()->queued().empty());
    EXPECT_EQ(engine().clock().time(), gameTime) << "the game clock stood still all along";
    advanceReal(1.0);
    EXPECT_EQ(kept().size(), 4u) << "a loop that finds the queue empty sends nothing more";
}

TEST_F(AnalyticsTest, ASecondClientInALaterSceneRemovesItselfSoTheGameLogsInOnce) {
    start();
    untilStarted();
    game::FbAnalytics* first = client();
    run("pref set int Profile 0\nload MainMenu\nframes 2");
    // Long enough for a second client, had it stayed, to get its check answered and log in as
    // well.
    advanceReal(1.0);
    EXPECT_EQ(client(), first);
    EXPECT_EQ(game::AnalyticsService::live(), static_cast<game::AnalyticsService*>(first));
    const Names all = kept();
    // Counts the logins instead of comparing the whole list, so other events of the main menu do
    // not matter.
    EXPECT_EQ(std::count(all.begin(), all.end(), "login"), 1);
}

TEST_F(AnalyticsTest, AFailedCheckLeavesTheClientUnstartedForTheRun) {
    start("deps=UnavailableUpdating");
    // The default latency is below 0.3 s, so the failed answer has arrived by now.
    advanceReal(1.0);
    EXPECT_TRUE(loggedError("Could not resolve all Firebase dependencies: UnavailableUpdating"));
    ASSERT_NE(client(), nullptr);
    EXPECT_FALSE(client()->InitSuccessful());
    EXPECT_EQ(client()->dependencyStatus(), DependencyStatus::UnavailableUpdating);
    game::logAnalyticsEvent("dropped");
    // Same moment, other route: this name is queued, and since the queue starts to drain only
    // after a successful start, it stays there.
    client()->LogEvent("waits");
    advanceReal(2.0);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(Names(client()->queued().begin(), client()->queued().end()), Names{"waits"}) << "a name that was queued is never sent";
}

TEST_F(AnalyticsTest, ADeviceWithoutTheSdkDropsEveryEvent) {
    // No settings at all means a device without the SDK, unlike an empty text, which installs it
    // with its defaults.
    start(std::nullopt);
    advanceReal(1.0);
    ASSERT_NE(client(), nullptr);
    EXPECT_FALSE(client()->InitSuccessful());
    EXPECT_TRUE(logs.errors().empty());
    game::logAnalyticsEvent("dropped");
    // Not even an empty spool file is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST(AnalyticsClientTest, TheFirstAskerCreatesAClientThatHasNotStartedYet) {
    Engine engine;
    // Asking HasInstance does not create a client; the call to Instance on the next line does.
    EXPECT_FALSE(game::FbAnalytics::HasInstance());
    game::FbAnalytics* client = game::FbAnalytics::Instance();
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->InitSuccessful()) << "start-up waits for the SDK's answer";
    game::logAnalyticsEvent("dropped");
    EXPECT_TRUE(client->queued().empty());
}

// Nothing is kept before the player accepts the privacy policy (the first
// start asks on the splash), and nothing once the stored answer is a no.
TEST_F(AnalyticsTest, NothingIsKeptBeforeThePlayerConsentsNorAfterADecline) {
    start(std::string(), /*accepted=*/false);
    // The client starts without consent too. Its login is handed to the SDK and dropped there.
    untilStarted();
    game::logAnalyticsEvent("before_the_answer");
    EXPECT_TRUE(kept().empty()) << "not even the login";
    ASSERT_TRUE(active("/SplashUI/ConsentPanel"));
    run("click /SplashUI/ConsentPanel/Safe/Window/YesButton");
    game::logAnalyticsEvent("after_yes");
    // The login and the earlier event are missing for good: what was dropped before the yes is not
    // sent afterwards.
    EXPECT_EQ(kept(), Names{"after_yes"});
    // Changing the stored answer is enough; it is read again for the next event, with no restart
    // and no notice to the client.
    game::keys::consent.set(0);
    game::logAnalyticsEvent("after_a_decline");
    EXPECT_EQ(kept(), Names{"after_yes"});
}

// A consent component of the game's own answers in place of the splash's
// question while it lives; without it the splash's answer stands again.
class AnsweredConsent : public Component, public game::AnalyticsConsent {
public:
    // Denied from the start, so merely adding the component must already override the splash's
    // yes.
    kits::analytics::ConsentStatus answer = kits::analytics::ConsentStatus::Denied;
    kits::analytics::ConsentStatus analyticsStorage() const override { return answer; }
    // Registers as soon as the component is created, so the very next event is judged by this
    // answer.
    void onCreate() override { engine().provide<game::AnalyticsConsent>(*this); }
};

TEST_F(AnalyticsTest, AProvidedConsentOverridesTheSplashAnswerWhileItLives) {
    start();
    untilStarted();
    game::logAnalyticsEvent("splash_yes");
    Object& holder = engine().createObject("Consent");
    auto* consent = holder.addComponent<AnsweredConsent>();
    game::logAnalyticsEvent("declined_in_the_form");
    consent->answer = kits::analytics::ConsentStatus::Granted;
    game::logAnalyticsEvent("granted_in_the_form");
    // Set back to a no before the object is destroyed, so form_gone can get through only on the
    // splash's stored yes.
    consent->answer = kits::analytics::ConsentStatus::Denied;
    engine().destroy(holder);
    advance(0.1);
    game::logAnalyticsEvent("form_gone");
    // Skips the login, which is the first event kept.
    EXPECT_EQ(keptSince(1), (Names{"splash_yes", "granted_in_the_form", "form_gone"}));
}

TEST_F(AnalyticsTest, TheLogSwitchesStopTheLinesButNotTheEvents) {
    // Each row turns one switch off and leaves the other on, so either of them alone has to
    // silence the lines.
    struct Case {
        const char* label;
        bool clientSwitch, loggerSwitch;
    } cases[] = {{"IsLogEnabled off", false, true}, {"the log settings off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start();
        // Both switches are set before the client starts, because starting writes log lines of its
        // own.
        client()->IsLogEnabled = c.clientSwitch;
        game::Logger::IsActivated = c.loggerSwitch;
        untilStarted();
        game::logAnalyticsEvent("Mode_1_Level_1_Started");
        // A static switch: left off, it would silence the next row and later tests.
        game::Logger::IsActivated = true;
        EXPECT_EQ(eventLog(), "");
        EXPECT_EQ(kept(), (Names{"login", "Mode_1_Level_1_Started"}));
        // The game is shut down before its spool is deleted. Without the deletion the second row
        // would also find the events of the first.
        runtime.reset();
        std::filesystem::remove(dir / "analytics.jsonl");
    }
}

TEST_F(AnalyticsTest, AnEventLogThatCannotBeWrittenCostsItsLinesNotTheEvents) {
    // Made before the game starts, so even the first line of the log cannot be written.
    std::filesystem::create_directory(dir / "EventLog.txt");  // a folder where the file should be
    start();
    untilStarted();
    game::logAnalyticsEvent("Mode_1_Level_1_Started");
    EXPECT_EQ(kept(), (Names{"login", "Mode_1_Level_1_Started"}));
    const auto errors = logs.errors();
    // Start-up and the event each try to write lines, so a report per line would give more than 1.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("event log") != std::string::npos; }), 1)
        << "reported once, not once per line";
}

TEST_F(AnalyticsTest, TheSampleCallsSendTheSdksEventForms) {
    start();
    untilStarted();
    client()->AnalyticsProgress();
    client()->AnalyticsScore();
    client()->AnalyticsGroupJoin();
    client()->AnalyticsLevelUp();
    client()->LogEvent("coins_spent", "coins", 250);
    const auto events = kits::analytics::EventSpool::read(dir.path()).events;
    // The login and the five calls above. No time has passed since those calls, so events with
    // parameters go out at once and are not paced like the queue.
    ASSERT_EQ(events.size(), 6u);
    struct Want {
        const char* name;
        std::vector<std::string> params;
    } want[] = {{"progress", {"percent"}},
                {"post_score", {"score"}},
                {"join_group", {"group_id"}},
                {"level_up", {"level", "character", "hit_accuracy"}},
                {"coins_spent", {"coins"}}};
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].name);
        // Index 0 is the login, so the first wanted event is at 1.
        const auto& e = events[i + 1];
        EXPECT_EQ(e.name, want[i].name);
        std::vector<std::string> names;
        for (const auto& p : e.params) names.push_back(p.name);
        EXPECT_EQ(names, want[i].params);
    }
    // The value was a float: 0.4f widened to double is about 0.400000006, which would not equal
    // the double 0.4.
    EXPECT_DOUBLE_EQ(std::get<double>(events[1].params[0].value), static_cast<double>(0.4f));
    EXPECT_EQ(std::get<std::int64_t>(events[2].params[0].value), 42);
    EXPECT_EQ(std::get<std::string>(events[3].params[0].value), "spoon_welders");
    EXPECT_EQ(std::get<std::int64_t>(events[4].params[0].value), 5);
    EXPECT_EQ(std::get<std::string>(events[4].params[1].value), "mrspoon");
    EXPECT_DOUBLE_EQ(std::get<double>(events[4].params[2].value), static_cast<double>(3.14f));
    EXPECT_EQ(std::get<std::int64_t>(events[5].params[0].value), 250);
    EXPECT_EQ(eventLog().find("coins_spent"), std::string::npos) << "the one-parameter call writes no log line";
    EXPECT_NE(eventLog().find("]FbAnalytics - Logging a level up event.\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, AnAdShownIsLoggedWithItsFormatOnceTheClientHasStarted) {
    start();
    // Unlike a plain name given to LogEvent, an ad impression is not queued before start-up, even
    // when the client is called directly.
    client()->LogAdImpression("interstitial", "early-unit");
    untilStarted();
    game::logAdImpression("rewarded", "ca-app-pub-3940256099942544/5224354917");  // as an ad format does
    const auto events = kits::analytics::EventSpool::read(dir.path()).events;
    ASSERT_EQ(events.size(), 2u) << "the one before start-up is dropped";
    EXPECT_EQ(events[1].name, "ad_impression");
    // The format comes first and the ad unit second.
    ASSERT_EQ(events[1].params.size(), 2u);
    EXPECT_EQ(events[1].params[0].name, "ad_format");
    EXPECT_EQ(std::get<std::string>(events[1].params[0].value), "rewarded");
    EXPECT_EQ(std::get<std::string>(events[1].params[1].value), "ca-app-pub-3940256099942544/5224354917");
    // Reads the same folder through the report, which ties the event's name and its ad_format
    // parameter to what the report looks for.
    const auto report = game::AnalyticsReport::ofFolder(dir.path());
    ASSERT_EQ(report.adsShown.size(), 1u);
    EXPECT_EQ(report.adsShown[0].what, "rewarded");
}

}  // namespace
