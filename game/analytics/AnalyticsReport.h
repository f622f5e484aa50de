#pragma once
// What the analytics spool of a data folder says about how players got on,
// so a designer sees where they drop out: the sessions, how far each got
// through the menus, each level's starts, completions, failures and quits,
// and the ads shown per format. `furrow --analytics-report` prints it.
//
// A level's attempt runs from its "..._Started" event to the next start (of
// any level) or the end of its session; it counts as quit when neither its
// "..._Complete" nor its "..._Failed" came in between. A level's "last
// played" counts the sessions whose last started level it was. Ads are
// counted per session and format from "ad_impression" and from the
// interstitial's and rewarded video's own impression names, the larger of
// the two, since a format may log either or both for one ad.
#include <filesystem>
#include <string>
#include <vector>

#include "kits/analytics/EventSpool.h"

namespace furrow::game {

class AnalyticsReport {
public:
    struct Level {
        int mode = 0, level = 0;  // as the event names number them (level 1 is the first)
        int started = 0, completed = 0, failed = 0, quit = 0, lastPlayed = 0;
    };
    struct Count {
        std::string what;
        int count = 0;
    };

    int events = 0;
    int unreadable = 0;
    std::string first, last;  // times of the oldest and newest event
    int sessions = 0;
    std::vector<Count> reached;  // sessions that reached each step of the menus, in the player's order
    std::vector<Level> levels;   // by mode, then level
    std::vector<Count> adsShown; // by format

    static AnalyticsReport of(const kits::analytics::EventSpool::Contents& spool);
    static AnalyticsReport ofFolder(const std::filesystem::path& folder) { return of(kits::analytics::EventSpool::read(folder)); }

    // The report as the command line prints it.
    std::string text() const;
};

}  // namespace furrow::game
