#pragma once
// Where the yard's fork-lifter waits for the player in a crop task. It sits
// in the task that follows parking the tractor at the yard: shown (its task
// has become current), it puts the player into the fork-lifter at its own
// place and heading, and the parked tractor's trolley is made ready for the
// crop. The player gets back into the tractor once the crop is aboard.
#include "engine/core/Component.h"

namespace furrow::game {

class ForkLifterSpot : public Component {
public:
    void onEnable() override;
    static void reflect(Reflector<ForkLifterSpot>&) {}
};

}  // namespace furrow::game
