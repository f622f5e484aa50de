#pragma once
// A tick counter run on the sequence host: counts whole ticks from
// `startFrom` up to `seconds`, one per second at speed 1, then calls its
// completion once. `Output` formats the current tick.
#include <functional>
#include <memory>
#include <string>

#include "game/util/CoroutineSequence.h"

namespace furrow::game {

class TimeCounter : public CoroutineDelay {
public:
    enum class Format { minsecs = 0, milisces = 1, milesecesInverse = 2, secs = 3 };

    TimeCounter(std::function<void()> OnComplete, float m_seconds, int m_startFrom, bool m_realTime);
    ~TimeCounter() override;
    TimeCounter(const TimeCounter&) = delete;
    TimeCounter& operator=(const TimeCounter&) = delete;

    void Start(bool isPlay);
    void Pause() { isPlaying = false; }
    void Play() { isPlaying = true; }
    void Plus(float plusSeconds) { seconds += plusSeconds; }
    void Speed(int m_speed) { speed = m_speed; }
    void Stop() { coroutine.stop(); }
    std::string Output(Format format);

    Sequence Behaviour() override;

    std::string resultString;
    SequenceHandle coroutine;
    bool isPlaying = true;
    int incr = 0;
    int speed = 1;
    int startFrom = 0;
};

}  // namespace furrow::game
