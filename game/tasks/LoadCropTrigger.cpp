#include "game/tasks/LoadCropTrigger.h"

#include "engine/physics/Collider.h"
#include "game/play/ForkLifter.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

void LoadCropTrigger::reflect(Reflector<LoadCropTrigger>& r) {
    r.field("cropToLoad", &LoadCropTrigger::cropToLoad).field("routeAfterPickUp", &LoadCropTrigger::routeAfterPickUp);
}

void LoadCropTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != kForkTag) return;
    ForkLifter* lifter = other.object().getComponentInParent<ForkLifter>();
    const std::string& own = object().tag();
    if (own == kPickUpTag && taskChainLevel()) pickUp(lifter);
    else if (own == kDropTag) setDown(lifter);
}

void LoadCropTrigger::pickUp(ForkLifter* lifter) {
    // The tines hold one crop: a loaded fork leaves the next one where it is.
    if (lifter && lifter->carrying()) return;
    setActive(cropToLoad, false);
    if (lifter) lifter->takeLoad();
    if (routeAfterPickUp)
        if (LevelController* c = levelController()) c->routeTo(routeAfterPickUp.get());
    object().setActive(false);
}

void LoadCropTrigger::setDown(ForkLifter* lifter) {
    // One crop, one unloading: the fork leaving and touching again during the
    // fade must not hand the crop over (and move the task chain on) twice.
    if (unloading_) return;
    const bool modelLevel = !taskChainLevel();
    // In the task-chain modes the fork has to bring a crop; the fourth mode's
    // pick-up volumes never put one on it.
    if (!modelLevel && !(lifter && lifter->carrying())) return;
    unloading_ = true;
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    Ref<LoadCropTrigger> self(this);
    runOnLevel(modelLevel ? UnloadCrop(self, Ref<ForkLifter>(lifter)) : CropModeUnloadCrop(self, Ref<ForkLifter>(lifter)));
}

Sequence LoadCropTrigger::UnloadCrop(Ref<LoadCropTrigger> self, Ref<ForkLifter> lifter) {
    co_await wait(1.0f);
    if (lifter) lifter->dropLoad();
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = level::players()) pm->AfterCropLoaded();
    if (!self) co_return;
    self->unloading_ = false;
    if (LevelController* c = levelController()) c->volumeDone(self->object());
}

Sequence LoadCropTrigger::CropModeUnloadCrop(Ref<LoadCropTrigger> self, Ref<ForkLifter> lifter) {
    co_await wait(1.0f);
    if (lifter) lifter->dropLoad();
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = level::players()) pm->AfterCropLoaded();
    showMessage(3);
    advanceTask();
    if (self) self->unloading_ = false;
}

}  // namespace furrow::game
