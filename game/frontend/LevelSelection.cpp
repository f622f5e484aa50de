/*
 * Runs one mode's level panel, from building its buttons to starting the next scene. onCreate
 * takes the level count from the catalog and fills up the buttons; each onEnable then rereads the
 * stored progress, so that count must be set first. totalLevelsUnlocked is the index of the last
 * open level, not a number of levels, and it decides what HighlightSelectedLevel shows and what
 * selectLevel accepts. A tap stores the choice and starts the delayed load, while a rewarded video
 * leads to UnlockLevelReward, which raises the stored progress by one.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/ads/AdService.h"
#include "game/frontend/LoadingPanels.h"
#include "game/frontend/MenuPrefs.h"
#include "game/play/LevelCatalog.h"
#include "game/sound/SoundManager.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "game/state/Progress.h"

namespace furrow::game {

namespace {
// These are positions, not names: reordering a button's children in the scene or the prefab
// changes which part is shown.
enum Child : size_t { kLock = 0, kHighlight = 1, kUnlockMark = 2, kFace = 3 };

void showChild(Object& button, size_t child, bool shown) {
    if (Object* c = button.child(child)) c->setActive(shown);
}

// Goes through the whole tree under the object, itself included, and does not stop at the first
// match, so a number repeated on the locked and unlocked faces is set on both.
void setNumber(Object& o, const std::string& label, const std::string& number) {
    if (o.name() == label)
        if (auto* text = o.getComponent<Text>()) text->SetText(number);
    for (const auto& child : o.children()) setNumber(*child, label, number);
}
}  // namespace

void LevelSelection::reflect(Reflector<LevelSelection>& r) {
    using L = LevelSelection;
    r.field("levelSelection", &L::levelSelection)
        .field("ModeSelectionPanel", &L::ModeSelectionPanel)
        .field("levelsParent", &L::levelsParent)
        .field("Levels", &L::Levels)
        .field("UnlockedLevelsPref", &L::UnlockedLevelsPref)
        .field("totalLevelsUnlocked", &L::totalLevelsUnlocked)
        .field("selectedLevel", &L::selectedLevel)
        .field("isLoading", &L::isLoading)
        .field("LoadingSlider", &L::LoadingSlider)
        .field("loadingPanel", &L::loadingPanel)
        .field("timeSmoother", &L::timeSmoother)
        .field("nextSceneIndex", &L::nextSceneIndex)
        .field("loadDelay", &L::loadDelay)
        .field("mode", &L::mode)
        .field("levelButtonPrefab", &L::levelButtonPrefab)
        .field("numberLabel", &L::numberLabel)
        .field("comingSoon", &L::comingSoon)
        .field("scrollView", &L::scrollView);
    r.check([](const L& panel, const Object*) { return keys::levelProgressKeyProblem("UnlockedLevelsPref", panel.UnlockedLevelsPref); });
    r.op("selectLevel", &L::selectLevel)
        .op("WatchVideoToUnlockLevel", &L::WatchVideoToUnlockLevel)
        .op("UnlockLevelReward", &L::UnlockLevelReward)
        .op("BackBtn", &L::BackBtn)
        .op("PlayButtonClickSound", &L::PlayButtonClickSound);
}

void LevelSelection::onCreate() {
    Instance.registerLatest(*this);
    // Replaces whatever the scene data gave for this field: the panel leads to the scene that
    // follows its own in the build order.
    nextSceneIndex = engine().activeScene().buildIndex() + 1;
    levelCount_ = LevelCatalog::count(engine(), mode);
    addMissingButtons();
}

// One button per level the gameplay scene has: copies of the prefab for the
// levels the scene did not lay out, each calling selectLevel with its index.
void LevelSelection::addMissingButtons() {
    Object* parent = levelsParent.get();
    if (!parent) return;
    SceneLoader* loader = engine().service<SceneLoader>();
    // The child count is read once, before copies are added. With 3 buttons laid out and 5 levels,
    // i runs over 3 and 4, giving Level3 and Level4 that show the numbers 4 and 5.
    for (int i = static_cast<int>(parent->childCount()); i < levelCount_; ++i) {
        if (levelButtonPrefab.empty() || !loader) {
            logError("level panel of mode {}: {} levels but only {} buttons", mode, levelCount_, parent->childCount());
            break;
        }
        Object* button = loader->instantiate(levelButtonPrefab, parent);
        if (!button) break;
        button->setName("Level" + std::to_string(i));
        setNumber(*button, numberLabel, std::to_string(i + 1));
        // The listener holds a Ref and tests it at the click, so a button that outlives this panel
        // does nothing. i is captured by value, which keeps each button tied to its own level.
        if (auto* b = button->getComponent<Button>())
            b->clickListeners.push_back([self = Ref<LevelSelection>(this), i] {
                if (self) self->selectLevel(i);
            });
        if (Object* mark = button->child(kUnlockMark))
            if (auto* unlock = mark->getComponent<Button>())
                unlock->clickListeners.push_back([self = Ref<LevelSelection>(this)] {
                    if (self) self->WatchVideoToUnlockLevel();
                });
    }
    // The buttons in order; the loader's scaffolding of the copies (gone at
    // the end of this frame) is not a button. Buttons past the mode's levels
    // (a level taken out of the scene) are not offered.
    std::vector<Object*> buttons;
    for (const auto& child : parent->children())
        if (!child->destroyPending()) buttons.push_back(child.get());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // With 6 buttons and 4 levels, buttons 4 and 5 are hidden. A Levels list that the scene
        // data already filled to the level count is left as it is.
        if (static_cast<int>(i) >= levelCount_) buttons[i]->setActive(false);
        else if (Levels.size() < static_cast<size_t>(levelCount_)) Levels.emplace_back(buttons[i]);
    }
}

void LevelSelection::onEnable() {
    // The count goes in with the key so that the stored value is read against the levels this mode
    // really has. Reading it on each showing picks up progress made since the last one.
    totalLevelsUnlocked = storedLevelProgress(keys::levelProgress(UnlockedLevelsPref), levelCount_);
    if (Game_Controller* hub = Game_Controller::Instance()) hub->totalUnlockedLevelsPref = UnlockedLevelsPref;
    setActive(comingSoon, levelCount_ == 0);
    UpdateLevelSelection();
    scrollToSelected();
}

void LevelSelection::UpdateLevelSelection() {
    // Each showing moves the highlight back to the furthest open level, whatever was chosen
    // before.
    selectedLevel = totalLevelsUnlocked;
    HighlightSelectedLevel();
}

// Clears the marks first and then sets them from the current progress, so it can be called again
// after any change. With progress 2 and 5 levels, buttons 0 to 2 are open, 3 and 4 show the lock
// and cannot be tapped, and only 3 carries the unlock mark.
void LevelSelection::HighlightSelectedLevel() {
    for (const auto& level : Levels) {
        if (!level) continue;
        for (size_t c : {kLock, kHighlight, kUnlockMark}) showChild(*level, c, false);
    }
    for (size_t i = 0; i < Levels.size(); ++i) {
        Object* level = Levels[i].get();
        if (!level) continue;
        const bool open = static_cast<int>(i) <= totalLevelsUnlocked;
        if (auto* b = level->getComponent<Button>()) b->interactable = open;
        showChild(*level, kLock, !open);
        showChild(*level, kFace, open);
        if (static_cast<int>(i) == totalLevelsUnlocked + 1) showChild(*level, kUnlockMark, true);
    }
    if (selectedLevel >= 0 && static_cast<size_t>(selectedLevel) < Levels.size() && Levels[static_cast<size_t>(selectedLevel)])
        showChild(*Levels[static_cast<size_t>(selectedLevel)], kHighlight, true);
}

void LevelSelection::scrollToSelected() {
    // Level 2 of 5 gives 2 / 4 = 0.5 and the last level gives 1. A mode with one level or none
    // takes 0, which avoids dividing by zero.
    if (ui::ScrollView* view = scrollView.get())
        view->SetHorizontalPosition(levelCount_ > 1 ? static_cast<float>(selectedLevel) / static_cast<float>(levelCount_ - 1) : 0.0f);
}

void LevelSelection::onUpdate() {
    const std::optional<float> value =
        timedFillStep(isLoading, loadingPanel, LoadingSlider, timeSmoother, engine().clock().frameTime());
    // Reaching full only stops the bar. The scene change does not wait for it: LoadScene runs on
    // loadDelay alone.
    if (value && *value >= kFull) isLoading = false;
}

void LevelSelection::PlayButtonClickSound() { SoundManager::click(); }

// temp counts from 0, and the level equal to totalLevelsUnlocked is the last one accepted. A
// refused index leaves the stored choice alone and does not set loadRequested_, so another tap can
// still succeed.
void LevelSelection::selectLevel(int temp) {
    if (loadRequested_) return;  // one tap leads on; the loading panel is already up
    // A locked mode's levels open like an unlocked one's: its lock is the
    // video offer on the mode panel, not a wall in front of its levels.
    if (temp < 0 || temp >= levelCount_ || temp > totalLevelsUnlocked) {
        logError("level panel of mode {}: level {} is not open", mode, temp);
        return;
    }
    if (AdService* ads = AdService::live()) ads->ShowInterstital_2_Ads(BannersHandling::SimpleBannerShowAfterAd);
    selectedLevel = temp;
    PlayButtonClickSound();
    // Stored before the load begins, because the choice reaches code outside this panel through
    // the store, as in the analytics event names.
    keys::SelectedLevel.set(selectedLevel);
    HighlightSelectedLevel();
    loadRequested_ = true;
    startSequence(LoadScene(nextSceneIndex));
}

Sequence LevelSelection::LoadScene(int sceneNO) {
    setActive(loadingPanel, true);
    co_await wait(loadDelay);
    engine().scenes().loadAsync(sceneNO);
}

void LevelSelection::WatchVideoToUnlockLevel() {
    PlayButtonClickSound();
    // With 5 levels the last index is 4, so there is something to unlock while the progress is 3
    // or less.
    if (!hasLockedLevel()) {
        logError("level panel of mode {}: every level is open; nothing to unlock", mode);
        return;
    }
    AdService* ads = AdService::live();
    if (!ads) {
        logError("level panel of mode {}: unlocking a level needs an ad manager; not offered", mode);
        return;
    }
    // Nothing is unlocked here; the progress changes only when the reward action runs.
    ads->ShowRewardedAds(RewardAction(*this, &LevelSelection::UnlockLevelReward), "YOU HAVE UNLOCKED A NEW LEVEL",
                         BannersHandling::SimpleBannerShowAfterAd);
}

// One more level from the count as this panel read it (a damaged stored
// value was already replaced by a sane one), never past the mode's last level.
void LevelSelection::UnlockLevelReward() {
    // Tested again because this is also an operation of its own, which scene data can call without
    // going through WatchVideoToUnlockLevel.
    if (!hasLockedLevel()) {
        logError("level panel of mode {}: every level is already open", mode);
        return;
    }
    // The store is written from the old value before the field is raised. From progress 2 both end
    // at 3; with the two lines swapped the store would get 4.
    keys::levelProgress(UnlockedLevelsPref).set(totalLevelsUnlocked + 1);
    totalLevelsUnlocked = selectedLevel = totalLevelsUnlocked + 1;
    HighlightSelectedLevel();
    scrollToSelected();
}

void LevelSelection::BackBtn() {
    PlayButtonClickSound();
    setActive(ModeSelectionPanel, true);
    setActive(levelSelection, false);
}

}  // namespace furrow::game
