#pragma once
// The volume beside the parked tractor and the tractor's parking spot. The
// farmer walking in shows the ride button (gone again when he walks out);
// the tractor driving in is braked behind a fade and, except in the fourth
// mode, parked at the level's loading spot while the next task starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class RideTractorTrigger : public Component {
public:
    Ref<Object> currentTractor;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflector<RideTractorTrigger>& r);

private:
    // Run on the level controller: advancing the task may hide this volume's
    // parent, and the steps after that (fade in) must still happen.
    static Sequence FadeInDelay(Ref<RideTractorTrigger> self);
    static Sequence CropModeFadeInDelay(Ref<RideTractorTrigger> self);
};

}  // namespace furrow::game
