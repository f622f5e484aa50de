#pragma once
// A gate of a slalom or a night run: the tractor driving through it reports
// it to the running controller (a level's goal counts it).
#include "engine/core/Component.h"

namespace furrow::game {

class GateTrigger : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflector<GateTrigger>&) {}
};

}  // namespace furrow::game
