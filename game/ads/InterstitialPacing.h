#pragma once
// How often the game may interrupt the player with an interstitial: never
// before the player has played a level to its end, and at most once every
// 90 s of play (the real clock, which stands still while the game is in the
// background). The game's screens ask for interstitials at every natural
// break; this rule decides which of those asks are put through.
#include <optional>
#include <string>

namespace furrow::game {

class InterstitialPacing {
public:
    static constexpr double kSpacingSeconds = 90.0;

    // Why an interstitial may not be shown at `now` (real seconds), or nothing when it may.
    std::optional<std::string> heldBack(double now) const;
    // An interstitial went on screen at `now`.
    void shown(double now) { lastShown_ = now; }

private:
    std::optional<double> lastShown_;
};

}  // namespace furrow::game
