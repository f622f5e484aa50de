#pragma once
// A crop volume of the fork-lifter tasks, one of two kinds told apart by its
// own object's tag:
//   "LoadCrop"   beside a crop waiting at the yard: the fork touching it takes
//                the crop up onto the tines (not in the fourth mode, whose
//                pick-up volumes ignore the fork); the volume is then spent;
//   "UnloadCrop" over the tractor's trolley: the fork touching it with a crop
//                on the tines sets the crop down behind a fade, and the player
//                goes back to the loaded tractor; except in the fourth mode
//                the next instruction is typed and the task chain moves on.
// Only objects tagged "Fork" count.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class ForkLifter;

class LoadCropTrigger : public Component {
public:
    static constexpr const char* kPickUpTag = "LoadCrop";
    static constexpr const char* kDropTag = "UnloadCrop";
    static constexpr const char* kForkTag = "Fork";

    Ref<Object> cropToLoad;        // pick-up: the crop model waiting beside the volume
    Ref<Object> routeAfterPickUp;  // pick-up: where the minimap route leads once the crop is up (the trolley)

    void onTriggerEnter(Collider& other) override;
    // True from a drop's fork touch until the player is back in the tractor.
    bool unloading() const { return unloading_; }

    static void reflect(Reflector<LoadCropTrigger>& r);

private:
    void pickUp(ForkLifter* lifter);
    void setDown(ForkLifter* lifter);
    static Sequence UnloadCrop(Ref<LoadCropTrigger> self, Ref<ForkLifter> lifter);
    static Sequence CropModeUnloadCrop(Ref<LoadCropTrigger> self, Ref<ForkLifter> lifter);
    bool unloading_ = false;
};

}  // namespace furrow::game
