/*
 * Runs a stop at the seed shop as two timed sequences that share the truck's drag and controls.
 * Opening takes the controls away and raises the drag, then, once the fade-out's second has
 * passed, turns the truck and shows the panel. Taking the seeds waits, hides the panel, gives the
 * controls and the driving drag back and moves the checkpoint on. The truck is looked up afresh at
 * each step, not kept across the waits.
 */
#include "game/play/SeedShop.h"

#include "engine/core/Engine.h"
#include "game/play/Bodies.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/RouteReturn.h"
#include "game/play/UIFader.h"
#include "game/sound/SoundManager.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow::game {

using level::setTruckControls;

void SeedShop::reflect(Reflector<SeedShop>& r) {
    r.field("shopPanel", &SeedShop::shopPanel).field("notEnoughCoinsPanel", &SeedShop::notEnoughCoinsPanel);
    r.op("OpenShopPanel", &SeedShop::OpenShopPanel)
        .op("BuySeedBtnClicked", &SeedShop::BuySeedBtnClicked)
        .op("NotEnoughCoins", &SeedShop::NotEnoughCoins)
        .op("DisableNotEnoughPanel", &SeedShop::DisableNotEnoughPanel);
}

void SeedShop::OpenShopPanel() {
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    setDrag(level::currentTruck(), kBrakingDrag);
    setTruckControls(false);
    startSequence(Open());
}

Sequence SeedShop::Open() {
    // As long as the fade-out started in OpenShopPanel, so the turn and the panel come as the
    // cover closes.
    co_await wait(1.0f);
    setDrag(level::currentTruck(), kShopDrag);
    faceTheWayOn();
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    setActive(shopPanel, true);
}

// The way on is the minimap's route from here to the task after the shop's
// (the shop's own task is still current while the panel is up).
void SeedShop::faceTheWayOn() {
    Object* truck = level::currentTruck();
    const LevelMeta* meta = level::meta();
    const auto* route = engine().findComponent<MinimapRoute>();
    // A negative checkPointnum has to be stopped before the cast: -1 would wrap round and, with 1
    // added, come out as task 0.
    if (!truck || !meta || !route || meta->checkPointnum < 0) return;
    const size_t next = static_cast<size_t>(meta->checkPointnum) + 1;
    // After the last task there is nowhere to face: with 5 tasks and checkPointnum 4, next is 5
    // and the truck keeps its heading.
    if (next >= meta->levelTasks.size() || !meta->levelTasks[next].map_DesPoint) return;
    const glm::vec3 at = truck->transform().position();
    const glm::vec3 to = meta->levelTasks[next].map_DesPoint->transform().position();
    if (const auto heading = headingAlong(route->routeBetween(at, to))) RouteReturn::placeAt(*truck, {at, *heading});
}

void SeedShop::BuySeedBtnClicked() {
    SoundManager::click();
    if (taking()) return;  // the seeds are on their way: one press, one task
    taking_ = startSequence(TakeSeeds());
}

// True means the panel was up, not that a new purchase began: BuySeedBtnClicked may still drop the
// press while taking() holds.
bool SeedShop::pressShownAction() {
    if (!shopPanel || !shopPanel->activeInHierarchy()) return false;
    BuySeedBtnClicked();
    return true;
}

Sequence SeedShop::TakeSeeds() {
    // The panel stays up through this wait, so repeated presses are held off by taking_ alone.
    co_await wait(kConfirmSeconds);
    setActive(shopPanel, false);
    setTruckControls(true);
    setDrag(level::currentTruck(), kDrivingDrag);
    if (auto* m = level::messages()) m->ShowInstructionText(1, 1);
    if (LevelMeta* l = level::meta()) l->UpdateLevelCheckpoint();
}

void SeedShop::NotEnoughCoins() { startSequence(NotEnough()); }

Sequence SeedShop::NotEnough() {
    setActive(notEnoughCoinsPanel, true);
    co_await wait(kNotEnoughSeconds);
    DisableNotEnoughPanel();
}

void SeedShop::DisableNotEnoughPanel() { setActive(notEnoughCoinsPanel, false); }

}  // namespace furrow::game
