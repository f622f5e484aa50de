#pragma once
// Marks what the autoplay bot may do with a piece of the level screen, the way
// a player reads it: a button to press once it shows (after a player's
// glance), a button to hold down while a mark under it shows (raising a
// loaded fork), a panel during which nothing is touched (a loading wait), the
// complete and failed screens, and the reset button for when the tractor is
// stuck. The bot knows no level and no screen by name, only these marks.
//
//   {"prefab": "ui/button_wide", "name": "OkButton", "components": [{"type": "AutoplayHint"}], ...}
//   {"type": "AutoplayHint", "kind": "Wait"}
#include "engine/core/Component.h"

namespace furrow::game {

class AutoplayHint : public Component {
public:
    enum class Kind {
        Press,    // press this button once it has been on screen for reactSeconds
        Wait,     // while this is shown, leave the controls alone
        Done,     // the level is won once this shows
        Fail,     // the level is lost once this shows
        Unstuck,  // press when the vehicle is stuck and backing off did not free it
        Next,     // attract mode: press to go on to the next level
        Hold,     // while this is shown, hold down the button it sits on (or under) and stay put
    };

    Kind kind = Kind::Press;
    float reactSeconds = 0.4f;  // how long a player looks at a button before pressing it

    static void reflect(Reflector<AutoplayHint>& r);
};

}  // namespace furrow::game
