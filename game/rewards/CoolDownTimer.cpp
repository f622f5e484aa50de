/*
 * Holds a button shut for a set time after the last win. onEnable loads the stored win time into
 * Time1ForAds, which all instances share because it is static, and isDealayCompleteForVideoAds
 * compares it with the wall clock. If the wait is not over, that call swaps the button's content
 * for the countdown, and showReady swaps it back at the end.
 */
#include "game/rewards/CoolDownTimer.h"

#include <fmt/format.h>

#include <cmath>
#include <variant>

#include "engine/platform/Log.h"
#include "engine/ui/Controls.h"
#include "game/rewards/DateBinary.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"

namespace furrow::game {

void CoolDownTimer::reflect(Reflector<CoolDownTimer>& r) {
    using C = CoolDownTimer;
    r.field("waitfor", &C::waitfor)
        .field("TimerText", &C::TimerText)
        .field("TimerData", &C::TimerData)
        .field("WatchVideoData", &C::WatchVideoData);
    r.op("isDealayCompleteForVideoAds", ValueKind::None, [](C& c, const Value&) { c.isDealayCompleteForVideoAds(); })
        .op("setTime1ForAds", &C::setTime1ForAds);
    r.check([](const C& c, const Object*) -> std::optional<std::string> {
        if (c.waitfor < 0) return fmt::format("waitfor must be a number of seconds from 0 up, not {}", c.waitfor);
        return std::nullopt;
    });
}

void CoolDownTimer::onEnable() {
    const std::string stored = keys::LastWatchedTime.get();
    if (stored.empty()) return;
    const auto read = dateBinary::read(stored);
    if (const auto* why = std::get_if<std::string>(&read)) {
        logError("spin wheel: the stored win time \"{}\" is {}; the wheel is ready with no cooldown", stored, *why);
        // Emptied so that the next showing takes the early return above instead of logging the
        // same error again.
        keys::LastWatchedTime.set("");
        return;
    }
    Time1ForAds = std::get<WallClock::TimePoint>(read);
    const WallClock::TimePoint now = WallClock::now();
    if (Time1ForAds > now) {
        logInfo("spin wheel: the last win is dated {:.0f} s from now (the phone's clock went back); the cooldown runs from now",
                std::chrono::duration<double>(Time1ForAds - now).count());
        Time1ForAds = now;
        // Stored as well, or each later showing would read the future date again and restart the
        // full wait.
        keys::LastWatchedTime.set(dateBinary::write(now));
    }
    isDealayCompleteForVideoAds();
}

void CoolDownTimer::setTime1ForAds() { Time1ForAds = WallClock::now(); }

bool CoolDownTimer::isDealayCompleteForVideoAds() {
    const WallClock::TimePoint now = WallClock::now();
    const double elapsed = std::chrono::duration<double>(now - Time1ForAds).count();
    if (elapsed > waitfor) {
        // Only the copy in memory moves here; the stored win time stays as it is.
        Time1ForAds = now;
        return true;
    }
    if (auto* button = getComponent<ui::Button>()) button->interactable = false;
    setActive(WatchVideoData, false);
    setActive(TimerData, true);
    // An earlier countdown may still be running and would write to the same text.
    countdown_.stop();
    countdown_ = startSequence(countdown(waitfor - elapsed));
    return false;
}

Sequence CoolDownTimer::countdown(double remaining) {
    while (remaining > 0.0) {
        const auto s = static_cast<long long>(remaining);
        const auto hours = static_cast<long long>(std::floor(remaining / 3600.0));
        // With 3725.4 s left this shows 1:2:5; the parts are not padded with zeros.
        setText(TimerText, fmt::format("{}:{}:{}", hours, (s % 3600) / 60, s % 60));
        co_await wait(1.0f);
        remaining -= 1.0;
    }
    showReady();
}

void CoolDownTimer::showReady() {
    if (auto* button = getComponent<ui::Button>()) button->interactable = true;
    setActive(WatchVideoData, true);
    setActive(TimerData, false);
}

}  // namespace furrow::game
