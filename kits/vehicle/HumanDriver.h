#pragma once
// A stand-in for a person driving with a keyboard, to find out whether the
// game can be driven by one (the Autopilot, beside it, steers with a stick's
// precision and proves only that the levels can be finished). It works the
// keys a player has, each fully down or fully up: W (Throttle), S (Brake), A
// and D (Steer -1 / +1), through the Input system's axes, so everything
// downstream is as for a real keyboard. Like a person it
//   - looks only at the next few metres of the way (lookAhead),
//   - lets small heading errors be and steers only once one grows
//     (steerDeadband), holding the key until the nose is nearly round,
//   - keeps to a pace on straights and eases off for a bend it sees coming,
//   - and does everything reactionTime late: the keys move a quarter of a
//     second after what it saw.
// It follows `path` (world points) when one is given, else the minimap route.
//
//   { "type": "HumanDriver", "route": "/Game" }   // off until `engaged` is set
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {

class VehicleController;

class HumanDriver : public Component {
public:
    Ref<MinimapRoute> route;
    std::vector<glm::vec3> path;  // followed instead of the route when it has two points or more
    bool engaged = false;
    float reactionTime = 0.25f;   // s from seeing to the keys moving
    float lookAhead = 6.0f;       // m along the way the driver watches
    float steerDeadband = 5.0f;   // degrees of heading error let be
    float cruiseKmh = 18.0f;      // pace on a straight
    float cornerKmh = 10.0f;      // pace into a bend of a right angle or more
    float arriveRadius = 3.0f;    // m from the end of the way: stop there

    void Engage(bool on);
    // At the end of the way and stopped.
    bool hasArrived() const { return arrived_; }

    void onUpdate() override;
    void onDisable() override;
    static void reflect(Reflector<HumanDriver>& r);

private:
    // Keys down, as the driver decided at `time`.
    struct Keys {
        double time = 0.0;
        bool throttle = false, brake = false;
        int steer = 0;  // -1 A, 0 none, 1 D
    };
    Keys decide(const VehicleController& v, const std::vector<glm::vec3>& way, double now);
    void press(const Keys& k);
    void release();

    std::deque<Keys> pending_;  // decided, waiting out the reaction time
    Keys held_;                 // what the keys are now
    bool arrived_ = false;
};

}  // namespace furrow
