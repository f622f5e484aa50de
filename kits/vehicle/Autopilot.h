#pragma once
// A driver for demos and end-to-end runs: follows the minimap route to the
// current destination, driving the tractor when one is being driven and
// walking the farmer otherwise. It works the same controls a player does
// (the Input system's axes), so everything downstream behaves as in play.
//
//   { "type": "Autopilot", "route": "/Game" }   // off until `engaged` is set
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {

class CharacterMover;

class Autopilot : public Component {
public:
    Ref<MinimapRoute> route;
    bool engaged = false;
    float cruise = 0.75f;        // throttle on a straight
    float lookAhead = 7.0f;      // metres along the route to aim at
    float arriveRadius = 1.5f;   // on foot: close enough to stop

    void Engage(bool on);
    void onUpdate() override;
    void onDisable() override;
    static void reflect(Reflector<Autopilot>& r);

private:
    void release();
    Ref<CharacterMover> walker_;
};

}  // namespace furrow
