#pragma once
// The seed shop inside a level: driving into the shop spot covers the screen
// while the tractor brakes hard, then the shop panel opens. Taking the seeds
// costs nothing; after a fixed confirmation time the panel closes, driving
// resumes, the next instruction is typed and the task chain advances. While
// the screen is covered the tractor is turned where it stopped to face the
// way on to the next task, so the player drives off without turning round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class SeedShop : public Component {
public:
    static constexpr float kConfirmSeconds = 5.02f;  // game time from the press to the panel closing
    static constexpr float kNotEnoughSeconds = 3.5f;
    static constexpr float kBrakingDrag = 5.0f, kShopDrag = 1.0f, kDrivingDrag = 0.01f;

    Ref<Object> shopPanel;
    Ref<Object> notEnoughCoinsPanel;

    void OpenShopPanel();
    // The take-seeds button; a press while the seeds are being taken is ignored.
    void BuySeedBtnClicked();
    // The take-seeds button pressed from the keyboard's action key, as the
    // other action buttons are; false when the shop panel is not up.
    bool pressShownAction();
    void NotEnoughCoins();
    void DisableNotEnoughPanel();
    bool taking() const { return taking_.running(); }

    static void reflect(Reflector<SeedShop>& r);

private:
    Sequence Open();
    void faceTheWayOn();
    Sequence TakeSeeds();
    Sequence NotEnough();
    SequenceHandle taking_;
};

}  // namespace furrow::game
