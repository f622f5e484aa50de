#pragma once
// One level of the gameplay scene: spawn points, whether it starts on foot or
// at the wheel, the optional time limit and the chain of checkpoint tasks.
// Exactly one task is current; its trigger volumes and arrows are shown and
// the minimap route leads to its destination.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LevelDescription.h"
#include "game/state/GameEnums.h"

namespace furrow::game {

class TimerScript;

// What the instruction panel's picture shows for a task.
enum class TaskIcon { Drive, Board, Tool, Seeds, Crop, Goods, Passengers, Finish, Water, Logs };

struct TaskDetails {
    bool includeCutScene = false;
    std::string dialogues;
    Ref<Object> levelTaskTriggers;
    Ref<Object> levelTaskCutScene;
    Ref<Object> levelTaskArrowPaths;
    Ref<Object> map_DesPoint;
    TaskIcon icon = TaskIcon::Drive;  // the picture of the task's instruction

    static void reflect(Reflector<TaskDetails>& r);
};

class LevelMeta : public Component, public LevelDescription {
public:
    // The level's name in lists and on the level screen ("Plough the north field").
    std::string title;
    Ref<Object> truckPos;
    Ref<Object> truckSpawnPosToLoad;
    Ref<Object> tpPos;
    ControlType controlType = ControlType::TP_Control;
    std::vector<TaskDetails> levelTasks;
    bool isTimeOn = false;
    float timeAlotedPerLevel = 0.0f;
    Ref<TimerScript> timerScript;
    int checkPointnum = 0;

    void onStart() override;
    void UpdateLevelCheckpoint();
    // The current task, or null when the level data has none at checkPointnum.
    TaskDetails* currentTask();
    void describe(LevelInfo& info) const override;

    static void reflect(Reflector<LevelMeta>& r);

private:
    void showTask(TaskDetails& task, bool shown);
    void routeTo(const TaskDetails& task);
    Sequence JoystickHint();
};

// A coin pick-up: the player's first entry pays 15 coins; the pick-up is then gone.
class CheckPoint : public Component {
public:
    static constexpr int kCoins = 15;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflector<CheckPoint>& r);
};

}  // namespace furrow::game
