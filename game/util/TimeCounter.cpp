#include "game/util/TimeCounter.h"

#include <cmath>
#include <fmt/format.h>

#include "game/util/CoroutineHandler.h"

namespace furrow::game {

namespace {
// At least two digits, with the sign in front of them: -1 reads "-01".
std::string twoDigits(int v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); }

Sequence count(std::shared_ptr<TimeCounter> c) {
    c->incr = c->startFrom;
    while (static_cast<float>(c->incr) < c->seconds) {
        co_await waitUntil([t = c.get()] { return t->isPlaying; });
        // One tick lasts 1 / speed whole seconds: speed 1 waits a second, any
        // other speed (also 0, which would divide by zero) does not wait.
        if (c->speed == 1) co_await wait(1.0f, c->realTime);
        ++c->incr;
    }
    if (c->action) c->action();
}
}  // namespace

TimeCounter::TimeCounter(std::function<void()> OnComplete, float m_seconds, int m_startFrom, bool m_realTime)
    : CoroutineDelay(std::move(OnComplete), static_cast<float>(m_startFrom) + m_seconds, m_realTime),
      startFrom(m_startFrom) {}

Sequence TimeCounter::Behaviour() {
    // A counter is watched from outside (incr, isPlaying), so its sequence
    // must count on this very object: shared when owned by a shared_ptr,
    // otherwise borrowed, and the destructor stops the sequence first.
    if (auto owned = weak_from_this().lock()) return count(std::static_pointer_cast<TimeCounter>(owned));
    return count(std::shared_ptr<TimeCounter>(std::shared_ptr<void>(), this));
}

TimeCounter::~TimeCounter() { coroutine.stop(); }

void TimeCounter::Start(bool isPlay) {
    coroutine = CoroutineHandler::StartStaticCoroutine(Behaviour());
    isPlaying = isPlay;
}

std::string TimeCounter::Output(Format format) {
    switch (format) {
        case Format::minsecs: {
            int n = incr + 1;
            resultString = twoDigits(n / 60) + " : " + twoDigits(n % 60);
            break;
        }
        case Format::milisces:
            resultString = fmt::format("{:03}", incr / 1000);
            break;
        case Format::milesecesInverse: {
            float x = seconds - static_cast<float>(incr + 1);
            resultString = twoDigits(static_cast<int>(x / 60.0f)) + " : " + twoDigits(static_cast<int>(std::fmod(x, 60.0f)));
            break;
        }
        default:
            resultString = twoDigits(incr);
            break;
    }
    return resultString;
}

}  // namespace furrow::game
