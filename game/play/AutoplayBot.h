#pragma once
// The autoplay bot: plays a level the way a player would, only through input.
// It closes instruction panels and presses each action button as it appears
// (everything marked with an AutoplayHint), holds a button down while its
// hold mark shows, waits out waiting panels, walks
// or drives along the minimap route with the Autopilot's steering, backs off
// when the tractor is stuck, and knows the level is won or lost from the
// complete and failed screens. It knows no level by name, so a level a
// player can finish, it finishes.
//
//   { "type": "AutoplayBot", "pilot": "/Game" }   // off until engaged
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/AutoplayHint.h"
#include "game/play/ScreenNavigator.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/HumanDriver.h"

namespace furrow::game {

// Who moves the tractor and the farmer while the bot plays.
enum class AutoplayDriver {
    Autopilot,  // walks and drives along the minimap route with a stick's precision
    Keyboard,   // drives with the keyboard driver model along the route (walking stays the Autopilot's)
    Screen,     // walks and drives with keys by what the screen shows (ScreenNavigator), knowing no route
};

// Whether this run plays itself (furrow --autoplay, the script's `autoplay on`):
// each level scene's bot engages at its start when this says so.
struct AutoplayRequest {
    bool on = false;
    bool attract = false;
    AutoplayDriver driver = AutoplayDriver::Autopilot;
};

class AutoplayBot : public Component {
public:
    enum class Outcome { Playing, Won, Lost };

    Ref<Autopilot> pilot;
    // The keyboard driver model (keys fully on or off, a quarter of a second
    // late), for AutoplayDriver::Keyboard.
    Ref<HumanDriver> keyboard;
    // The player who only looks at the screen, for AutoplayDriver::Screen.
    Ref<ScreenNavigator> navigator;
    AutoplayDriver driver = AutoplayDriver::Autopilot;
    bool engaged = false;
    bool attract = false;      // go on to the next level after each win (the window's attract mode)
    float stuckSeconds = 3.0f; // no progress for this long with the route ahead: stuck

    void Engage(bool on);
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    Outcome outcome() const { return outcome_; }
    // Where the bot is: the mode, level and task, the text of that task, and
    // where the tractor or farmer stands; for reports of a stuck level.
    std::string where() const;

    static void reflect(Reflector<AutoplayBot>& r);

    // Asks every level of this run to play itself (or not), and engages the
    // bot of the running level, if there is one.
    static void request(Engine& engine, bool on, bool attract = false, AutoplayDriver driver = AutoplayDriver::Autopilot);

    // Plays on simulated frames of `frameTime` until the level is won or lost
    // or `limitSeconds` of game time have passed; the outcome (Playing when
    // the limit ran out).
    static Outcome playHeadless(Engine& engine, double frameTime, double limitSeconds);

private:
    struct Seen {
        double since = 0;  // real time it has been on screen since
        bool pressed = false;
    };
    void refreshHints();
    bool shown(const AutoplayHint& h) const;
    bool pressButtons(double now);
    bool hold(const AutoplayHint& h);
    void drive(double now);
    void backOff(double now);
    void releaseControls();
    void stopDrivers();
    Object* body() const;

    Outcome outcome_ = Outcome::Playing;
    std::vector<Ref<AutoplayHint>> hints_;
    unsigned long long hintsScene_ = ~0ull;
    std::unordered_map<const AutoplayHint*, Seen> seen_;
    std::unordered_map<const AutoplayHint*, Ref<Object>> held_;  // buttons held down, by their mark
    glm::vec3 lastPos_{0.0f};
    double lastProgress_ = 0;
    double backingUntil_ = 0;
    int backOffs_ = 0;
};

}  // namespace furrow::game
