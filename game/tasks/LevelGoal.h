#pragma once
// What a level of the fourth mode asks of the player, and the count of it:
// crops to set on the tractor's trolley with the fork-lifter, then the
// `targets` (volumes in the level or the farm: seed-shop spots parked in,
// market spots, goods points, gates, the crop yard's bay). Each target counts
// once, when its volume reports its work to the running controller
// (volumeDone); a counted target is switched off. With `inOrder` the targets
// come one at a time in list order (the crops first) and the others wait
// switched off; otherwise any order. When everything is counted the level is
// complete: levelFail_CompleteStatusEvent(true) on the running controller.
//
// The minimap route leads to what is next: the trolley (`cropDropPoint`)
// while crops remain, then the next target in order, or the nearest open one.
//
//   {"type": "LevelGoal", "inOrder": true, "targets": ["Gate0", "Gate1", "Gate2"]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LevelDescription.h"

namespace furrow::game {

class LevelGoal : public Component, public LevelDescription {
public:
    std::vector<Ref<Object>> targets;
    bool inOrder = false;
    int cropsToUnload = 0;
    Ref<Object> cropDropPoint;  // where the trolley waits for the fork

    void onStart() override;

    // A volume has done its work; counted when it is an open target (or a
    // trolley's drop volume while crops remain).
    void count(Object& volume);
    int done() const;
    int total() const { return cropsToUnload + static_cast<int>(targets.size()); }
    bool met() const { return done() == total(); }
    // The targets the player can do now (all uncounted ones; with inOrder only
    // the next), and where the route leads: what the minimap shows.
    std::vector<Object*> openTargets() const;
    Object* heading() const { return heading_.get(); }

    void describe(LevelInfo& info) const override { info.tasks = total(); }
    static void reflect(Reflector<LevelGoal>& r);

private:
    bool isOpen(size_t target) const;
    void arm();
    void showProgress() const;
    void reroute();
    std::vector<bool> counted_;
    int crops_ = 0;
    bool finished_ = false;
    Ref<Object> heading_;
};

}  // namespace furrow::game
