#pragma once
// The picture of a full-screen house ad, made by the game as a prefab and
// driven by the network while the ad is on screen: one of its creatives (a
// cross-promotion card of the game's own models), a close button that
// appears after a short delay and, for rewarded videos, a countdown and a
// progress bar. A video pays only when it has played to its end; closing it
// earlier asks first, and pays nothing. While the network is out of reach a
// video stands still and says so (the close button stays).
//
// Scene data (all optional except closeButton):
//   {"type": "AdScreen", "creatives": ["Card/Orchard", "Card/Harvest"], "closeButton": "Close",
//    "card": "Card", "countdown": "Top/Countdown", "progress": "Bottom/Bar/Fill",
//    "confirmPanel": "Confirm", "confirmClose": "Confirm/Window/Leave",
//    "confirmResume": "Confirm/Window/Stay", "status": "Status"}
// Times run on the real clock: the game stands still behind the ad.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::kits::ads {

class AdScreen : public Component {
public:
    std::vector<Ref<Object>> creatives;  // one shows per ad
    Ref<ui::Button> closeButton;
    Ref<ui::Button> card;                // a tap on the ad itself is a click
    Ref<ui::Text> countdown;
    Ref<ui::Image> progress;             // fill amount 0..1 of the video
    Ref<Object> confirmPanel;
    Ref<ui::Button> confirmClose;
    Ref<ui::Button> confirmResume;
    Ref<Object> status;                  // shown while the network is out of reach
    // Texts; "#" stands for the seconds left.
    std::string rewardIn = "Reward in # s";
    std::string rewardGranted = "Reward granted";

    struct Play {
        bool video = false;
        double seconds = 15.0;      // a video's length
        double closeDelay = 3.0;    // until the close button shows
        std::optional<double> closesItselfAfter;  // the close-early fault
        int creative = 0;
        std::function<bool()> stalled;  // the network has dropped
        std::function<void()> clicked;
        std::function<void()> earned;   // a video played to its end
        std::function<void()> closed;
    };
    void begin(Play play);

    bool closable() const;
    bool watched() const { return watched_; }
    bool asking() const;  // the close-early question is up
    double played() const { return played_; }

    void onUpdate() override;
    static void reflect(Reflector<AdScreen>& r);

private:
    void tapClose();
    void leave();
    void refresh();
    Play play_;
    bool begun_ = false;
    bool watched_ = false;
    bool closed_ = false;
    double shown_ = 0.0;   // real seconds on screen
    double played_ = 0.0;  // seconds of the video played
};

}  // namespace furrow::kits::ads
