#pragma once
// The spin wheel's cooldown, on the button that leads to the wheel. Each time
// the button is shown it reads the moment of the last win ("LastWatchedTime");
// while `waitfor` seconds of wall-clock time have not passed since then, the
// button is not interactable, its normal content (`WatchVideoData`) is hidden
// and the countdown (`TimerData`, `TimerText`: hours:minutes:seconds as plain
// numbers, 1:59:50) runs once a second of game time until the wait is over.
//
// A stored win in any other form starts afresh (no cooldown), with an error
// line. A win dated after now (the phone's clock went back) counts as won
// now: the button waits `waitfor` seconds from now, never longer.
#include <chrono>

#include "engine/core/Component.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Graphics.h"

namespace furrow::game {

class CoolDownTimer : public Component {
public:
    int waitfor = 7200;  // seconds
    Ref<ui::Text> TimerText;
    Ref<Object> TimerData;
    Ref<Object> WatchVideoData;
    // The start of the cooldown: the last win as read when the button was shown.
    static inline WallClock::TimePoint Time1ForAds{};

    // True once the cooldown has passed; otherwise starts the countdown.
    bool isDealayCompleteForVideoAds();
    void setTime1ForAds();

    void onEnable() override;

    static void reflect(Reflector<CoolDownTimer>& r);

private:
    Sequence countdown(double remaining);
    void showReady();
    SequenceHandle countdown_;
};

}  // namespace furrow::game
