#pragma once
// The phone's back key on one screen (Escape on a desktop): it closes the
// top panel, otherwise goes one screen back, otherwise leaves the game.
//
// `panels` are listed bottom to top; the last one shown is closed through its
// step's calls. With no panel up, `onBack` runs (the screen's own back
// operation); a screen with nothing behind it sets `quitOnBack` instead.
// The key is ignored in the frame after a text field was being edited: on a
// phone that press only puts the keyboard away.
//
//   {"type": "BackKey", "onBack": [{"target": "/Menu", "component": "MainMenu_Manager", "op": "OpenExitDialouge"}],
//    "panels": [{"panel": "/UI/Exit", "close": [{"target": "/Menu", "op": "QuitNobtn"}]}]}
#include <vector>

#include "engine/core/Component.h"
#include "game/frontend/BackStep.h"

namespace furrow::game {

class BackKey : public Component {
public:
    std::vector<BackStep> panels;
    std::vector<ui::UiCall> onBack;
    bool quitOnBack = false;

    void onUpdate() override;
    void onLateUpdate() override;

    // What one press of the back key does now.
    void press();

    static void reflect(Reflector<BackKey>& r);

private:
    bool editing_ = false;
};

}  // namespace furrow::game
