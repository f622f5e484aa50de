/*
 * Starts a level and moves it along its chain of tasks. onStart registers the level with the hub,
 * sets the timer, shows the current task and puts the player on foot or at the wheel; after that
 * UpdateLevelCheckpoint hides the finished task and shows the next. checkPointnum is the one piece
 * of state that says where the chain stands, and currentTask turns it into a task or null. Coin
 * pick-ups are independent of the chain and pay through the level controller.
 */
#include "game/play/LevelMeta.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/play/LevelController.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/PlayerManager.h"
#include "game/play/TimerScript.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow::game {

void TaskDetails::reflect(Reflector<TaskDetails>& r) {
    r.field("includeCutScene", &TaskDetails::includeCutScene)
        .field("dialogues", &TaskDetails::dialogues)
        .field("levelTaskTriggers", &TaskDetails::levelTaskTriggers)
        .field("levelTaskCutScene", &TaskDetails::levelTaskCutScene)
        .field("levelTaskArrowPaths", &TaskDetails::levelTaskArrowPaths)
        .field("map_DesPoint", &TaskDetails::map_DesPoint)
        .field("icon", &TaskDetails::icon);
}

void LevelMeta::reflect(Reflector<LevelMeta>& r) {
    r.field("title", &LevelMeta::title)
        .field("truckPos", &LevelMeta::truckPos)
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
    // checkPointnum can be set from level data, so it is checked against both ends: three tasks
    // allow 0 to 2, an empty list allows none.
    if (checkPointnum < 0 || checkPointnum >= static_cast<int>(levelTasks.size())) return nullptr;
    return &levelTasks[static_cast<size_t>(checkPointnum)];
}

void LevelMeta::describe(LevelInfo& info) const {
    info.title = title;
    info.tasks = static_cast<int>(levelTasks.size());
    // A time set in the data counts only with isTimeOn; otherwise timeLimit is left untouched.
    if (isTimeOn) info.timeLimit = timeAlotedPerLevel;
}

void LevelMeta::showTask(TaskDetails& task, bool shown) {
    setActive(task.levelTaskTriggers, shown);
    setActive(task.levelTaskArrowPaths, shown);
}

void LevelMeta::routeTo(const TaskDetails& task) {
    if (LevelController* c = levelController()) c->routeTo(task.map_DesPoint.get());
}

void LevelMeta::onStart() {
    Game_Controller* hub = Game_Controller::Instance();
    hub->ref_LevelMeta = Ref<LevelMeta>(this);
    LevelController* controller = levelController();
    // A timer set in the level data wins over the controller's.
    if (!timerScript && controller) timerScript = Ref<TimerScript>(controller->levelTimer());
    if (timerScript) timerScript->time = timeAlotedPerLevel;

    if (TaskDetails* task = currentTask()) {
        showTask(*task, true);
        routeTo(*task);
    }
    if (controller) controller->levelStarted();
    if (hub->ref_InstructionManager_CropMode) hub->ref_InstructionManager_CropMode->ShowInstructionText(0, 0);
    PlayerManager* pm = hub->ref_PlayerManager.get();
    if (controlType == ControlType::TP_Control) {
        if (pm) {
            // On foot: the driver goes to tpPos and the tractor waits at truckPos.
            pm->InitilizeDriver(tpPos.get());
            pm->InitilizeIdleVehicle(truckPos.get());
        }
        if (keys::JoystickTutorial.get() == 0) startSequence(JoystickHint());
    } else if (pm) {
        pm->InitilizeVehicle(truckPos.get());
        // At the wheel from the start: the tractor must be drivable too.
        pm->RideVehicle();
    }
}

Sequence LevelMeta::JoystickHint() {
    co_await wait(1.0f);
    // Looked up after the wait, since the controller may have gone in that second.
    if (LevelController* c = levelController()) c->playJoystickHint();
}

void LevelMeta::UpdateLevelCheckpoint() {
    TaskDetails* task = currentTask();
    if (task) {
        showTask(*task, false);
        if (task->includeCutScene) setActive(task->levelTaskCutScene, false);
    }
    // With three tasks the step from 1 to 2 passes (2 < 3) and a step from 2 is refused (3 >= 3).
    // By then the last task's triggers and arrows are already hidden.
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
    if (LevelController* c = levelController()) c->delayedCoinAdder(kCoins);
    // The object outlives this call until the destroy is carried out, which is why the check above
    // is needed when two of the player's colliders enter in one frame.
    engine().destroy(object());
}

}  // namespace furrow::game
