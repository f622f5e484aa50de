#pragma once
// A goods loading point. The tractor driving in is braked hard (not frozen)
// while the waiting panel shows for five seconds; then, behind a fade, the
// goods lying at the point are taken aboard. Either the next instruction is
// typed and the task chain moves on, or, at a point marked as the level's
// last task, the level completes, with or without confetti. The point fires
// once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class LoadGoodsTrigger : public Component {
public:
    static constexpr float kLoadingSeconds = 5.0f;

    bool GameComplete = false;           // this loading completes the level
    bool playconfettiParticals = false;  // with GameComplete: confetti, and the end 4 s later
    Ref<Object> trigger_Particles;       // the point's highlight, gone on entry
    Ref<Object> loadingWaitCanvas;       // the waiting panel
    Ref<Object> itemToLoad;              // the goods lying at the point
    // The tractor's trolley cargo shown once the goods are aboard (an entry of
    // its tool handler's trolley cargo, by cargo number); -1 shows nothing.
    int cargoOnTrolley = -1;

    void onTriggerEnter(Collider& other) override;
    void GameDone();

    static void reflect(Reflector<LoadGoodsTrigger>& r);

private:
    static Sequence itemLoadDelay(Ref<LoadGoodsTrigger> self);
};

}  // namespace furrow::game
