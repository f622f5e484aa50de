#pragma once
// The action buttons of the level screen: board the tractor, get off it, put
// it back on its way, and attach or release the tool the current tool area
// offers. Each hides its change behind the screen fader; boarding and the
// tool actions finish the current task and type the next instruction.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LevelController.h"

namespace furrow::game {

class VehicleActions : public Component {
public:
    static constexpr float kResetLock = 0.5f;    // real seconds the reset button stays locked

    Ref<Object> resetBtn;
    Ref<Object> rideTractorBtn;
    Ref<Object> dismountTractorBtn;
    Ref<Object> attachToolBtn;
    Ref<Object> releaseToolBtn;

    void RideTractor();
    void DismountTractor();
    void ResetCurrentVehicle();
    void PlayAttachAnim();
    void PlayDettachAnim();
    void AttachDettachTool(bool status);
    void EnableTool();
    void DisableTool();

    Ref<Object>& button(ActionButton which);
    bool shown(ActionButton which);
    // The action button on screen, pressed from the keyboard's action key; false when none is shown.
    bool pressShownAction();
    // The reset button pressed from its key; false while the button is not shown.
    bool pressReset();

    static void reflect(Reflector<VehicleActions>& r);

private:
    Sequence Ride();
    Sequence Dismount();
    Sequence EnableToolSteps();
    Sequence ResetLock();
    void putBackOnTheWay(Object& vehicle);
};

}  // namespace furrow::game
