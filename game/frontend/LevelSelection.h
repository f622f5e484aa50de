#pragma once
// One mode's level panel in the selection scene: a button per level of the
// mode, shown unlocked, locked, or as the next level to unlock (with its
// unlock-by-video mark), the highlighted level, and the short loading panel
// that leads to the vehicle store once a level is chosen. Each time it is
// shown it reads the mode's progress key (`UnlockedLevelsPref`) and hands
// that key's name to the hub, so a finished level raises the right count.
//
// The buttons are the children of `levelsParent`, one per level the gameplay
// scene has for `mode` (the level catalog); when there are fewer children than
// levels, copies of `levelButtonPrefab` are added, named Level<i>. A level
// button's children, by position: 0 the lock, 1 the highlight, 2 the unlock
// mark (first locked level only), 3 the unlocked face; every Text named
// `numberLabel` inside it shows the level's number (from 1).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/SingletonRef.h"
#include "game/util/Ui.h"

namespace furrow::game {

class LevelSelection : public Component {
public:
    static inline SingletonRef<LevelSelection> Instance;

    Ref<Object> levelSelection;
    Ref<Object> ModeSelectionPanel;
    Ref<Object> levelsParent;
    std::vector<Ref<Object>> Levels;
    std::string UnlockedLevelsPref;
    int totalLevelsUnlocked = 0;
    int selectedLevel = 0;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Object> loadingPanel;
    float timeSmoother = 1.0f;
    int nextSceneIndex = 0;
    float loadDelay = 3.0f;  // game seconds of the loading panel before the store loads

    int mode = 1;                   // the mode whose levels this panel offers
    std::string levelButtonPrefab;  // prefab for buttons the scene did not lay out
    std::string numberLabel = "Number";
    Ref<Object> comingSoon;         // shown while the mode has no levels yet
    Ref<ui::ScrollView> scrollView; // brought round to the highlighted level

    static constexpr float kFull = 100.0f;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

    void selectLevel(int temp);
    void WatchVideoToUnlockLevel();
    void UnlockLevelReward();
    void BackBtn();
    void PlayButtonClickSound();

    // Levels of this panel's mode.
    int levelCount() const { return levelCount_; }
    // A level of this mode is still locked.
    bool hasLockedLevel() const { return totalLevelsUnlocked < levelCount_ - 1; }

    static void reflect(Reflector<LevelSelection>& r);

private:
    void addMissingButtons();
    void UpdateLevelSelection();
    void HighlightSelectedLevel();
    void scrollToSelected();
    Sequence LoadScene(int sceneNO);
    int levelCount_ = 0;
    bool loadRequested_ = false;
};

}  // namespace furrow::game
