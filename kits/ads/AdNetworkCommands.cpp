// The scenario driver's commands for the stand-in ad network: its faults and
// settings, and what the player does with an ad on screen.
#include <fmt/format.h>

#include "engine/script/Scenario.h"
#include "engine/ui/UiDriver.h"
#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdScreen.h"

namespace furrow::kits::ads {

namespace {
// Only a button that is active in the hierarchy can be tapped, so a script meets the same limits
// as a player: a close button still waiting for its delay is refused with a text. Otherwise the
// answer is whatever uiClick returns.
std::optional<std::string> tap(const Ref<ui::Button>& button, std::string_view what) {
    if (!button || !button->object().activeInHierarchy()) return fmt::format("the ad shows no {} button now", what);
    return ui::uiClick(button->object());
}

// A rewarded ad part way through might read "ads: initialised, loads waiting 0, banners on screen
// 1, on screen: rewarded (played 4.2 s, closable)".
std::string status(const AdNetwork& network) {
    std::string out = fmt::format("ads: {}, loads waiting {}, banners on screen {}", network.initialized() ? "initialised" : "not initialised",
                                  network.loadsPending(), network.bannersOnScreen().size());
    if (FullScreenAd* ad = network.showing()) {
        out += fmt::format(", on screen: {}", formatName(ad->format()));
        // The showing ad and its screen are looked up separately; with no screen, only the format
        // is reported.
        if (AdScreen* s = network.screen())
            out += fmt::format(" (played {:.1f} s{}{})", s->played(), s->closable() ? ", closable" : "", s->watched() ? ", watched" : "");
    }
    return out;
}

// The last return takes every other action as "resume", so the caller must pass one of the four
// player words.
std::optional<std::string> player(AdNetwork& network, const std::string& action) {
    AdScreen* screen = network.screen();
    if (!screen) return "no ad is on screen";
    if (action == "tap-close") return tap(screen->closeButton, "close");
    if (action == "tap-ad") return tap(screen->card, "ad");
    if (action == "leave") return tap(screen->confirmClose, "leave");
    return tap(screen->confirmResume, "resume");
}
}  // namespace

// The command holds the scenario by reference, so the scenario must outlive it. The network is
// looked up afresh on each call.
void addAdNetworkCommands(Scenario& scenario) {
    scenario.add("ads", "ads <setting> [value] | normal | status | tap-close | tap-ad | leave | resume",
                 [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
                     AdNetwork* network = AdNetwork::of(scenario.engine());
                     if (!network) return "this run has no ad network (start it with --ads)";
                     if (a.size() < 2) return "usage: ads <setting> [value] | normal | status | tap-close | tap-ad | leave | resume";
                     const std::string& what = a[1];
                     if (what == "status") {
                         scenario.out() << status(*network) << "\n";
                         return std::nullopt;
                     }
                     if (what == "tap-close" || what == "tap-ad" || what == "leave" || what == "resume")
                         return player(*network, what);
                     if (what == "normal") {
                         // Resetting brings back every default but keeps the seed, so a script can
                         // clear its faults without losing the seed chosen for the run.
                         const auto seed = network->settings().seed;
                         network->settings() = AdNetworkSettings{};
                         network->settings().seed = seed;
                         return std::nullopt;
                     }
                     // "ads fill 0" becomes the word "fill=0" and "ads offline" stays bare, so
                     // scripts and the settings' own text form share one parser.
                     return network->settings().apply(a.size() > 2 ? what + "=" + a[2] : what);
                 });
}

}  // namespace furrow::kits::ads
