#pragma once
// The crop yard's fork-lifter. Its carriage (the fork plate and tines, with
// the "Fork" volume on them) runs up and down the mast while the player holds
// a fork button or key, that is while the player manager's lift flag of that
// way is set, and stops at its lowest and highest settings. A crop taken up
// at a pick-up volume rides on the tines until it is set down on a trolley.
//
//   {"type": "ForkLifter", "carriage": "Mast/Carriage", "load": "Mast/Carriage/Load",
//    "lowest": 0.0, "highest": 1.8, "liftSpeed": 0.6}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class ForkLifter : public Component {
public:
    static constexpr const char* kUpAction = "ForkUp";      // R or Page Up
    static constexpr const char* kDownAction = "ForkDown";  // F or Page Down

    Ref<Object> carriage;     // moves along the mast; its local height is the fork's height
    Ref<Object> load;         // the crop shown on the tines while one is carried
    // Shown while a crop is on the tines and the fork can still go up: the
    // mark that tells the autoplay bot to hold the raise button.
    Ref<Object> liftHint;
    float lowest = 0.0f;      // carriage height at the bottom of the mast, metres
    float highest = 1.8f;     // and at the top
    float liftSpeed = 0.6f;   // metres per second, both ways
    float camDistance = 7.0f;  // the driving camera while the player drives it
    float camHeight = 3.2f;

    bool carrying() const { return carrying_; }
    // A crop is on the tines / was set down.
    void takeLoad();
    void dropLoad();
    // The carriage's height above the bottom of the mast.
    float forkHeight() const;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onFixedUpdate() override;

    static void reflect(Reflector<ForkLifter>& r);

private:
    void setCarriageHeight(float h);
    bool canRise() const;
    bool carrying_ = false;
};

}  // namespace furrow::game
