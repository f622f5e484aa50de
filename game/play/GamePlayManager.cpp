/*
 * Runs a level from scene start to leaving, and passes most of the screen's operations on to the
 * pieces beside it. onCreate links the pieces, onStart fills the level list and opens the chosen
 * level, directly or after the cut scene, and onUpdate turns keys into the same actions as the
 * buttons. Screen events come in through the reflected ops, and level code through the
 * LevelController overrides; both often end in the same piece. The phase, the loading screen and
 * the pause panel decide which keys count.
 */
#include "game/play/GamePlayManager.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdService.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelLoading.h"
#include "game/play/LevelMeta.h"
#include "game/play/LevelPause.h"
#include "game/play/LevelResults.h"
#include "game/play/PlayerManager.h"
#include "game/play/SeedShop.h"
#include "game/play/TimerScript.h"
#include "game/play/VehicleActions.h"
#include "game/sound/SoundManager.h"
#include "game/state/LevelChoice.h"
#include "game/state/PrefKeys.h"
#include "game/state/Progress.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/DrivingControls.h"

namespace furrow::game {

namespace {
// A forward to a piece of the controller: nothing (and one error line) when
// the scene left that piece out.
template <class Piece, class Fn>
void with(const Ref<Piece>& piece, const char* what, Fn&& fn) {
    if (Piece* p = piece.get()) fn(*p);
    else logError("the gameplay scene has no {}", what);
}
}  // namespace

void GamePlayManager::reflect(Reflector<GamePlayManager>& r) {
    using G = GamePlayManager;
    r.base<LevelController>();
    r.field("TestGamePlay", &G::TestGamePlay)
        .field("selectedMode", &G::selectedMode)
        .field("selectedLevel", &G::selectedLevel)
        .field("coinStoreManager", &G::coinStoreManager)
        .field("envoirment", &G::envoirment)
        .field("ref_VehicleControl", &G::ref_VehicleControl)
        .field("currentLevelsParent", &G::currentLevelsParent)
        .field("allLevels", &G::allLevels)
        .field("gpButtons", &G::gpButtons)
        .field("objText", &G::objText)
        .field("objDialoug", &G::objDialoug)
        .field("joystick", &G::joystick)
        .field("joyStickArrow", &G::joyStickArrow)
        .field("coinsTopBar", &G::coinsTopBar)
        .field("uiCanvas", &G::uiCanvas)
        .field("uiCamera", &G::uiCamera)
        .field("_minimapRoutes", &G::_minimapRoutes)
        .field("fuelSlider", &G::fuelSlider)
        .field("primaryObjectives", &G::primaryObjectives)
        .field("seedToBuy", &G::seedToBuy)
        .field("timerScript", &G::timerScript)
        .field("loading", &G::loading)
        .field("pause", &G::pause)
        .field("results", &G::results)
        .field("actions", &G::actions)
        .field("shop", &G::shop);
    // The controller's own operations.
    r.op("restartGame", &G::restartGame)
        .op("home", &G::home)
        .op("DisableObjectivePanel", &G::DisableObjectivePanel)
        .op("ObjectiveDialoug", &G::ObjectiveDialoug)
        .op("ChangeCanvasToScreenSpaceOverLay", &G::ChangeCanvasToScreenSpaceOverLay)
        .op("ChangeCanvasToScreenSpaceCamera", &G::ChangeCanvasToScreenSpaceCamera)
        .op("AllAudiosOff_RCC", &G::AllAudiosOff_RCC)
        .op("playButtonSound", &G::playButtonSound)
        .op("HandleTimer", &G::HandleTimer);
    // The operations the level screen binds to, forwarded to the piece that does the work.
    auto forward = [&r]<class Piece>(const char* op, Ref<Piece> G::*piece, const char* what, void (Piece::*fn)()) {
        // The op outlives this lambda, so the member pointers are captured by value. `g.*piece` is
        // read at each call, so the op uses the piece that findPieces linked after reflection.
        r.op(op, ValueKind::None, [piece, what, fn](G& g, const Value&) { with(g.*piece, what, [fn](Piece& p) { (p.*fn)(); }); });
    };
    forward("pauseGameDialoug", &G::pause, "pause panel", &LevelPause::pauseGameDialoug);
    forward("resumeGameplay", &G::pause, "pause panel", &LevelPause::resumeGameplay);
    forward("HandleSound", &G::pause, "pause panel", &LevelPause::HandleSound);
    forward("HandleMusic", &G::pause, "pause panel", &LevelPause::HandleMusic);
    forward("PlayNextGPSongsTrack", &G::pause, "pause panel", &LevelPause::PlayNextGPSongsTrack);
    forward("PlayPreviousGPSongsTrack", &G::pause, "pause panel", &LevelPause::PlayPreviousGPSongsTrack);
    r.op("PlayOrPauseGPSongsTrack", ValueKind::Bool, [](G& g, const Value& v) {
        // A value that does not read as a bool counts as false, here and in the other Bool ops.
        with(g.pause, "pause panel", [&](LevelPause& p) { p.PlayOrPauseGPSongsTrack(v.asBool().value_or(false)); });
    });
    forward("RideTractor", &G::actions, "action buttons", &VehicleActions::RideTractor);
    forward("DismountTractor", &G::actions, "action buttons", &VehicleActions::DismountTractor);
    forward("ResetCurrentVehicle", &G::actions, "action buttons", &VehicleActions::ResetCurrentVehicle);
    forward("PlayAttachAnim", &G::actions, "action buttons", &VehicleActions::PlayAttachAnim);
    forward("PlayDettachAnim", &G::actions, "action buttons", &VehicleActions::PlayDettachAnim);
    forward("EnableTool", &G::actions, "action buttons", &VehicleActions::EnableTool);
    forward("DisableTool", &G::actions, "action buttons", &VehicleActions::DisableTool);
    r.op("AttachDettachTool", ValueKind::Bool, [](G& g, const Value& v) {
        with(g.actions, "action buttons", [&](VehicleActions& a) { a.AttachDettachTool(v.asBool().value_or(false)); });
    });
    forward("levelCompleteDialoug", &G::results, "result screens", &LevelResults::levelCompleteDialoug);
    // A second name for the operation bound just above; both run levelCompleteDialoug.
    forward("LevelCompleted", &G::results, "result screens", &LevelResults::levelCompleteDialoug);
    forward("levelFailedDialoug", &G::results, "result screens", &LevelResults::levelFailedDialoug);
    forward("next", &G::results, "result screens", &LevelResults::next);
    forward("ShowDoubleCoinsRewardVideo", &G::results, "result screens", &LevelResults::ShowDoubleCoinsRewardVideo);
    forward("ShowSkipLevelRewardedVideo", &G::results, "result screens", &LevelResults::ShowSkipLevelRewardedVideo);
    forward("ShowReviveRewardedVideo", &G::results, "result screens", &LevelResults::ShowReviveRewardedVideo);
    forward("ShowRewardedCoinsVideo", &G::results, "result screens", &LevelResults::ShowRewardedCoinsVideo);
    forward("RateNow", &G::results, "result screens", &LevelResults::RateNow);
    forward("RateCancleBtnPressed", &G::results, "result screens", &LevelResults::RateCancleBtnPressed);
    forward("StartCompletePanelAnimations", &G::results, "result screens", &LevelResults::StartCompletePanelAnimations);
    forward("delayedTotalCoinAdder", &G::results, "result screens", &LevelResults::delayedTotalCoinAdder);
    forward("updateCoins", &G::results, "result screens", &LevelResults::updateCoins);
    forward("DoubleTheReward", &G::results, "result screens", &LevelResults::DoubleTheReward);
    forward("SkipLevelReward", &G::results, "result screens", &LevelResults::SkipLevelReward);
    forward("ReviveReward", &G::results, "result screens", &LevelResults::ReviveReward);
    forward("RewardFreeCoins", &G::results, "result screens", &LevelResults::RewardFreeCoins);
    r.op("OpenMoreapps", ValueKind::String, [](G& g, const Value& v) {
        with(g.results, "result screens", [&](LevelResults& p) { p.OpenMoreapps(v.toString()); });
    });
    // Two names for one method, bound without `forward` because the controller's delayedCoinAdder
    // already hands the coins to the results piece.
    r.op("delayedCoinAdder", &G::delayedCoinAdder).op("AddCheckPointCoins", &G::delayedCoinAdder);
    // The fork buttons, held: the player manager keeps the fork's lift flags.
    r.op("LiftForkUp", ValueKind::Bool, [](G&, const Value& v) {
        // With no player manager the press is dropped without an error line, unlike the forwarded
        // operations.
        if (PlayerManager* pm = level::players()) pm->LiftForkUp(v.asBool().value_or(false));
    });
    r.op("LetForkDown", ValueKind::Bool, [](G&, const Value& v) {
        if (PlayerManager* pm = level::players()) pm->LetForkDown(v.asBool().value_or(false));
    });
    forward("OpenShopPanel", &G::shop, "seed shop", &SeedShop::OpenShopPanel);
    forward("BuySeedBtnClicked", &G::shop, "seed shop", &SeedShop::BuySeedBtnClicked);
    forward("NotEnoughCoins", &G::shop, "seed shop", &SeedShop::NotEnoughCoins);
    forward("DisableNotEnoughPanel", &G::shop, "seed shop", &SeedShop::DisableNotEnoughPanel);
}

// Fills only the empty references, so a piece the scene names, even on another object, wins over
// one on this object. A piece found in neither place stays null, which is why later uses test the
// reference or go through `with`.
void GamePlayManager::findPieces() {
    auto find = [this]<class Piece>(Ref<Piece>& piece) {
        if (!piece) piece = Ref<Piece>(object().getComponent<Piece>());
    };
    find(loading);
    find(pause);
    find(results);
    find(actions);
    find(shop);
    if (!timerScript) timerScript = Ref<TimerScript>(object().getComponent<TimerScript>());
}

// ---- when created ----

void GamePlayManager::onCreate() {
    Ins.registerFirst(*this);
    registerWithHub();
    // Has to be done before onStart, which already reaches for the loading piece.
    findPieces();
    DrivingControls::setOnScreenControls(engine(), true);
    hideButtons();
}

// ---- first frame ----

void GamePlayManager::onStart() {
    if (AdService* ads = AdService::live()) ads->HideAllBanners();
    Platform::setTargetFrameRate(Platform::refreshRate());
    setActive(envoirment, true);
    const LevelChoice& choice = currentChoice();
    // The player's choice replaces whatever selectedLevel the scene was saved with.
    selectedLevel = choice.level;
    // Rebuilt from the container's children, so entries the scene listed are dropped and a level's
    // index is its place among those children. Without a container the list stays empty and
    // levelCount() is 0.
    allLevels.clear();
    if (currentLevelsParent)
        for (const auto& child : currentLevelsParent->children()) allLevels.emplace_back(child.get());
    if (SoundManager* s = SoundManager::Get()) s->playGameplayBGSounds(1.0f);
    if (keys::ComingFromGP.get() == 0) keys::ComingFromGP.set(1);
    // Goes up before a level is switched on, so that the level sets itself up behind it;
    // levelStarted() is what asks for it to be hidden.
    if (LevelLoading* l = loading.get()) l->showLoadingScreen();
    // Three ways in. If the cut scene was played before, it is dropped and the level opens at
    // once. If not, and there is a loading piece, the level waits for the cut scene's callback.
    // With no loading piece there is nothing to play it, so the level opens directly.
    if (progress::initialCutScenePlayed()) {
        if (LevelLoading* l = loading.get()) l->dropOpeningCutScene();
        activateLevel(selectedLevel);
    } else if (LevelLoading* l = loading.get()) {
        setPhase(LevelPhase::OpeningCutScene);
        // The callback holds a Ref, so a cut scene that ends after the controller is gone opens
        // nothing. It reads selectedLevel when it runs, not when it is handed over.
        l->playOpeningCutScene([self = Ref<GamePlayManager>(this)] {
            if (self) self->activateLevel(self->selectedLevel);
        });
    } else {
        activateLevel(selectedLevel);
    }
}

// Switches one level on and leaves the others as they are. With 10 levels, indices 0 to 9 are
// taken as they come, while -1 or 10 falls back to 0. selectedLevel is then reset too, so that
// levelIndex() names the level really being played.
void GamePlayManager::activateLevel(int index) {
    if (index < 0 || index >= levelCount()) {
        // The stored level is not in this scene (data from another build): play the first one.
        logError("level {} is not in this scene; starting level 0", index);
        index = 0;
        selectedLevel = 0;
    }
    // The phase is set before the level object is switched on, so code that runs on enabling
    // already finds Playing. A level that is already over keeps its phase.
    if (!isOver()) setPhase(LevelPhase::Playing);
    // An empty list gets this far with index 0, so it must be checked before indexing.
    if (!allLevels.empty()) setActive(allLevels[static_cast<size_t>(index)], true);
}

// ---- every frame ----

void GamePlayManager::onUpdate() {
    if (Input* in = Input::of(engine())) handleKeys(*in);
}

// Keys for players at a keyboard or gamepad: the back key (Escape here, the
// phone's back button there) and Pause pause and resume; Action presses the
// action button on screen, Reset the reset button; Submit closes the
// instruction panel.
void GamePlayManager::handleKeys(Input& in) {
    LevelPause* p = pause.get();
    const bool loadingUp = loading && loading->loadingShown();
    // Tested first, because Back would otherwise reach the pause branch below and open the panel
    // over the cut scene.
    if (phase() == LevelPhase::OpeningCutScene && loading &&
        (in.pressed("Submit") || in.pressed("Action") || in.pressed("Back"))) {
        loading->skipOpeningCutScene();
        return;
    }
    // Stands before the general return below, which leaves while the pause panel is shown; the key
    // that opened the panel must still be able to close it. Under the loading screen or after the
    // level's end the key does nothing here.
    if ((in.pressed("Back") || in.pressed("Pause")) && !isOver() && !loadingUp && p) {
        if (p->shown()) p->resumeGameplay();
        else p->pauseGameDialoug();
        return;
    }
    // From here on keys act on the running level, so they are ignored while a result, the loading
    // screen or the pause panel has the screen.
    if (isOver() || loadingUp || (p && p->shown())) return;
    InstructionManager_CropMode* messages = level::messages();
    // Asks for the hierarchy's state, since a panel that is active under a hidden parent is not on
    // screen.
    const bool panelUp = messages && messages->instrctionPanel && messages->instrctionPanel->activeInHierarchy();
    if (in.pressed("Submit") && panelUp) {
        messages->CloseInstructionPanel();
        return;
    }
    // When pressReset reports that it pressed nothing, handling goes on, so an Action press in the
    // same frame still counts.
    if (in.pressed("Reset") && actions && actions->pressReset()) return;
    if (!in.pressed("Action")) return;
    // One Action press does one thing: the vehicle buttons are asked first, then the shop, and the
    // first to report a press ends the chain. Only when neither took it does Action close the
    // instruction panel, so a button showing beside an open panel goes first.
    if (actions && actions->pressShownAction()) return;
    if (SeedShop* s = shop.get(); s && s->pressShownAction()) return;
    if (panelUp) messages->CloseInstructionPanel();
}

// ---- the level controller ----

void GamePlayManager::hideButtons() {
    for (const auto& b : gpButtons) setActive(b, false);
}

void GamePlayManager::ShowControls() {
    for (const auto& b : gpButtons) setActive(b, true);
}

// The results piece carries out the ending. Without one only the error line is written, and the
// phase is not touched here.
void GamePlayManager::levelFail_CompleteStatusEvent(bool won) {
    with(results, "result screens", [won](LevelResults& r) { r.levelFail_CompleteStatusEvent(won); });
}

// A scene without action buttons is passed over silently, unlike the forwarded operations, which
// log an error.
void GamePlayManager::showActionButton(ActionButton which, bool shown) {
    if (actions) setActive(actions->button(which), shown);
}

// Looks again on this object while the link is empty, so a timer added after onCreate is still
// found. The result can be null, and callers must check it.
TimerScript* GamePlayManager::levelTimer() {
    if (!timerScript) timerScript = Ref<TimerScript>(object().getComponent<TimerScript>());
    return timerScript.get();
}

void GamePlayManager::levelStarted() {
    if (loading) loading->hideLoadingScreen();
}

// A null destination is passed on as an empty Ref.
void GamePlayManager::routeTo(Object* destination) {
    if (_minimapRoutes) _minimapRoutes->setDestination(Ref<Object>(destination));
}

// Without a minimap route the answer is nullopt, which a caller can tell from a real heading;
// route() below answers with an empty list in the same case.
std::optional<glm::vec3> GamePlayManager::routeHeading() const {
    if (!_minimapRoutes) return std::nullopt;
    return headingAlong(_minimapRoutes->route());
}

std::vector<glm::vec3> GamePlayManager::route() const {
    if (!_minimapRoutes) return {};
    return _minimapRoutes->route();
}

// The two halves are independent: the arrow shows even when the joystick is absent or has no
// animation.
void GamePlayManager::playJoystickHint() {
    if (joystick)
        if (auto* anim = joystick->getComponent<kits::TweenAnimation>()) anim->play();
    setActive(joyStickArrow, true);
}

void GamePlayManager::delayedCoinAdder(int coins) {
    with(results, "result screens", [coins](LevelResults& r) { r.delayedCoinAdder(coins); });
}

// The way in for level code. The screen's op of the same name goes to the shop directly, so a step
// added here would not run for a button press.
void GamePlayManager::OpenShopPanel() {
    with(shop, "seed shop", [](SeedShop& s) { s.OpenShopPanel(); });
}

// ---- leaving ----

void GamePlayManager::releaseClock() {
    if (LevelPause* p = pause.get()) p->releaseClock();
    if (LevelResults* r = results.get()) r->releaseClock();
}

void GamePlayManager::restartGame() {
    SoundManager::click();
    // Done before the scene is left, so that neither the reload nor what follows starts with this
    // level's holds on the clock; home() keeps the same order.
    releaseClock();
    with(loading, "loading screen", [](LevelLoading& l) { l.reloadScene(); });
}

void GamePlayManager::home() {
    SoundManager::click();
    releaseClock();
    with(loading, "loading screen", [](LevelLoading& l) { l.goHome(); });
}

// ---- objective dialogue ----

void GamePlayManager::ObjectiveDialoug() {
    if (primaryObjectives) return;
    primaryObjectives = true;
    setActive(objDialoug, true);
    setText(objText, "Take the Tractor Towards the Tools Area");
}

// Does not check which panel was up: the gameplay buttons return, and the instruction panel and
// the objective dialogue are both closed.
void GamePlayManager::DisableObjectivePanel() {
    SoundManager::click();
    ShowControls();
    if (auto* m = level::messages()) m->CloseInstructionPanel();
    setActive(objDialoug, false);
}

// ---- drawing mode, tractor sounds, timer ----

void GamePlayManager::ChangeCanvasToScreenSpaceOverLay() {
    // The canvas stops drawing through the camera before the camera's object is switched off, so
    // it is not left depending on an inactive one.
    if (uiCanvas) uiCanvas->DrawOverScreen();
    if (uiCamera) uiCamera->object().setActive(false);
}

// The opposite order to the overlay switch: the camera is on and assigned before the canvas draws
// through it. Without a uiCamera the canvas keeps the camera it had and still changes mode.
void GamePlayManager::ChangeCanvasToScreenSpaceCamera() {
    if (uiCamera) uiCamera->object().setActive(true);
    if (uiCanvas) {
        if (uiCamera) uiCanvas->camera = Ref<Object>(&uiCamera->object());
        uiCanvas->DrawThroughCamera();
    }
}

// `action` is the active state given to the truck's audio object, so false silences it and true
// brings it back. With no current truck, or no child of that name, nothing happens.
void GamePlayManager::AllAudiosOff_RCC(bool action) {
    if (Object* truck = level::currentTruck())
        if (Object* audio = truck->findChild("All Audio Sources")) audio->setActive(action);
}

void GamePlayManager::playButtonSound() { SoundManager::click(); }

// Sets the timer up from the level's data, and does nothing if either is absent. The time is
// copied even for an untimed level: with timeAlotedPerLevel at 90 and isTimeOn false, `time` is 90
// but the timer is stopped and its bar hidden.
void GamePlayManager::HandleTimer() {
    TimerScript* t = levelTimer();
    LevelMeta* l = level::meta();
    if (!t || !l) return;
    t->time = l->timeAlotedPerLevel;
    if (l->isTimeOn) {
        t->stopTimer = false;
        setActive(t->timeBar, true);
    } else {
        t->stopTimer = true;
        t->stopSpinner = true;
        setActive(t->timeBar, false);
    }
}

}  // namespace furrow::game
