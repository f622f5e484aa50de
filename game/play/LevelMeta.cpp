#include "game/play/LevelMeta.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/play/GamePlayManager.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/PlayerManager.h"
#include "game/play/TimerScript.h"
#include "game/state/Game_Controller.h"
#include "game/state/Prefs.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow::game {

void TaskDetails::reflect(Reflector<TaskDetails>& r) {
    r.field("includeCutScene", &TaskDetails::includeCutScene)
        .field("dialogues", &TaskDetails::dialogues)
        .field("levelTaskTriggers", &TaskDetails::levelTaskTriggers)
        .field("levelTaskCutScene", &TaskDetails::levelTaskCutScene)
        .field("levelTaskArrowPaths", &TaskDetails::levelTaskArrowPaths)
        .field("map_DesPoint", &TaskDetails::map_DesPoint);
}

void LevelMeta::reflect(Reflector<LevelMeta>& r) {
    r.field("truckPos", &LevelMeta::truckPos)
        .field("truckSpawnPosToLoad", &LevelMeta::truckSpawnPosToLoad)
        .field("tpPos", &LevelMeta::tpPos)
        .field("controlType", &LevelMeta::controlType)
        .field("levelTasks", &LevelMeta::levelTasks)
        .field("isTimeOn", &LevelMeta::isTimeOn)
        .field("timeAlotedPerLevel", &LevelMeta::timeAlotedPerLevel)
        .field("timerScript", &LevelMeta::timerScript)
        .field("checkPointnum", &LevelMeta::checkPointnum);
    r.op("UpdateLevelCheckpoint", &LevelMeta::UpdateLevelCheckpoint);
}

TaskDetails* LevelMeta::currentTask() {
    if (checkPointnum < 0 || checkPointnum >= static_cast<int>(levelTasks.size())) return nullptr;
    return &levelTasks[static_cast<size_t>(checkPointnum)];
}

void LevelMeta::showTask(TaskDetails& task, bool shown) {
    setActive(task.levelTaskTriggers, shown);
    setActive(task.levelTaskArrowPaths, shown);
}

void LevelMeta::routeTo(const TaskDetails& task) {
    GamePlayManager* gm = GamePlayManager::Ins.get();
    if (gm && gm->_minimapRoutes) gm->_minimapRoutes->setDestination(task.map_DesPoint);
}

void LevelMeta::onStart() {
    Game_Controller* hub = Game_Controller::Instance();
    if (hub) hub->ref_LevelMeta = Ref<LevelMeta>(this);
    GamePlayManager* gm = GamePlayManager::Ins.get();
    if (!timerScript && gm) timerScript = Ref<TimerScript>(gm->object().getComponent<TimerScript>());
    if (timerScript) timerScript->time = timeAlotedPerLevel;

    if (TaskDetails* task = currentTask()) {
        showTask(*task, true);
        routeTo(*task);
    }
    if (gm) setActive(gm->loadingPanel, false);
    if (hub && hub->ref_InstructionManager_CropMode) hub->ref_InstructionManager_CropMode->ShowInstructionText(0, 0);
    PlayerManager* pm = hub ? hub->ref_PlayerManager.get() : nullptr;
    if (controlType == ControlType::TP_Control) {
        if (pm) {
            pm->InitilizeDriver(tpPos.get());
            pm->InitilizeIdleVehicle(truckPos.get());
        }
        if (Prefs::getInt("JoystickTutorial") == 0) startSequence(JoystickHint());
    } else if (pm) {
        pm->InitilizeVehicle(truckPos.get());
        // At the wheel from the start: the tractor must be drivable too.
        pm->RideVehicle();
    }
}

Sequence LevelMeta::JoystickHint() {
    co_await wait(1.0f);
    GamePlayManager* gm = GamePlayManager::Ins.get();
    if (!gm) co_return;
    if (Object* stick = gm->joystick.get())
        if (const TypeInfo* tween = TypeRegistry::global().find("TweenAnimation"))
            if (Component* anim = stick->getComponent(*tween)) anim->call("Play");
    setActive(gm->joyStickArrow, true);
}

void LevelMeta::UpdateLevelCheckpoint() {
    TaskDetails* task = currentTask();
    if (task) {
        showTask(*task, false);
        if (task->includeCutScene) setActive(task->levelTaskCutScene, false);
    }
    if (checkPointnum + 1 >= static_cast<int>(levelTasks.size())) {
        // The level data has no next task; keep the chain where it is rather than run off its end.
        logError("level {} has no task after {}", object().name(), checkPointnum);
        return;
    }
    ++checkPointnum;
    if (TaskDetails* next = currentTask()) {
        showTask(*next, true);
        routeTo(*next);
    }
}

void CheckPoint::reflect(Reflector<CheckPoint>&) {}

void CheckPoint::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player") return;
    if (object().destroyPending()) return;  // paid already this frame
    if (GamePlayManager* gm = GamePlayManager::Ins.get()) gm->delayedCoinAdder(kCoins);
    engine().destroy(object());
}

}  // namespace furrow::game
