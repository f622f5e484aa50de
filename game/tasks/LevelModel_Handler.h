#pragma once
// One level of the level-model controller (GameplayScript_Handler, the fourth
// mode): its objective text, its opening cut scene and its time limit, and
// where the player starts. What the level asks of the player is its
// LevelGoal, on the same object.
//
// On its first frame it hands the level's time to the controller's timer
// (shown and running with a limit, hidden and stopped without one) and puts
// the player at the wheel at `truckPos`, or, with `forkLifterPos`, into the
// fork-lifter there beside the parked tractor, whose trolley is readied.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LevelDescription.h"

namespace furrow::game {

class TimerScript;

class LevelModel_Handler : public Component, public LevelDescription {
public:
    std::string title;             // the level's name in lists
    std::string primaryObjective;  // the objective dialog's text
    bool containsCutScene = false;
    bool skipCutScene = false;     // the cut scene has been skipped
    float cutSceneDuration = 0.0f; // seconds
    // What the cut scene shows (a camera flying over the level), up while it plays.
    Ref<Object> cutScene;
    float timeAloted = 0.0f;       // seconds
    Ref<TimerScript> timerScript;  // the controller's timer when the level names none
    bool isTimeOn = false;
    Ref<Object> truckPos;          // the tractor's start (at the wheel unless forkLifterPos is set)
    Ref<Object> forkLifterPos;     // start in the fork-lifter here instead
    bool forkLifterLoaded = false; // the fork-lifter starts with a crop on its tines

    void onStart() override;

    // Starts cutSceneCalled on this level (the controller's loading sequence does).
    void playCutScene();
    // The opening cut scene: cutSceneDuration seconds, then, unless it was
    // skipped meanwhile, the buttons and the objective.
    Sequence cutSceneCalled();
    // The skip button: the cut scene ends now, the buttons and the objective show.
    void skipCutSceneHandler();
    bool cutScenePlaying() const { return cutScene_.running(); }

    void describe(LevelInfo& info) const override;
    static void reflect(Reflector<LevelModel_Handler>& r);

private:
    void startTimer();
    void placePlayer();
    void endCutScene();
    SequenceHandle cutScene_;
};

}  // namespace furrow::game
