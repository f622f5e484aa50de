#pragma once
// The bodies the player controls in a level, the farmer on foot, the selected
// tractor and, at a crop yard, the fork-lifter, and the switch between them:
// which is shown, which physics moves, which controls and camera are live,
// and which carries the player's minimap marker.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/FollowCamera.h"

namespace furrow::game {

class PlayerManager : public Component {
public:
    Ref<Object> tpCharacter;
    std::vector<Ref<Object>> allTrucks;
    Ref<Object> currentTruck;
    Ref<Object> miniMapPlayerIndicator;
    Ref<Object> tpControls;
    Ref<Object> truckControls;
    Ref<Object> forkLifterControls;  // the fork's up and down buttons
    Ref<Object> forkLifter;          // the scene's fork-lifter (hidden until a crop task needs it)
    Ref<Object> tpCam;
    Ref<FollowCamera> truckCam;
    Ref<Object> tpPos;
    Ref<Object> truckPos;
    bool moveLifterUp = false;
    bool moveLifterDown = false;

    void onCreate() override;

    void InitilizeDriver(Object* pos);
    void InitilizeIdleVehicle(Object* pos);
    void RideVehicle();
    void InitilizeVehicle(Object* pos);
    void AfterCropLoaded();
    void AfterOrderCompletion();
    // The player's driving controls: shown, they drive whichever vehicle is
    // live (pedals, wheel and keys alike); off, they are hidden and nothing
    // the player presses moves it. Through the vehicle kit's switch, which
    // would otherwise show the widgets again on its next frame.
    void showTruckControls(bool shown);
    void LiftForkUp(bool status) { moveLifterUp = status; }
    void LetForkDown(bool status) { moveLifterDown = status; }
    // The player drives the fork-lifter from `pos`; the tractor stays parked
    // with its trolley ready for the crop.
    void InitilizeForkLifter(Object* pos);
    // The fork-lifter is put away (hidden, kept for the next crop); the
    // driving camera and the minimap marker follow the tractor again.
    void DestroyForkLifter();

    static void reflect(Reflector<PlayerManager>& r);

private:
    void moveMarkerTo(Object* owner);
    void followWithDrivingCamera(Object* target, const FollowCamera::View& view);
    Sequence MarkerStep(Ref<Object> owner);
    SequenceHandle markerStep_;
    // The driving camera's view of the tractor while the fork-lifter has it.
    std::optional<FollowCamera::View> tractorView_;
};

// Shows the opening cut scene variant of the selected tractor.
class HandleCutScenesBusses : public Component {
public:
    std::vector<Ref<Object>> allBussesCutScene;
    Ref<Object> currentCutScene;

    void onStart() override;
    static void reflect(Reflector<HandleCutScenesBusses>& r);
};

}  // namespace furrow::game
