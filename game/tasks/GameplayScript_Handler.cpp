/*
 * Runs one level of the gameplay scene from loading screen to result. onStart picks the level,
 * shows its object and starts the loading sequence, which leads to either the opening cut scene or
 * the objective panel. From then on buttons, keys and task volumes drive it, until
 * levelFail_CompleteStatusEvent accepts one outcome and the matching dialog appears. Objective,
 * pause and failure each slow the clock through a separate hold, and leaving the scene releases
 * all of them. Unlocked levels and coins go to the store, from which the next scene load starts
 * again.
 */
#include "game/tasks/GameplayScript_Handler.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "game/ads/AdService.h"
#include "game/sound/SoundManager.h"
#include "game/play/TimerScript.h"
#include "game/play/VehicleActions.h"
#include "game/state/LevelChoice.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "game/state/StoreScriptHandler.h"
#include "game/tasks/LevelGoal.h"
#include "game/tasks/LevelModel_Handler.h"

namespace furrow::game {

void GameplayScript_Handler::reflect(Reflector<GameplayScript_Handler>& r) {
    using G = GameplayScript_Handler;
    r.base<LevelController>();
    r.field("objDialoug", &G::objDialoug)
        .field("objText", &G::objText)
        .field("gpButtons", &G::gpButtons)
        .field("pauseScreen", &G::pauseScreen)
        .field("failedScreen", &G::failedScreen)
        .field("completeScreen", &G::completeScreen)
        .field("Levels", &G::Levels)
        .field("selectedLevel", &G::selectedLevel)
        .field("unlockedLevel", &G::unlockedLevel)
        .field("skipCutScene", &G::skipCutScene)
        .field("totalCoinsEarned", &G::totalCoinsEarned)
        .field("levelReward", &G::levelReward)
        .field("timerText", &G::timerText)
        .field("rewardedAd", &G::rewardedAd)
        .field("spinnerImage", &G::spinnerImage)
        .field("timeToBeAlotedAfterRewardedVideo", &G::timeToBeAlotedAfterRewardedVideo)
        .field("timeBar", &G::timeBar)
        .field("Isloading", &G::Isloading)
        .field("LoadingSlider", &G::LoadingSlider)
        .field("loading_Text", &G::loading_Text)
        .field("loadingScreen", &G::loadingScreen)
        .field("loadingScreenDisplayTime", &G::loadingScreenDisplayTime)
        .field("levelTitle", &G::levelTitle)
        .field("goalText", &G::goalText)
        .field("_minimapRoutes", &G::_minimapRoutes);
    r.op("ObjectiveDialoug", &G::ObjectiveDialoug)
        .op("DisableObjectivePanel", &G::DisableObjectivePanel)
        .op("playButtonSound", &G::playButtonSound)
        .op("skipButtonPressed", &G::skipButtonPressed)
        .op("SkipCutScene", &G::SkipCutScene)
        .op("showButtons", &G::showButtons)
        .op("displayTimerScript", &G::displayTimerScript)
        .op("VideoRewarded", &G::VideoRewarded)
        .op("ShowReviveRewardedVideo", &G::ShowReviveRewardedVideo)
        .op("pauseGameDialoug", &G::pauseGameDialoug)
        .op("resumeGameplay", &G::resumeGameplay)
        .op("restartGame", &G::restartGame)
        .op("home", &G::home)
        .op("next", &G::next);
}

// The goal sits on the same object as the level model, so there is none before showLevel has found
// a model; callers must handle null.
LevelGoal* GameplayScript_Handler::goal() const {
    return currentLevelModel ? currentLevelModel->getComponent<LevelGoal>() : nullptr;
}

// ---- when created, first frame ----

// A new controller holds nothing: the clock runs at its normal speed.
void GameplayScript_Handler::onCreate() {
    gsh.registerFirst(*this);
    registerWithHub();
    // The driving buttons stay hidden through loading and the objective; DisableObjectivePanel
    // brings them back.
    hideButtons();
}

// Takes the direct children in order, so a child's position is its level index. A null container
// leaves the list empty, and showLevel then shows nothing.
void GameplayScript_Handler::useLevels(Object* container) {
    Levels.clear();
    if (container)
        for (const auto& child : container->children()) Levels.emplace_back(child.get());
}

void GameplayScript_Handler::onStart() {
    selectedLevel = currentChoice().level;
    unlockedLevel = keys::TotalLevelsUnlocked.get();
    if (SoundManager* s = SoundManager::Get()) s->playGameplayBGSounds(0.65f);
    if (keys::ComingFromGP.get() == 0) keys::ComingFromGP.set(1);
    // Must come before LoadingSequence, which decides about the cut scene from the
    // currentLevelModel set here.
    showLevel();
    startSequence(LoadingSequence());
}

void GameplayScript_Handler::showLevel() {
    if (selectedLevel < 0 || selectedLevel >= levelCount()) {
        // The stored level is not in this scene (data from another build): play the first one.
        logError("level {} is not in this scene; starting level 0", selectedLevel);
        selectedLevel = 0;
    }
    if (Levels.empty()) return;
    Object* level = Levels[static_cast<size_t>(selectedLevel)].get();
    if (!level) return;
    level->setActive(true);
    currentLevelModel = Ref<LevelModel_Handler>(level->getComponent<LevelModel_Handler>());
    if (currentLevelModel)
        setText(levelTitle, "Level " + std::to_string(selectedLevel + 1) + ": " + currentLevelModel->title);
}

Sequence GameplayScript_Handler::LoadingSequence() {
    setActive(loadingScreen, true);
    co_await wait(loadingScreenDisplayTime);
    setActive(loadingScreen, false);
    LevelModel_Handler* level = currentLevelModel.get();
    if (!level || !level->containsCutScene) {
        setPhase(LevelPhase::Playing);
        ObjectiveDialoug();
        co_return;
    }
    // No wait may come between setting this phase and starting the cut scene: onLateUpdate would
    // find the phase without a playing scene and switch to Playing at once.
    setPhase(LevelPhase::OpeningCutScene);
    hideButtons();
    level->playCutScene();
    // The skip button appears halfway through, so a cut scene of 8 seconds offers it after 4. The
    // check that follows keeps it hidden when the scene has already ended by then.
    co_await wait(level->cutSceneDuration * 0.5f);
    if (level->cutScenePlaying()) setActive(skipCutScene, true);
}

void GameplayScript_Handler::onFixedUpdate() {
    if (!Isloading || !LoadingSlider) return;
    // Clamped to 1, so the last step lands exactly on the full bar and the test below ends the
    // filling.
    const float v = std::min(1.0f, sliderValue(LoadingSlider) + kSliderStep);
    setSliderValue(LoadingSlider, v);
    if (v >= 1.0f) Isloading = false;
}

void GameplayScript_Handler::onLateUpdate() {
    // The end of the cut scene is noticed by polling, so running out, being skipped and a vanished
    // level model all lead to Playing the same way.
    if (phase() == LevelPhase::OpeningCutScene && !(currentLevelModel && currentLevelModel->cutScenePlaying()))
        setPhase(LevelPhase::Playing);
    if (Input* in = Input::of(engine())) handleKeys(*in);
}

// Keys for players at a keyboard or gamepad: the back key (Escape here, the
// phone's back button there) and Pause open the pause screen and close it
// again; Submit or Action press the skip button or the objective's GO; Reset
// presses the reset button.
void GameplayScript_Handler::handleKeys(Input& in) {
    // Once the level is decided, or while the loading screen covers it, keys do nothing, so they
    // cannot pause a result or press a hidden button.
    if (isOver() || (loadingScreen && loadingScreen->activeInHierarchy())) return;
    const bool paused = pauseScreen && pauseScreen->activeSelf();
    if (in.pressed("Back") || in.pressed("Pause")) {
        if (paused) resumeGameplay();
        else pauseGameDialoug();
        // One press does one thing: the frame that opens or closes the pause screen handles no
        // other key.
        return;
    }
    if (paused) return;
    if (in.pressed("Reset"))
        if (auto* actions = object().getComponent<VehicleActions>()) actions->pressReset();
    if (!(in.pressed("Submit") || in.pressed("Action"))) return;
    // The skip button takes precedence over the objective. Both are tested in the hierarchy, so a
    // key cannot press something whose parent is hidden.
    if (skipCutScene && skipCutScene->activeInHierarchy()) SkipCutScene();
    else if (objDialoug && objDialoug->activeInHierarchy()) DisableObjectivePanel();
}

// ---- buttons, objective, cut scene ----

void GameplayScript_Handler::hideButtons() {
    for (const auto& b : gpButtons) setActive(b, false);
}

void GameplayScript_Handler::showButtons() {
    for (const auto& b : gpButtons) setActive(b, true);
}

void GameplayScript_Handler::playButtonSound() { SoundManager::click(); }

void GameplayScript_Handler::ObjectiveDialoug() {
    // The objective is shown once per controller; later calls must not open it again and stop the
    // clock in the middle of play.
    if (primaryObjectives) return;
    primaryObjectives = true;
    setActive(objDialoug, true);
    // Stops the clock until DisableObjectivePanel releases this hold. Any new way of closing the
    // panel must release it too, or the game stays frozen.
    objectiveHold_ = engine().clock().hold(ClockHold::Dialog, 0.0f);
    setText(objText, currentLevelModel ? currentLevelModel->primaryObjective : std::string());
}

void GameplayScript_Handler::DisableObjectivePanel() {
    SoundManager::click();
    setActive(objDialoug, false);
    objectiveHold_.release();
    // Closing the panel after the level has ended must not bring back the buttons that
    // ResultSequence hid.
    if (!isOver()) showButtons();
}

void GameplayScript_Handler::skipButtonPressed() {
    SoundManager::click();
    // Leaves a request on the level model, whereas SkipCutScene acts directly and only while the
    // scene is playing.
    if (LevelModel_Handler* l = currentLevelModel.get()) l->skipCutScene = true;
}

void GameplayScript_Handler::SkipCutScene() {
    SoundManager::click();
    if (LevelModel_Handler* l = currentLevelModel.get(); l && l->cutScenePlaying()) l->skipCutSceneHandler();
}

// ---- the timer and its offer ----

TimerScript* GameplayScript_Handler::levelTimer() {
    // The level's own timer wins over one found below this object. Inactive objects are searched
    // too, because the timer may be hidden until displayTimerScript switches it on.
    if (currentLevelModel && currentLevelModel->timerScript) return currentLevelModel->timerScript.get();
    return object().getComponentInChildren<TimerScript>(/*includeInactive=*/true);
}

void GameplayScript_Handler::displayTimerScript() {
    if (!currentLevelModel || !currentLevelModel->isTimeOn) return;
    if (TimerScript* t = levelTimer()) t->object().setActive(true);
}

void GameplayScript_Handler::VideoRewarded() {
    if (TimerScript* t = levelTimer()) {
        t->stopTimer = false;
        t->stopSpinner = false;
        // Added to the time on the timer rather than replacing it: 5 seconds left plus a bonus of
        // 30 makes 35. The offer is closed below even when there is no timer.
        t->time += timeToBeAlotedAfterRewardedVideo;
    }
    setActive(rewardedAd, false);
    if (spinnerImage) spinnerImage->fillAmount = 0.0f;
}

void GameplayScript_Handler::ShowReviveRewardedVideo() {
    SoundManager::click();
    // Grants nothing itself: the bonus comes through the VideoRewarded callback. Without an ad
    // service the button only clicks.
    if (AdService* ads = AdService::live())
        ads->ShowRewardedAds({*this, &GameplayScript_Handler::VideoRewarded}, "YOU ARE REWARDED WITH BONUS TIME",
                             BannersHandling::None);
}

// ---- pause, leaving ----

void GameplayScript_Handler::pauseGameDialoug() {
    SoundManager::click();
    setActive(pauseScreen, true);
    pauseHold_ = engine().clock().hold(ClockHold::Pause, kPausedSpeed);
    setPaused(true);
}

void GameplayScript_Handler::resumeGameplay() {
    SoundManager::click();
    setActive(pauseScreen, false);
    pauseHold_.release();
    setPaused(false);
}

void GameplayScript_Handler::restartGame() {
    SoundManager::click();
    leave(/*toMainMenu=*/false);
}

void GameplayScript_Handler::home() {
    SoundManager::click();
    leave(/*toMainMenu=*/true);
}

void GameplayScript_Handler::leave(bool toMainMenu) {
    setActive(loadingScreen, true);
    // The clock belongs to the engine and not to this scene, so every hold is given back before
    // the load starts.
    pauseHold_.release();
    resultHold_.release();
    objectiveHold_.release();
    SceneManager& scenes = engine().scenes();
    // A restart loads the active scene again by name, and the new controller's onStart chooses the
    // level afresh.
    startSequence(ReloadSequence(toMainMenu ? scenes.loadAsync(kMainMenuScene) : scenes.loadAsync(scenes.activeName())));
}

// Taking the shared pointer by value keeps the load alive across frames. A null load ends the
// sequence at once.
Sequence GameplayScript_Handler::ReloadSequence(std::shared_ptr<SceneLoad> load) {
    while (load && !load->isDone()) {
        const float p = load->progress();
        // The cast cuts off the fraction, so 0.756 shows as "75%".
        setText(loading_Text, std::to_string(static_cast<int>(p * 100.0f)) + "%");
        if (LoadingSlider) setSliderValue(LoadingSlider, p);
        co_await nextFrame();
    }
}

void GameplayScript_Handler::next() {
    SoundManager::click();
    pauseHold_.release();
    resultHold_.release();
    const int selected = keys::SelectedLevel.get();
    if (selected >= levelCount() - 1) {
        leave(/*toMainMenu=*/true);
        return;
    }
    // Stored before the scene loads, so that the new scene can start on it. With 10 levels, 8
    // becomes 9, while 9 is the last and goes to the main menu without changing the key.
    keys::SelectedLevel.set(selected + 1);
    engine().scenes().load(engine().scenes().activeName());
}

// ---- the level's end ----

void GameplayScript_Handler::volumeDone(Object& volume) {
    // Volumes reached after the level has ended no longer count towards its goal.
    if (isOver()) return;
    if (LevelGoal* g = goal()) g->count(volume);
}

std::vector<Object*> GameplayScript_Handler::goalTargets() const {
    const LevelGoal* g = goal();
    return g ? g->openTargets() : std::vector<Object*>{};
}

std::string GameplayScript_Handler::goalProgress() const {
    const LevelGoal* g = goal();
    return g ? std::to_string(g->done()) + " of " + std::to_string(g->total()) + " done" : std::string();
}

void GameplayScript_Handler::levelFail_CompleteStatusEvent(bool won) {
    // The first end wins: a goal met after the water (or the clock) cannot turn a loss into a win.
    if (resultStarted_ || (won && GameOver()) || (!won && GameCompleted())) return;
    resultStarted_ = true;
    if (won) markCompleted();
    else markFailed();
    startSequence(ResultSequence(won));
}

Sequence GameplayScript_Handler::ResultSequence(bool won) {
    hideButtons();
    co_await wait(kResultDelay);
    if (won) completeDialog();
    else failedDialog();
}

void GameplayScript_Handler::failedDialog() {
    setActive(failedScreen, true);
    if (SoundManager* s = SoundManager::Get()) s->playLevelFailedSound();
    resultHold_ = engine().clock().hold(ClockHold::Results, kPausedSpeed);
}

void GameplayScript_Handler::completeDialog() {
    setActive(completeScreen, true);
    if (SoundManager* s = SoundManager::Get()) s->playLevelCompleteSound();
    // The next level opens and the reward is paid in one transaction: a kill
    // between them would keep one and lose the other. The reward is added in
    // the store, to the balance stored there.
    auto completion = Prefs::transaction();
    const int selected = keys::SelectedLevel.get();
    // Only the highest unlocked level opens another: with 10 levels and 3 unlocked, finishing 3
    // stores 4, while finishing 2 or the last level, 9, stores nothing.
    if (selected == keys::TotalLevelsUnlocked.get() && selected < levelCount() - 1) {
        keys::TotalLevelsUnlocked.set(selected + 1);
        unlockedLevel = keys::TotalLevelsUnlocked.get();
    }
    StoreScriptHandler* w = StoreScriptHandler::storeScript.get();
    if (!w) {
        // Without a wallet there is no reward, but the unlocked level must still be committed;
        // returning without this would drop it.
        completion.commit();
        return;
    }
    const int reward = w->getRewardOfLevel(selectedLevel);
    w->AddRandomCoins(reward);
    completion.commit();
    // Read from the store after the commit, so the count-up ends on the balance actually held,
    // including coins from elsewhere.
    totalCoins = w->getTotalEarnedCoins();
    setText(levelReward, "+" + std::to_string(reward));
    startSequence(CountUp(totalCoins));
}

std::vector<int> GameplayScript_Handler::countUpNumbers(int total) {
    std::vector<int> out;
    // Stops short of the total, which is added once below. With a step of 50, a total of 120 gives
    // 0, 50, 100, 120, and 100 gives 0, 50, 100 without a repeat. Zero or less gives an empty
    // list, and the label keeps its text.
    for (int i = 0; i < total; i += kCountStep) out.push_back(i);
    if (total > 0) out.push_back(total);
    return out;
}

Sequence GameplayScript_Handler::CountUp(int total) {
    for (int i : countUpNumbers(total)) {
        // One wait per number, so a larger balance takes proportionally longer to count up.
        co_await wait(kCountSeconds);
        setText(totalCoinsEarned, std::to_string(i));
    }
}

// ---- the minimap ----

void GameplayScript_Handler::routeTo(Object* destination) {
    if (_minimapRoutes) _minimapRoutes->setDestination(Ref<Object>(destination));
}

std::optional<glm::vec3> GameplayScript_Handler::routeHeading() const {
    // No minimap means no heading, which differs from a heading of zero; callers must test for it.
    if (!_minimapRoutes) return std::nullopt;
    return headingAlong(_minimapRoutes->route());
}

}  // namespace furrow::game
