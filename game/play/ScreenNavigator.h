#pragma once
// A stand-in for a new player who finds the way only by looking at the
// screen. It knows nothing of the level, the route or the farm: it reads what
// the HUD shows (the direction pointer's arrow as drawn, its distance in
// metres and colour, the speedometer, which controls are up, the instruction
// text) and works the keyboard like a person, each key fully down or up and
// a quarter of a second late (reactionTime):
//   - at the wheel it steers towards where the arrow points on the screen
//     (A, D), keeps a pace (W, S) that eases off for a sharp bearing or a
//     waypoint coming up and creeps onto the destination on the last leg;
//   - on foot it turns towards the arrow and walks (A, D, W);
//   - stuck (GAS held, no speed) it backs off with the wheel over, and after
//     two tries presses the reset button;
//   - in the fork-lifter, told to raise the fork, it holds R once the load is
//     on (the arrow leads on to somewhere else).
// The buttons and panels (RIDE, ATTACH, OK, the waiting panels) are the
// autoplay bot's: it presses what a player would press.
//
//   { "type": "ScreenNavigator", "pointer": "/RoutePointer/Arrow",
//     "distance": "/UI/HUD/PointerSpot/Distance", "speed": "/UI/HUD/DriveControls/Speedometer/Value",
//     "driveControls": "/UI/HUD/DriveControls", "instruction": "/UI/HUD/InstructionBar/Text",
//     "forkUp": "/UI/HUD/ForkControls/ForkUp", "reset": "/UI/HUD/ResetButton", "cover": "/UI/Fader" }
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::ui {
class Image;
class Text;
}

namespace furrow::game {

class ScreenNavigator : public Component {
public:
    Ref<Object> pointer;        // the direction pointer's arrow, as drawn in the view
    Ref<ui::Text> distance;     // its distance, "120 m"
    Ref<ui::Text> speed;        // the speedometer, "18 km/h"
    Ref<Object> driveControls;  // the pedals: up while driving
    Ref<ui::Text> instruction;  // the instruction bar
    Ref<Object> forkUp;         // the ▲ FORK button: up in the fork-lifter
    Ref<Object> reset;          // the reset button
    Ref<ui::Image> cover;       // the fader's black: nothing shows under it
    bool engaged = false;
    float reactionTime = 0.25f;   // s from seeing to the keys moving
    float steerDeadband = 6.0f;   // degrees of bearing let be
    float cruiseKmh = 24.0f;      // pace with the way straight ahead
    float cornerKmh = 11.0f;      // pace for a sharp bearing or a waypoint coming up
    float approachKmh = 5.0f;     // pace onto the destination
    float slowWithin = 12.0f;     // metres to a waypoint at which to slow for its turn
    float stuckSeconds = 2.5f;    // GAS held this long without moving: stuck
    float backOffSeconds = 2.0f;
    float liftSeconds = 3.5f;     // R held this long raises the fork all the way

    void Engage(bool on);
    void onUpdate() override;
    void onDisable() override;
    static void reflect(Reflector<ScreenNavigator>& r);

    // The number in "120 m" or "18 km/h"; empty when the text holds none.
    static std::optional<float> leadingNumber(std::string_view text);

    // What the screen shows now.
    struct Seen {
        bool pointer = false;      // the arrow is up
        float bearing = 0.0f;      // degrees it points on the screen: 0 up, + right, ±180 down
        std::optional<float> metres;
        bool lastLeg = false;      // drawn in the destination's colour
        bool driving = false;      // the pedals are up
        float kmh = 0.0f;
        bool forkShown = false;
        std::string instruction;
    };
    Seen look() const;

private:
    struct Keys {
        double time = 0.0;
        bool w = false, s = false, r = false;
        int steer = 0;  // -1 A, 0 none, 1 D
    };
    Keys decide(const Seen& seen, double now);
    void steerTowards(float bearing, Keys& k) const;
    void drive(const Seen& seen, double now, Keys& k);
    void walk(const Seen& seen, double now, Keys& k);
    bool unstick(const Seen& seen, double now, Keys& k);
    void press(const Keys& k);
    void releaseKeys();

    std::deque<Keys> pending_;  // decided, waiting out the reaction time
    Keys held_;                 // the keys down now
    std::optional<double> stuckSince_;  // since when GAS or W has got nowhere
    double backingUntil_ = 0.0;         // backing off until then
    int backOffs_ = 0;                  // tries since the last progress
    std::optional<float> bestMetres_;   // nearest the arrow's waypoint has come on foot
    std::optional<float> lastMetres_;   // the distance shown a moment ago
    double liftUntil_ = 0.0;            // holding R until then
};

}  // namespace furrow::game
