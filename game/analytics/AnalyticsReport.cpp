/*
 * Turns spooled analytics events into counts per menu step, level and ad format, and lays them out
 * as plain text. of() groups the events by session, then feeds each session's events to the step
 * matchers, a SessionWalk and a SessionAds. Those two objects last for one session, while the
 * level rows and ad totals they add to are shared by all sessions. Nothing here sorts by time: the
 * first and last times and the end of each attempt follow the spool's own order. text() reads only
 * the finished fields.
 */
#include "game/analytics/AnalyticsReport.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "game/analytics/ScreenEventNames.h"

namespace furrow::game {

namespace an = kits::analytics;

namespace {

// The view in what points into the event name it was parsed from, so a LevelEvent must not outlive
// that string.
struct LevelEvent {
    int mode = 0, level = 0;
    std::string_view what;  // "Started", "Complete", "Failed", ...
};

// Takes a number off the front of text: "12_Level_3" gives 12 and leaves "_Level_3". Without a
// leading number, or with one too large for an int, it returns nothing and leaves text as it was.
std::optional<int> number(std::string_view& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return v;
}

bool consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "Mode_<M>_Level_<L>_<what>".
std::optional<LevelEvent> levelEvent(std::string_view name) {
    // "Mode_1_Level_2_Paused_Closed" gives 1, 2 and "Paused_Closed": all that follows the level's
    // underscore stays in one piece. Callers compare that whole rest, so "Complete_Panel_Close"
    // does not pass for "Complete".
    if (!consume(name, "Mode_")) return std::nullopt;
    const auto mode = number(name);
    if (!mode || !consume(name, "_Level_")) return std::nullopt;
    const auto level = number(name);
    if (!level || !consume(name, "_")) return std::nullopt;
    return LevelEvent{*mode, *level, name};
}

// The steps of the menus a session can reach, in the order a player meets them.
struct Step {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing, and it lets the
    // table be constexpr.
    bool (*matches)(std::string_view name);
};
// Each step is matched on its own, so a session can reach a later step without the earlier ones.
// Loops take their length from the table, so a new row needs no other change.
constexpr Step kSteps[] = {
    {"main menu", [](std::string_view n) { return n == "MainMenu_Screen_Opened"; }},
    {"mode selection", [](std::string_view n) { return n == "ModeSelection_Screen_Opened"; }},
    {"level selection", [](std::string_view n) { return n.starts_with("Mode_") && n.ends_with("_LevelSelection_Screen_Opened"); }},
    {"garage", [](std::string_view n) { return n.starts_with("Mode_") && n.ends_with("_PlayerSelection_Screen_Opened"); }},
    {"a level", [](std::string_view n) { auto e = levelEvent(n); return e && e->what == "Started"; }},
    {"a level complete", [](std::string_view n) { auto e = levelEvent(n); return e && e->what == "Complete"; }},
};

std::string adFormatOf(const an::SpoolEvent& e) {
    for (const an::Parameter& p : e.params)
        if (p.name == eventNames::kAdFormat)
            if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
    // An impression without a text format still counts, under this name.
    return "unknown";
}

// The format of an ad whose impression the event records under a name of
// its own (the interstitial's and the rewarded video's), or nothing.
std::optional<std::string> namedImpressionFormat(std::string_view name) {
    if (name == eventNames::kRewardedImpression) return "rewarded";
    if (name.starts_with("Mode_") && name.ends_with(eventNames::kInterstitialImpressionEnd)) return "interstitial";
    return std::nullopt;
}

// One session's ads by format. An ad may be logged both as "ad_impression"
// and under its format's own name, or as only one of them: the larger of
// the two counts is the number shown, so none is counted twice.
class SessionAds {
public:
    void see(const an::SpoolEvent& e) {
        if (e.name == eventNames::kAdImpression) ++general_[adFormatOf(e)];
        else if (auto format = namedImpressionFormat(e.name)) ++named_[*format];
    }
    // With 3 general and 2 named interstitials and 1 named rewarded ad, this adds 3 interstitials
    // and 1 rewarded. The second loop skips formats the first has already settled.
    void addTo(std::map<std::string, int>& shown) const {
        for (const auto& [format, n] : general_) shown[format] += std::max(n, countIn(named_, format));
        for (const auto& [format, n] : named_)
            if (!general_.contains(format)) shown[format] += n;
    }

private:
    static int countIn(const std::map<std::string, int>& m, const std::string& format) {
        auto it = m.find(format);
        return it == m.end() ? 0 : it->second;
    }
    std::map<std::string, int> general_, named_;
};

// Walks one session's events in order, closing each attempt at the next start.
class SessionWalk {
public:
    explicit SessionWalk(std::map<std::pair<int, int>, AnalyticsReport::Level>& levels) : levels_(levels) {}
    void see(const LevelEvent& e) {
        // Any level event creates the row, so a level can be listed with no starts. The reference
        // stays valid through close(), since inserting into a std::map moves no element.
        auto& row = at({e.mode, e.level});
        if (e.what == "Started") {
            // The earlier attempt has to be closed before current_ and ended_ are overwritten, or
            // its quit would be lost. Restarting the same level closes it too.
            close();
            ++row.started;
            current_ = {e.mode, e.level};
            running_ = true;
            ended_ = false;
        } else if (e.what == "Complete" || e.what == "Failed") {
            ++(e.what == "Complete" ? row.completed : row.failed);
            // Only an end with the running attempt's own mode and level settles it. An end for
            // another level is counted in that level's row, and the running attempt can still
            // become a quit.
            if (running_ && current_ == std::pair{e.mode, e.level}) ended_ = true;
        }
    }
    // Call once, after the session's last event. close() comes first because it sets last_ and
    // played_; without a start, played_ stays false and no level is credited.
    void finish() {
        close();
        if (played_) ++at(last_).lastPlayed;
    }

private:
    AnalyticsReport::Level& at(std::pair<int, int> key) {
        auto& row = levels_[key];
        row.mode = key.first;
        row.level = key.second;
        return row;
    }
    // Started 1/1, Started 1/2, Complete 1/2 and the session's end give 1/1 one quit, and 1/2 one
    // completion and one last played.
    void close() {
        if (!running_) return;
        if (!ended_) ++at(current_).quit;
        last_ = current_;
        played_ = true;
        running_ = false;
    }
    std::map<std::pair<int, int>, AnalyticsReport::Level>& levels_;
    std::pair<int, int> current_{0, 0}, last_{0, 0};  // the attempt running, the one before
    bool running_ = false, ended_ = false, played_ = false;
};
}  // namespace

AnalyticsReport AnalyticsReport::of(const an::EventSpool::Contents& spool) {
    AnalyticsReport r;
    r.events = static_cast<int>(spool.events.size());
    r.unreadable = spool.unreadable;
    if (!spool.events.empty()) {
        r.first = spool.events.front().time;
        r.last = spool.events.back().time;
    }
    // Sessions in the order they first appear; their events keep the spool's order.
    std::vector<std::string> order;
    // The pointers lead into spool.events, which must stay unchanged while they are in use.
    std::map<std::string, std::vector<const an::SpoolEvent*>> bySession;
    std::map<std::string, int> ads;
    for (const an::SpoolEvent& e : spool.events) {
        // try_emplace reports whether the session is new, so its name enters order just once.
        auto [it, fresh] = bySession.try_emplace(e.session);
        if (fresh) order.push_back(e.session);
        it->second.push_back(&e);
    }
    r.sessions = static_cast<int>(order.size());

    // The key order of this map, mode and then level, becomes the order of r.levels.
    std::map<std::pair<int, int>, Level> levels;
    std::vector<int> reached(std::size(kSteps), 0);
    for (const std::string& s : order) {
        SessionWalk walk(levels);
        SessionAds sessionAds;
        std::vector<bool> seen(std::size(kSteps), false);
        for (const an::SpoolEvent* e : bySession[s]) {
            // A step once seen stays seen, so a session adds at most 1 to it however often the
            // screen opens.
            for (size_t i = 0; i < std::size(kSteps); ++i) seen[i] = seen[i] || kSteps[i].matches(e->name);
            if (auto le = levelEvent(e->name)) walk.see(*le);
            sessionAds.see(*e);
        }
        walk.finish();
        sessionAds.addTo(ads);
        for (size_t i = 0; i < seen.size(); ++i) reached[i] += seen[i] ? 1 : 0;
    }
    for (size_t i = 0; i < std::size(kSteps); ++i) r.reached.push_back({kSteps[i].what, reached[i]});
    for (auto& [key, row] : levels) r.levels.push_back(row);
    for (auto& [format, n] : ads) r.adsShown.push_back({format, n});
    return r;
}

std::string AnalyticsReport::text() const {
    // A spool holding only unreadable lines still gets a full report, so that their count is
    // shown.
    if (events == 0 && unreadable == 0) return "No analytics events have been collected here yet.\n";
    std::string out = fmt::format("{} events from {} to {}, {} session{}\n", events, first, last, sessions, sessions == 1 ? "" : "s");
    if (unreadable > 0) out += fmt::format("({} unreadable line{} skipped)\n", unreadable, unreadable == 1 ? "" : "s");

    out += "\nSessions that reached\n";
    for (const Count& c : reached) out += fmt::format("  {:<20}{:>6}\n", c.what, c.count);

    // The first column is 18 wide to match the rows below, which indent by 2 and pad the level's
    // name to 16.
    out += fmt::format("\n{:<18}{:>8}{:>11}{:>8}{:>6}{:>13}\n", "Levels", "started", "completed", "failed", "quit", "last played");
    if (levels.empty()) out += "  (no level was started)\n";
    for (const Level& l : levels)
        out += fmt::format("  {:<16}{:>8}{:>11}{:>8}{:>6}{:>13}\n", fmt::format("Mode {} Level {}", l.mode, l.level), l.started,
                           l.completed, l.failed, l.quit, l.lastPlayed);
    out += "  quit: started, then left before it was complete or failed;\n"
           "  last played: sessions whose last started level it was\n";

    out += "\nAds shown\n";
    if (adsShown.empty()) out += "  (none)\n";
    for (const Count& c : adsShown) out += fmt::format("  {:<22}{:>6}\n", c.what, c.count);
    return out;
}

}  // namespace furrow::game
