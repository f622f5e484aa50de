#pragma once
// The frame-rate counter: frames per second over the last 50 frames of real
// time, drawn on a small layer of its own. Off unless the settings switch or
// `furrow --fps` turns it on. The first counter of the process is kept
// across scenes; a copy in a later scene removes itself.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/SingletonRef.h"
#include "game/util/Ui.h"

namespace furrow::game {

class FPSCounter : public Component {
public:
    static constexpr int kFrames = 50;

    // Set before the first scene starts (the --fps flag): the counter starts shown.
    static inline bool showAtStart = false;
    static inline SingletonRef<FPSCounter> instance;

    bool active = false;
    Ref<Object> fpsCanvas;
    Ref<Text> Fpstext;
    int lastFrameIndex = 0;
    std::vector<float> frameDeltaTimeArray;

    // The live counter is shown.
    static bool shown();
    // Shows or hides the live counter (nothing without one).
    static void show(bool on);

    void onCreate() override;
    void onUpdate() override;

    // Frames per second over the frames seen so far (at most the last 50),
    // rounded to the nearest whole number, halves to even.
    int framesPerSecond() const;

    static void reflect(Reflector<FPSCounter>& r);

private:
    void setShown(bool on);
    int filled_ = 0;
};

}  // namespace furrow::game
