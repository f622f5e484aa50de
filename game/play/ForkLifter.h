#pragma once
// The crop yard's fork-lifter. Its carriage (the fork plate and tines, with
// the "Fork" volume on them) runs up and down the mast while the player holds
// a fork button or key, that is while the player manager's lift flag of that
// way is set, and stops at its lowest and highest settings. A crop taken up
// at a pick-up volume rides on the tines until it is set down on a trolley;
// the moment it is taken up a sound and a mark on the screen say so.
//
//   {"type": "ForkLifter", "carriage": "Mast/Carriage", "load": "Mast/Carriage/Load",
//    "lowest": 0.0, "highest": 1.8, "liftSpeed": 0.6}
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/FollowCamera.h"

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
    // The driving camera while the player drives it: high, behind and to the
    // right, looking at the tines, so the forks and the load show beside the
    // mast rather than behind it.
    float camDistance = 6.5f;
    float camHeight = 5.0f;
    float camSide = 3.8f;
    float camLookHeight = 0.5f;
    float camLookAhead = 3.2f;
    // The moment a load is on the tines: this sound plays and this mark
    // (on the level screen) shows for cueSeconds.
    Ref<AudioSource> loadedSound;
    Ref<Object> loadedCue;
    float cueSeconds = 1.8f;

    FollowCamera::View cameraView() const { return {camDistance, camHeight, camSide, camLookHeight, camLookAhead}; }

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
    Sequence HideCue();
    bool carrying_ = false;
    SequenceHandle cue_;
};

}  // namespace furrow::game
