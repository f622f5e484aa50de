/*
 * Decides whether an interstitial may interrupt now, returning a readable reason when it may not.
 */
#include "game/ads/InterstitialPacing.h"

#include <fmt/format.h>

#include "game/state/PrefKeys.h"

namespace furrow::game {

std::optional<std::string> InterstitialPacing::heldBack(double now) const {
    if (keys::LevelsPlayed.get() <= 0) return "no level has been played yet";
    // An ad shown at 100 s blocks requests at 189 s but not at 190 s. Before the first ad there is
    // no spacing to keep.
    if (lastShown_ && now - *lastShown_ < kSpacingSeconds)
        return fmt::format("the last one was {:.0f} s ago (at most one every {:.0f} s)", now - *lastShown_, kSpacingSeconds);
    return std::nullopt;
}

}  // namespace furrow::game
