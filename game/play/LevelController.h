#pragma once
// What the pieces of a level (the farm-task volumes, the timer, the level
// definitions, the action and result pieces) ask of the controller running
// the level, whichever it is: the task-chain controller of the first three
// modes or the level-model controller of the fourth. They reach it through
// the hub (Game_Controller::ref_LevelController) and never by type name.
//
// A level moves through one phase at a time:
//   Loading -> OpeningCutScene (first run only) -> Playing <-> Paused -> Won | Failed
// Won and Failed end it; the timer stops and the buttons stay hidden.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class TimerScript;

enum class LevelPhase { Loading, OpeningCutScene, Playing, Paused, Won, Failed };

// The on-screen action buttons that farm tasks offer.
enum class ActionButton { Ride, Dismount, Reset, Attach, Release };

class LevelController : public Component {
public:
    LevelPhase phase() const { return phase_; }
    bool isOver() const { return phase_ == LevelPhase::Won || phase_ == LevelPhase::Failed; }
    bool GameOver() const { return phase_ == LevelPhase::Failed; }
    bool GameCompleted() const { return phase_ == LevelPhase::Won; }
    // The level is lost or won as of now, before the result sequence shows it
    // (the water, the revive ring, the finish). An ended level keeps its end.
    void markFailed() { endAs(LevelPhase::Failed); }
    void markCompleted() { endAs(LevelPhase::Won); }
    // A failed level taken up again where it stopped (a revive from the
    // failed screen); false when the level had not failed.
    bool reviveFromFailure() {
        if (phase_ != LevelPhase::Failed) return false;
        phase_ = LevelPhase::Playing;
        return true;
    }
    // The pause panel: Paused until resumed, then back to the phase it interrupted.
    void setPaused(bool paused);
    bool paused() const { return phase_ == LevelPhase::Paused; }

    // The gameplay buttons, hidden and shown together.
    virtual void hideButtons() = 0;
    virtual void ShowControls() = 0;
    // The result sequence: true = won, false = failed.
    virtual void levelFail_CompleteStatusEvent(bool won) = 0;

    // An action button; a controller without that button ignores it.
    virtual void showActionButton(ActionButton, bool /*shown*/) {}
    // The level's countdown (on the controller's object), or null.
    virtual TimerScript* levelTimer() = 0;
    // The level definition has started: the loading screen goes.
    virtual void levelStarted() {}
    // The minimap route leads to `destination` (the current task's target).
    virtual void routeTo(Object* /*destination*/) {}
    // Which way the route leads from where the player is now (flat, unit
    // length), or nothing when there is no route.
    virtual std::optional<glm::vec3> routeHeading() const { return std::nullopt; }
    // The minimap route in world positions, from where the player is now to
    // the current destination; empty when there is none.
    virtual std::vector<glm::vec3> route() const { return {}; }
    // Which level of its list the controller plays (0-based), and how many it has.
    virtual int levelIndex() const = 0;
    virtual int levelCount() const = 0;
    // The joystick hint of a level that starts on foot.
    virtual void playJoystickHint() {}
    // The seed shop of the current level opens (the shop spot was driven into).
    virtual void OpenShopPanel() {}
    // A coin checkpoint paid `coins`: the coin counter runs.
    virtual void delayedCoinAdder(int /*coins*/) {}
    // An instruction was closed: the level's countdown is armed (or disarmed) anew.
    virtual void HandleTimer() {}

    // The question the farm-task volumes ask where the fourth mode's levels
    // treat them differently: true for a controller whose levels are chains
    // of checkpoint tasks (the volumes then show the next instruction and
    // move the chain on), false for the level-model controller, whose levels
    // end on a goal instead.
    virtual bool runsTaskChain() const { return true; }
    // A farm-task volume has done its work for the player (a spot parked in,
    // goods taken on or handed over, a crop set down, a gate passed). The
    // level-model controller counts it towards its level's goal.
    virtual void volumeDone(Object& /*volume*/) {}
    // Where the level ends on a goal: what it still asks of the player (its
    // open targets, as the minimap and the markers show them) and how far
    // along it is ("2 of 5 done"); nothing for a task chain.
    virtual std::vector<Object*> goalTargets() const { return {}; }
    virtual std::string goalProgress() const { return {}; }
    // Before the controller's object is activated: the object whose children,
    // in order, are the levels it plays (the controller switch hands it over).
    virtual void useLevels(Object* container) = 0;

    static void reflect(Reflector<LevelController>& r);

protected:
    void setPhase(LevelPhase p) { phase_ = p; }
    // The creation step every controller runs: the first live one is the hub's.
    void registerWithHub();

private:
    void endAs(LevelPhase p) {
        if (!isOver()) phase_ = p;
    }
    LevelPhase phase_ = LevelPhase::Loading;
    LevelPhase resumeTo_ = LevelPhase::Playing;
};

// The controller of the running level, or null outside a level.
LevelController* levelController();

// True unless the running controller's levels end on a goal rather than a
// task chain (without a controller: the task-chain modes' behaviour).
bool taskChainLevel();

// Which way a route leads from its first point (flat, unit length): the first
// point far enough along to give a direction; nothing for a route too short.
std::optional<glm::vec3> headingAlong(const std::vector<glm::vec3>& route);

}  // namespace furrow::game
