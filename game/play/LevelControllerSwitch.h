#pragma once
// Decides which level controller runs the gameplay scene. Both controllers'
// objects start inactive; when the scene starts this reads the player's
// choice once, refuses a mode the scene has no levels for (an error line,
// and the first mode plays instead: never another mode's level in silence),
// settles that reading for the whole scene (currentChoice()), sets the hub's
// Mode from it, hands the mode's level container to the mode's controller,
// hides the screen parts only the other controller uses, and activates
// exactly one controller. Nothing else reads the stored mode.
//
//   {"type": "LevelControllerSwitch", "modes": [
//     {"controller": "/Game", "levels": "/Levels/Mode1"},
//     ...
//     {"controller": "/ModelGame", "levels": "/Levels/Mode4", "show": ["/World"],
//      "hide": ["/UI/HUD/PauseButton"]}]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

// What one mode plays: its controller, its levels (one child each, in order),
// what the scene shows for it that the controller does not show itself (the
// farm), and the screen parts of the other controller that stay hidden.
struct ModeController {
    Ref<Object> controller;
    Ref<Object> levels;
    std::vector<Ref<Object>> show;
    std::vector<Ref<Object>> hide;

    static void reflect(Reflector<ModeController>& r);
};

class LevelControllerSwitch : public Component {
public:
    std::vector<ModeController> modes;  // index = mode - 1

    void onCreate() override;

    // The mode the scene plays for a chosen one: the same one when it has a
    // controller and levels here, otherwise the first mode (logged).
    int playableMode(int chosen) const;

    static void reflect(Reflector<LevelControllerSwitch>& r);

private:
    const ModeController* entry(int mode) const;
};

}  // namespace furrow::game
