#include "game/tasks/TaskLinks.h"

#include "engine/physics/Collider.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/state/Game_Controller.h"
#include "game/util/CoroutineHandler.h"

namespace furrow::game {

bool fourthMode() {
    auto* hub = Game_Controller::Instance();
    return hub && hub->Mode == ModeType::Mode_4;
}

void runOnLevel(Sequence s) {
    if (LevelController* c = levelController()) c->startSequence(std::move(s));
    else CoroutineHandler::StartStaticCoroutine(std::move(s));
}

void showMessage(int n) {
    if (auto* m = level::messages()) m->ShowInstructionText(n, n);
}

void advanceTask() {
    if (LevelMeta* l = level::meta()) l->UpdateLevelCheckpoint();
}

void setVolumeEnabled(Object& volume, bool enabled) {
    if (auto* box = volume.getComponent<BoxCollider>()) box->setEnabled(enabled);
}

bool volumeEnabled(Object& volume) {
    auto* box = volume.getComponent<BoxCollider>();
    return box && box->enabled();
}

void showConfetti(Object* vehicle) {
    if (vehicle && !vehicle->children().empty()) vehicle->children().front()->setActive(true);
}

}  // namespace furrow::game
