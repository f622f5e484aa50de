#include "game/frontend/FPSCounter.h"

#include <cmath>
#include <numeric>

#include "engine/core/Engine.h"

namespace furrow::game {

void FPSCounter::reflect(Reflector<FPSCounter>& r) {
    r.field("active", &FPSCounter::active)
        .field("fpsCanvas", &FPSCounter::fpsCanvas)
        .field("Fpstext", &FPSCounter::Fpstext)
        .field("lastFrameIndex", &FPSCounter::lastFrameIndex);
}

bool FPSCounter::shown() { return instance && instance->active; }

void FPSCounter::show(bool on) {
    if (FPSCounter* c = instance.get()) c->setShown(on);
}

void FPSCounter::onCreate() {
    if (!instance.keepFirst(*this)) return;
    frameDeltaTimeArray.assign(kFrames, 0.0f);
    setShown(active || showAtStart);
}

void FPSCounter::setShown(bool on) {
    active = on;
    setActive(fpsCanvas, on);
    if (on) {
        frameDeltaTimeArray.assign(kFrames, 0.0f);
        lastFrameIndex = 0;
        filled_ = 0;
    }
}

void FPSCounter::onUpdate() {
    if (!active) return;
    frameDeltaTimeArray[static_cast<size_t>(lastFrameIndex)] = engine().clock().realFrameTime();
    lastFrameIndex = (lastFrameIndex + 1) % kFrames;
    // Stops at 50, when every slot holds a measured frame and new times replace the oldest.
    if (filled_ < kFrames) ++filled_;
    setText(Fpstext, std::to_string(framesPerSecond()));
}

// Only the frames measured so far count: an empty slot is not a frame of no
// length, so the first frames after switching on read true instead of high.
int FPSCounter::framesPerSecond() const {
    const float total = std::accumulate(frameDeltaTimeArray.begin(), frameDeltaTimeArray.end(), 0.0f);
    if (filled_ == 0 || total <= 0.0f) return 0;
    // Ten frames of 0.02 seconds total 0.2, giving 50; dividing all 50 slots by that total would
    // give 250.
    return static_cast<int>(std::nearbyint(static_cast<float>(filled_) / total));
}

}  // namespace furrow::game
