// The analytics report: what a designer reads from a spool of sessions,
// and the command that prints it for a data folder.
#include <gtest/gtest.h>

#include "game/analytics/AnalyticsReport.h"
#include "tests/platform/CommandRun.h"
#include "tests/platform/TempDir.h"

using namespace furrow;
using kits::analytics::EventSpool;
using kits::analytics::SpoolEvent;

namespace {

// Events of sessions written as "session:name" (an ad shown as "session:ad:format").
EventSpool::Contents spoolOf(const std::vector<const char*>& lines) {
    // "a:ad:rewarded" is cut at its first colon into session "a" and name "ad:rewarded", which
    // then becomes an ad_impression whose ad_format is "rewarded".
    EventSpool::Contents c;
    // One counter runs across all sessions, so the times follow the order of the list. Starting at
    // 10 keeps the seconds two digits wide, which gives valid times for up to 50 lines.
    int second = 0;
    for (std::string_view line : lines) {
        // Each line needs a colon: without one, npos + 1 wraps to 0 and the whole line would serve
        // as both name and session.
        const size_t colon = line.find(':');
        SpoolEvent e{"2027-01-01T00:00:" + std::to_string(10 + second++) + "Z", std::string(line.substr(colon + 1)), {}, std::string(line.substr(0, colon))};
        if (e.name.starts_with("ad:")) {
            // The format has to be read before the name is overwritten on the next line; substr(3)
            // drops the "ad:" in front.
            e.params.emplace_back("ad_format", e.name.substr(3));
            e.name = "ad_impression";
        }
        c.events.push_back(std::move(e));
    }
    return c;
}

TEST(AnalyticsReportTest, CountsEachLevelsStartsOutcomesQuitsAndWherePlayersStopped) {
    const auto r = game::AnalyticsReport::of(spoolOf({
        "a:login", "a:MainMenu_Screen_Opened", "a:ModeSelection_Screen_Opened", "a:Mode_1_Level_1_Started",
        "a:Mode_1_Level_1_Paused", "a:Mode_1_Level_1_Complete", "a:Mode_1_Level_1_Complete_Panel_Close", "a:Mode_1_Level_2_Started",
        "a:Mode_1_Level_2_Failed", "a:ad:rewarded",
        "a:Mode_1_Level_2_Complete",  // revived, then finished: one attempt, both counted
        "b:login", "b:MainMenu_Screen_Opened", "b:Mode_1_Level_2_Started", "b:ad:interstitial", "b:Mode_1_Level_2_Failed",
        "b:Mode_1_Level_2_Started",  // restarted, then left
        "c:login", "c:MainMenu_Screen_Opened", "c:Mode_2_Level_1_Started", "c:ad:interstitial",
    }));
    // 11 events of session a, 6 of b and 4 of c; the 21st is stamped 10 + 20 = 30 seconds, which
    // is the last time expected below.
    EXPECT_EQ(r.events, 21);
    EXPECT_EQ(r.sessions, 3);
    EXPECT_EQ(r.first, "2027-01-01T00:00:10Z");
    EXPECT_EQ(r.last, "2027-01-01T00:00:30Z");
    // Level 2 of mode 1 shows how the columns relate: one start in a and two in b make 3, the
    // revived attempt counts as failed and as completed, b's second start has no outcome and is
    // the 1 quit, and both a and b ended on this level. Session c started level 1 of mode 2 and
    // left, so that row has a quit without a failure.
    struct Want {
        int mode, level, started, completed, failed, quit, lastPlayed;
    } want[] = {{1, 1, 1, 1, 0, 0, 0}, {1, 2, 3, 1, 2, 1, 2}, {2, 1, 1, 0, 0, 1, 1}};
    ASSERT_EQ(r.levels.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const auto& l = r.levels[i];
        EXPECT_EQ((std::vector{l.mode, l.level, l.started, l.completed, l.failed, l.quit, l.lastPlayed}),
                  (std::vector{want[i].mode, want[i].level, want[i].started, want[i].completed, want[i].failed, want[i].quit,
                               want[i].lastPlayed}));
    }
    // Rows are ordered by name and not by count; the next test has one interstitial listed ahead
    // of two rewarded videos.
    ASSERT_EQ(r.adsShown.size(), 2u);
    EXPECT_EQ(r.adsShown[0].what, "interstitial");
    EXPECT_EQ(r.adsShown[0].count, 2);
    EXPECT_EQ(r.adsShown[1].what, "rewarded");
    EXPECT_EQ(r.adsShown[1].count, 1);
    // These count sessions, not events: session a completed two levels and still adds 1 to the
    // last number.
    std::vector<int> reached;
    for (const auto& c : r.reached) reached.push_back(c.count);
    EXPECT_EQ(reached, (std::vector{3, 1, 0, 0, 3, 1})) << "main menu, modes, levels, garage, a level, a level complete";
}

// The interstitial and the rewarded video also log their impressions under
// names of their own; an ad logged both ways is still one ad.
TEST(AnalyticsReportTest, AdsAreCountedOnceWhetherLoggedByFormatByNameOrBoth) {
    // In "both ways" one event by name and one by format in the same session make 1, not 2. In
    // "each session on its own" the pair in a makes 1 and the single event in b another, hence 2.
    struct Case {
        const char* what;
        std::vector<const char*> events;
        std::vector<std::pair<std::string, int>> shown;
    } cases[] = {
        {"by name only", {"a:Mode_1_Level_2_Interstitial_ADImpression", "a:Rewarded_ADImpression", "a:Rewarded_ADImpression"},
         {{"interstitial", 1}, {"rewarded", 2}}},
        {"by format only", {"a:ad:interstitial", "a:ad:banner"}, {{"banner", 1}, {"interstitial", 1}}},
        {"both ways", {"a:Rewarded_ADImpression", "a:ad:rewarded", "a:Mode_2_Level_1_Interstitial_ADImpression", "a:ad:interstitial"},
         {{"interstitial", 1}, {"rewarded", 1}}},
        {"each session on its own", {"a:Rewarded_ADImpression", "a:ad:rewarded", "b:Rewarded_ADImpression"}, {{"rewarded", 2}}},
        {"clicks are not shows", {"a:Rewarded_AD_Clicked", "a:Mode_1_Level_1_Interstitial_AD_Clicked"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, int>> shown;
        // The mode and level inside a name such as Mode_1_Level_2_Interstitial_ADImpression do not
        // split the count; it all goes under "interstitial".
        for (const auto& a : game::AnalyticsReport::of(spoolOf(c.events)).adsShown) shown.emplace_back(a.what, a.count);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(AnalyticsReportTest, TheTextNamesEveryLevelRowAndSaysWhenNothingWasCollected) {
    EXPECT_EQ(game::AnalyticsReport::of({}).text(), "No analytics events have been collected here yet.\n");
    auto spool = spoolOf({"a:Mode_3_Level_7_Started", "a:ad:app open"});
    // Set by hand, because these contents are built in memory and no file was read that could have
    // had bad lines.
    spool.unreadable = 2;
    const std::string text = game::AnalyticsReport::of(spool).text();
    for (const char* part : {"2 events from 2027-01-01T00:00:10Z to 2027-01-01T00:00:11Z, 1 session", "(2 unreadable lines skipped)",
                             "Mode 3 Level 7", "app open", "last played"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST(AnalyticsReportTest, TheCommandLinePrintsTheReportOfTheDataFolder) {
    test::TempDir data;
    {
        // The inner scope ends the writer's life before the command runs, so nothing else has the
        // spool open while the other process reads it.
        EventSpool spool(data.path(), 1 << 20);
        for (const SpoolEvent& e : spoolOf({"s:Mode_1_Level_4_Started", "s:Mode_1_Level_4_Complete"}).events) spool.write(e);
    }
    std::string cmd = FURROW_BINARY;
    cmd += " --analytics-report --data-dir " + data.path().string();
    // Runs the built program as a process of its own, so the option parsing and the exit code are
    // tested along with the report.
    const test::CommandRun run = test::runCommand(cmd);
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("Analytics spool in " + data.path().string()), std::string::npos) << output;
    EXPECT_NE(output.find("Mode 1 Level 4"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(data / "settings.db")) << "the report never starts the game";
}

}  // namespace
