#pragma once
// The speedometer of the driving screen: writes the speed of the tractor being
// driven, in whole km/h, to a UI Text every frame ("23 km/h"); 0 while nobody
// drives. Put it on the Text's object, or point `text` at one; `vehicle` pins
// it to one tractor instead of whichever is being driven.
//
//   { "type": "SpeedReadout", "text": "/UI/HUD/Speed/Value", "suffix": " km/h" }
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphics.h"

namespace furrow {

class VehicleController;

class SpeedReadout : public Component {
public:
    Ref<ui::Text> text;                   // empty: the Text on this object
    Ref<VehicleController> vehicle;       // empty: the tractor being driven
    std::string suffix = " km/h";

    // What it shows now, e.g. "23 km/h".
    std::string reading() const;

    void onLateUpdate() override;
    static void reflect(Reflector<SpeedReadout>& r);
};

}  // namespace furrow
