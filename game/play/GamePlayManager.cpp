#include "game/play/GamePlayManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/play/Bodies.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/SoundManager.h"
#include "game/play/TimerScript.h"
#include "game/state/Game_Controller.h"
#include "game/state/Prefs.h"
#include "game/state/StoreScriptHandler.h"
#include "game/tasks/ToolsHandler.h"
#include "game/tasks/UIFader.h"
#include "game/util/Ui.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow::game {

namespace {
SoundManager* sound() { return SoundManager::Get(); }
void click() {
    if (auto* s = sound()) s->playButtonClickSound();
}
// The ad manager comes with the advertising layer; when it is absent every
// offer and interstitial is skipped.
Component* adManager() {
    const TypeInfo* t = TypeRegistry::global().find("AdsManager");
    Engine* e = Engine::current();
    return t && e ? e->findComponent(*t) : nullptr;
}
StoreScriptHandler* wallet() { return StoreScriptHandler::storeScript.get(); }
using level::currentTruck;
using level::players;
void showMessage(int n) {
    if (auto* m = level::messages()) m->ShowInstructionText(n, n);
}
void advanceTask() {
    if (LevelMeta* l = level::meta()) l->UpdateLevelCheckpoint();
}
ToolsHandler* tools(Object* truck) { return truck ? truck->getComponent<ToolsHandler>() : nullptr; }
}  // namespace

void GamePlayManager::reflect(Reflector<GamePlayManager>& r) {
    r.field("TestGamePlay", &GamePlayManager::TestGamePlay)
        .field("selectedMode", &GamePlayManager::selectedMode)
        .field("selectedLevel", &GamePlayManager::selectedLevel)
        .field("coinStoreManager", &GamePlayManager::coinStoreManager)
        .field("envoirment", &GamePlayManager::envoirment)
        .field("gameStartCutScene", &GamePlayManager::gameStartCutScene)
        .field("ref_VehicleControl", &GamePlayManager::ref_VehicleControl)
        .field("currentLevelsParent", &GamePlayManager::currentLevelsParent)
        .field("allLevels", &GamePlayManager::allLevels)
        .field("gpButtons", &GamePlayManager::gpButtons)
        .field("objText", &GamePlayManager::objText)
        .field("objDialoug", &GamePlayManager::objDialoug)
        .field("levelRewardEarned", &GamePlayManager::levelRewardEarned)
        .field("totalCoinsEarned", &GamePlayManager::totalCoinsEarned)
        .field("gameOverAllCoins", &GamePlayManager::gameOverAllCoins)
        .field("resetBtn", &GamePlayManager::resetBtn)
        .field("rideTractorBtn", &GamePlayManager::rideTractorBtn)
        .field("dismountTractorBtn", &GamePlayManager::dismountTractorBtn)
        .field("attachToolBtn", &GamePlayManager::attachToolBtn)
        .field("releaseToolBtn", &GamePlayManager::releaseToolBtn)
        .field("skipLevelBtn", &GamePlayManager::skipLevelBtn)
        .field("doubleRewardBtn", &GamePlayManager::doubleRewardBtn)
        .field("joystick", &GamePlayManager::joystick)
        .field("joyStickArrow", &GamePlayManager::joyStickArrow)
        .field("coinsParticalAnimations", &GamePlayManager::coinsParticalAnimations)
        .field("completeStarAnimations", &GamePlayManager::completeStarAnimations)
        .field("coinsTopBar", &GamePlayManager::coinsTopBar)
        .field("pauseScreen", &GamePlayManager::pauseScreen)
        .field("failedScreen", &GamePlayManager::failedScreen)
        .field("completeScreen", &GamePlayManager::completeScreen)
        .field("victoryScreen", &GamePlayManager::victoryScreen)
        .field("rateUsScreen", &GamePlayManager::rateUsScreen)
        .field("shopPanel", &GamePlayManager::shopPanel)
        .field("notEnoughCoinsPanel", &GamePlayManager::notEnoughCoinsPanel)
        .field("uiCanvas", &GamePlayManager::uiCanvas)
        .field("uiCamera", &GamePlayManager::uiCamera)
        .field("_minimapRoutes", &GamePlayManager::_minimapRoutes)
        .field("soundSlider", &GamePlayManager::soundSlider)
        .field("musicSlider", &GamePlayManager::musicSlider)
        .field("fuelSlider", &GamePlayManager::fuelSlider)
        .field("isLoading", &GamePlayManager::isLoading)
        .field("LoadingSlider", &GamePlayManager::LoadingSlider)
        .field("loading_Text", &GamePlayManager::loading_Text)
        .field("loadingPanel", &GamePlayManager::loadingPanel)
        .field("timeSmoother", &GamePlayManager::timeSmoother)
        .field("primaryObjectives", &GamePlayManager::primaryObjectives)
        .field("totalLevelsUnlocked", &GamePlayManager::totalLevelsUnlocked)
        .field("levelRewardCoins", &GamePlayManager::levelRewardCoins)
        .field("totalCoins", &GamePlayManager::totalCoins)
        .field("seedToBuy", &GamePlayManager::seedToBuy)
        .field("timerScript", &GamePlayManager::timerScript)
        .field("GameOver", &GamePlayManager::GameOver)
        .field("GameCompleted", &GamePlayManager::GameCompleted)
        .field("storePageUrl", &GamePlayManager::storePageUrl);
    r.op("pauseGameDialoug", &GamePlayManager::pauseGameDialoug)
        .op("resumeGameplay", &GamePlayManager::resumeGameplay)
        .op("restartGame", &GamePlayManager::restartGame)
        .op("home", &GamePlayManager::home)
        .op("DisableObjectivePanel", &GamePlayManager::DisableObjectivePanel)
        .op("ObjectiveDialoug", &GamePlayManager::ObjectiveDialoug)
        .op("HandleSound", &GamePlayManager::HandleSound)
        .op("HandleMusic", &GamePlayManager::HandleMusic)
        .op("ChangeCanvasToScreenSpaceOverLay", &GamePlayManager::ChangeCanvasToScreenSpaceOverLay)
        .op("ChangeCanvasToScreenSpaceCamera", &GamePlayManager::ChangeCanvasToScreenSpaceCamera)
        .op("AllAudiosOff_RCC", &GamePlayManager::AllAudiosOff_RCC)
        .op("levelFail_CompleteStatusEvent", &GamePlayManager::levelFail_CompleteStatusEvent)
        .op("hideButtons", &GamePlayManager::hideButtons)
        .op("ShowControls", &GamePlayManager::ShowControls)
        .op("playButtonSound", &GamePlayManager::playButtonSound)
        .op("updateCoins", &GamePlayManager::updateCoins)
        .op("HandleTimer", &GamePlayManager::HandleTimer)
        .op("RideTractor", &GamePlayManager::RideTractor)
        .op("DismountTractor", &GamePlayManager::DismountTractor)
        .op("ResetCurrentVehicle", &GamePlayManager::ResetCurrentVehicle)
        .op("PlayAttachAnim", &GamePlayManager::PlayAttachAnim)
        .op("PlayDettachAnim", &GamePlayManager::PlayDettachAnim)
        .op("EnableTool", &GamePlayManager::EnableTool)
        .op("DisableTool", &GamePlayManager::DisableTool)
        .op("AttachDettachTool", &GamePlayManager::AttachDettachTool)
        .op("levelCompleteDialoug", &GamePlayManager::levelCompleteDialoug)
        .op("LevelCompleted", &GamePlayManager::LevelCompleted)
        .op("levelFailedDialoug", &GamePlayManager::levelFailedDialoug)
        .op("next", &GamePlayManager::next)
        .op("ShowDoubleCoinsRewardVideo", &GamePlayManager::ShowDoubleCoinsRewardVideo)
        .op("ShowSkipLevelRewardedVideo", &GamePlayManager::ShowSkipLevelRewardedVideo)
        .op("ShowReviveRewardedVideo", &GamePlayManager::ShowReviveRewardedVideo)
        .op("ShowRewardedCoinsVideo", &GamePlayManager::ShowRewardedCoinsVideo)
        .op("RateNow", &GamePlayManager::RateNow)
        .op("RateCancleBtnPressed", &GamePlayManager::RateCancleBtnPressed)
        .op("OpenMoreapps", &GamePlayManager::OpenMoreapps)
        .op("StartCompletePanelAnimations", &GamePlayManager::StartCompletePanelAnimations)
        .op("delayedCoinAdder", &GamePlayManager::delayedCoinAdder)
        .op("AddCheckPointCoins", &GamePlayManager::AddCheckPointCoins)
        .op("delayedTotalCoinAdder", &GamePlayManager::delayedTotalCoinAdder)
        .op("DoubleTheReward", &GamePlayManager::DoubleTheReward)
        .op("SkipLevelReward", &GamePlayManager::SkipLevelReward)
        .op("ReviveReward", &GamePlayManager::ReviveReward)
        .op("RewardFreeCoins", &GamePlayManager::RewardFreeCoins);
}

// ---- A: creation ----

void GamePlayManager::onCreate() {
    if (!Ins) Ins = Ref<GamePlayManager>(this);
    DrivingControls::setOnScreenControls(engine(), true);
    engine().clock().setSpeed(1.0);
    hideButtons();
}

// ---- B: first frame ----

void GamePlayManager::onStart() {
    if (Component* ads = adManager()) ads->call("HideAllBanners");
    Platform::setTargetFrameRate(Platform::refreshRate());
    setActive(envoirment, true);
    setSliderValue(soundSlider, Prefs::getFloat("SFXVol", 1.0f));
    setSliderValue(musicSlider, Prefs::getFloat("MusicVol", 1.0f));
    selectedLevel = Prefs::getInt("SelectedLevel");
    allLevels.clear();
    if (currentLevelsParent)
        for (const auto& child : currentLevelsParent->children()) allLevels.emplace_back(child.get());
    Game_Controller* hub = Game_Controller::Instance();
    if (hub) totalLevelsUnlocked = Prefs::getInt(hub->levelProgressKey());
    if (auto* s = sound()) s->playGameplayBGSounds(1.0f);
    if (Prefs::getInt("ComingFromGP") == 0) Prefs::setInt("ComingFromGP", 1);
    updateCoins();
    startSequence(LoadingScreen());
    if (hub && Prefs::hasKey(hub->initailCutScenPref)) {
        if (gameStartCutScene) engine().destroy(*gameStartCutScene);
        activateLevel(selectedLevel);
    } else {
        startSequence(OpeningCutScene());
    }
}

void GamePlayManager::activateLevel(int index) {
    if (index < 0 || index >= static_cast<int>(allLevels.size())) {
        // The stored level is not in this scene (data from another build): play the first one.
        logError("level {} is not in this scene; starting level 0", index);
        index = 0;
        selectedLevel = 0;
    }
    if (!allLevels.empty()) setActive(allLevels[static_cast<size_t>(index)], true);
}

Sequence GamePlayManager::LoadingScreen() {
    setActive(loadingPanel, true);
    co_await wait(timeSmoother);
    setActive(loadingPanel, false);
}

Sequence GamePlayManager::OpeningCutScene() {
    if (PlayerManager* pm = players()) setActive(pm->truckControls, false);
    setActive(loadingPanel, false);
    setActive(gameStartCutScene, true);
    co_await wait(31.0f);
    if (auto* hub = Game_Controller::Instance()) Prefs::setInt(hub->initailCutScenPref, 1);
    activateLevel(selectedLevel);
    co_await wait(0.3f);
    if (gameStartCutScene) engine().destroy(*gameStartCutScene);
}

// ---- C: loading bar ----

void GamePlayManager::onUpdate() {
    if (Input* in = Input::of(engine())) handleKeys(*in);
    if (!isLoading || !LoadingSlider || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    setSliderValue(LoadingSlider, sliderValue(LoadingSlider) + engine().clock().frameTime() * timeSmoother);
    if (sliderValue(LoadingSlider) >= 99.0f) isLoading = false;
}

// Keys for players at a keyboard or gamepad: the back key (Escape here, the
// phone's back button there) and Pause pause and resume; Action presses the
// action button on screen; Submit closes the instruction panel.
void GamePlayManager::handleKeys(Input& in) {
    const bool over = GameOver || GameCompleted || (loadingPanel && loadingPanel->activeInHierarchy());
    if ((in.pressed("Back") || in.pressed("Pause")) && !over) {
        if (pauseScreen && pauseScreen->activeSelf()) resumeGameplay();
        else pauseGameDialoug();
        return;
    }
    if (over || (pauseScreen && pauseScreen->activeSelf())) return;
    auto shown = [](const Ref<Object>& o) { return o && o->activeInHierarchy(); };
    auto* hub = Game_Controller::Instance();
    InstructionManager_CropMode* messages = hub ? hub->ref_InstructionManager_CropMode.get() : nullptr;
    if (in.pressed("Submit") && messages && shown(messages->instrctionPanel)) {
        messages->CloseInstructionPanel();
        return;
    }
    if (!in.pressed("Action")) return;
    if (shown(rideTractorBtn)) RideTractor();
    else if (shown(attachToolBtn)) PlayAttachAnim();
    else if (shown(releaseToolBtn)) PlayDettachAnim();
    else if (messages && shown(messages->instrctionPanel)) messages->CloseInstructionPanel();
}

// ---- D: objective dialogue ----

void GamePlayManager::ObjectiveDialoug() {
    if (primaryObjectives) return;
    primaryObjectives = true;
    setActive(objDialoug, true);
    setText(objText, "Take the Tractor Towards the Tools Area");
}

void GamePlayManager::DisableObjectivePanel() {
    click();
    ShowControls();
    auto* hub = Game_Controller::Instance();
    if (hub && hub->ref_InstructionManager_CropMode) hub->ref_InstructionManager_CropMode->CloseInstructionPanel();
    setActive(objDialoug, false);
}

// ---- E: pause ----

void GamePlayManager::pauseGameDialoug() {
    if (Component* ads = adManager()) ads->call("ShowInterstital_3_Ads", Value(3));
    if (auto* s = sound()) {
        s->playButtonClickSound();
        s->PauseGamePlaySongsTrack();
        s->playGameplayBGSounds();
    }
    setActive(pauseScreen, true);
    engine().clock().setSpeed(0.01);
}

void GamePlayManager::resumeGameplay() {
    if (Component* ads = adManager()) ads->call("HideAllBanners");
    if (auto* s = sound()) {
        s->playButtonClickSound();
        s->StopGameplayBGSounds();
        s->ResumeGamePlaySongsTrack();
    }
    setActive(pauseScreen, false);
    engine().clock().setSpeed(1.0);
}

// ---- F: leaving ----

void GamePlayManager::restartGame() {
    click();
    engine().clock().setSpeed(1.0);
    setActive(loadingPanel, true);
    startSequence(ReloadScene());
}

Sequence GamePlayManager::ReloadScene() {
    setActive(loadingPanel, true);
    co_await waitReal(3.0f);
    engine().scenes().loadAsync(engine().scenes().activeName());
}

void GamePlayManager::home() {
    click();
    setActive(loadingPanel, true);
    engine().clock().setSpeed(1.0);
    engine().scenes().loadAsync(1);
}

// ---- G: level status ----

void GamePlayManager::levelFail_CompleteStatusEvent(bool temp) { startSequence(StatusSequence(temp)); }

Sequence GamePlayManager::StatusSequence(bool temp) {
    hideButtons();
    co_await wait(0.1f);
    if (!temp) {
        GameOver = true;
        if (auto* s = sound()) s->playLevelFailedSound();
        levelFailedDialoug();
        co_return;
    }
    GameCompleted = true;
    setActive(victoryScreen, true);
    if (auto* s = sound()) {
        s->PauseGamePlaySongsTrack();
        s->playLevelVictorySound();
    }
    co_await waitReal(3.0f);
    Component* ads = adManager();
    logError("{}", ads ? "Not Null" : "NULL");
    // The ad manager reports whether it has finished starting up through its
    // "IsInitialized" field.
    if (ads) {
        const FieldInfo* ready = ads->typeInfo().findField("IsInitialized");
        const bool initialised = ready && ready->type->kind == FieldKind::Bool && *static_cast<bool*>(ready->address(ads->typeInfo().self(ads)));
        logError("{}", initialised ? "Initialized" : "Not Initialized");
    }
    co_await waitReal(0.03f);
    setActive(victoryScreen, false);
    levelCompleteDialoug();
}

void GamePlayManager::hideButtons() {
    for (const auto& b : gpButtons) setActive(b, false);
}

void GamePlayManager::ShowControls() {
    for (const auto& b : gpButtons) setActive(b, true);
}

void GamePlayManager::playButtonSound() { click(); }

void GamePlayManager::updateCoins() {
    if (StoreScriptHandler* w = wallet()) setText(gameOverAllCoins, std::to_string(w->getTotalEarnedCoins()));
}

// ---- H, I, J ----

void GamePlayManager::ChangeCanvasToScreenSpaceOverLay() {
    if (uiCanvas) uiCanvas->DrawOverScreen();
    if (uiCamera) uiCamera->object().setActive(false);
}

void GamePlayManager::ChangeCanvasToScreenSpaceCamera() {
    if (uiCamera) uiCamera->object().setActive(true);
    if (uiCanvas) {
        if (uiCamera) uiCanvas->camera = Ref<Object>(&uiCamera->object());
        uiCanvas->DrawThroughCamera();
    }
}

void GamePlayManager::AllAudiosOff_RCC(bool action) {
    if (Object* truck = currentTruck())
        if (Object* audio = truck->findChild("All Audio Sources")) audio->setActive(action);
}

void GamePlayManager::HandleSound() {
    if (auto* s = sound()) s->sfxVolumeChange(sliderValue(soundSlider, 1.0f));
}

void GamePlayManager::HandleMusic() {
    if (auto* s = sound()) s->BgMusicVolumeChange(sliderValue(musicSlider, 1.0f));
}

// ---- timer ----

void GamePlayManager::HandleTimer() {
    if (!timerScript) timerScript = Ref<TimerScript>(object().getComponent<TimerScript>());
    LevelMeta* l = level::meta();
    if (!timerScript || !l) return;
    timerScript->time = l->timeAlotedPerLevel;
    if (l->isTimeOn) {
        timerScript->stopTimer = false;
        setActive(timerScript->timeBar, true);
    } else {
        timerScript->stopTimer = true;
        timerScript->stopSpinner = true;
        setActive(timerScript->timeBar, false);
    }
}

// ---- boarding and tools ----

void GamePlayManager::RideTractor() {
    click();
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    setActive(rideTractorBtn, false);
    startSequence(Ride());
}

Sequence GamePlayManager::Ride() {
    co_await wait(1.0f);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = players()) {
        pm->InitilizeVehicle(pm->currentTruck.get());
        pm->RideVehicle();
    }
    advanceTask();
    showMessage(1);
}

void GamePlayManager::DismountTractor() {
    click();
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    setActive(dismountTractorBtn, false);
    if (PlayerManager* pm = players())
        if (ToolsHandler* t = tools(pm->currentTruck.get())) pm->tpPos = t->farmerRespawnPos;
    startSequence(Dismount());
}

Sequence GamePlayManager::Dismount() {
    co_await wait(1.0f);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = players()) {
        pm->InitilizeDriver(pm->tpPos.get());
        pm->InitilizeIdleVehicle(pm->currentTruck.get());
    }
}

void GamePlayManager::ResetCurrentVehicle() {
    click();
    // The tractor being driven; a parked, frozen one is left where it stands.
    VehicleController* driven = DrivingControls::activeVehicle(engine());
    Object* vehicle = driven ? &driven->object() : nullptr;
    Button* button = resetBtn ? resetBtn->getComponent<Button>() : nullptr;
    // A locked button ignores presses until its half second is over.
    if (button && !button->interactable) return;
    if (button) button->interactable = false;
    if (vehicle) {
        glm::vec3 p = vehicle->transform().position();
        vehicle->transform().setPosition(p + glm::vec3(0.0f, 2.0f, 0.0f));
    }
    startSequence(ResetLock());
}

Sequence GamePlayManager::ResetLock() {
    co_await waitReal(0.5f);
    if (resetBtn)
        if (auto* button = resetBtn->getComponent<Button>()) button->interactable = true;
}

void GamePlayManager::PlayAttachAnim() {
    click();
    AttachDettachTool(true);
    setActive(attachToolBtn, false);
}

void GamePlayManager::PlayDettachAnim() {
    click();
    AttachDettachTool(false);
    setActive(releaseToolBtn, false);
}

void GamePlayManager::AttachDettachTool(bool status) {
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    ShowControls();
    if (status) EnableTool();
    else DisableTool();
}

void GamePlayManager::EnableTool() {
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    startSequence(EnableToolSteps());
}

Sequence GamePlayManager::EnableToolSteps() {
    Ref<Object> truck(currentTruck());
    if (ToolsHandler* t = tools(truck.get())) t->DisableAllTools();
    co_await wait(1.0f);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 2.0f);
    setKinematic(truck.get(), false);
    setVehicleEnabled(truck.get(), true);
    if (ToolsHandler* t = tools(truck.get()))
        if (auto* hub = Game_Controller::Instance()) t->EnableTractorTool(hub->toolNum);
    showMessage(1);
    advanceTask();
}

void GamePlayManager::DisableTool() {
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 2.0f);
    Object* truck = currentTruck();
    setKinematic(truck, false);
    setVehicleEnabled(truck, true);
    if (ToolsHandler* t = tools(truck)) t->DisableAllTools();
    showMessage(3);
    advanceTask();
}

// ---- results ----

void GamePlayManager::unlockNextLevel() {
    Game_Controller* hub = Game_Controller::Instance();
    if (!hub) return;
    const int s = Prefs::getInt("SelectedLevel");
    if (s == totalLevelsUnlocked && s < static_cast<int>(allLevels.size()) - 1) {
        const std::string key = hub->levelProgressKey();
        Prefs::setInt(key, totalLevelsUnlocked + 1);
        totalLevelsUnlocked = Prefs::getInt(key);
    }
}

void GamePlayManager::levelCompleteDialoug() {
    setActive(completeScreen, true);
    // Offers that need a rewarded video are not shown when no ads can play.
    if (!adManager()) setActive(doubleRewardBtn, false);
    if (Component* ads = adManager()) ads->call("ShowInterstital_3_Ads", Value(3));
    if (auto* s = sound()) {
        s->PauseGamePlaySongsTrack();
        s->playLevelCompleteSound();
    }
    unlockNextLevel();
    StoreScriptHandler* w = wallet();
    if (!w) return;
    levelRewardCoins = w->getRewardOfLevel(selectedLevel);
    w->setTotalEarnedCoins(w->getTotalEarnedCoins() + levelRewardCoins);
    totalCoins = w->getTotalEarnedCoins();
    startSequence(StarSequence());
}

void GamePlayManager::StartCompletePanelAnimations() { startSequence(StarSequence()); }

Sequence GamePlayManager::StarSequence() {
    co_await wait(0.5f);
    setActive(completeStarAnimations, true);
    co_await wait(2.0f);
    startSequence(CountUp(levelRewardEarned, levelRewardCoins));
    // The total and the coin bar show the wallet with the reward in it.
    delayedTotalCoinAdder();
    updateCoins();
}

Sequence GamePlayManager::CountUp(Ref<Text> label, int upTo) {
    for (int i = 0; i <= upTo; i += 25) {
        co_await wait(0.01f);
        setText(label, std::to_string(i));
    }
}

void GamePlayManager::delayedTotalCoinAdder() { startSequence(CountUp(totalCoinsEarned, totalCoins)); }

void GamePlayManager::levelFailedDialoug() {
    setActive(failedScreen, true);
    if (!adManager()) setActive(skipLevelBtn, false);
    if (Component* ads = adManager()) ads->call("ShowInterstital_3_Ads", Value(3));
    engine().clock().setSpeed(0.01);
}

void GamePlayManager::delayedCoinAdder(int rewardAmount) { startSequence(CoinAdder(rewardAmount)); }

Sequence GamePlayManager::CoinAdder(int n) {
    co_await wait(0.01f);
    setActive(coinsParticalAnimations, true);
    co_await wait(1.8f);
    StoreScriptHandler* w = wallet();
    const int c = w ? w->getTotalEarnedCoins() : 0;
    if (w) w->AddRandomCoins(n);
    for (int i = c; i <= c + n; ++i) {
        co_await wait(0.05f);
        setText(gameOverAllCoins, std::to_string(i));
    }
    co_await wait(2.0f);
    setActive(coinsParticalAnimations, false);
}

void GamePlayManager::next() {
    engine().clock().setSpeed(1.0);
    click();
    setActive(loadingPanel, true);
    const int stored = Prefs::getInt("SelectedLevel");
    Prefs::setInt("SelectedLevel", stored < static_cast<int>(allLevels.size()) - 1 ? stored + 1 : 0);
    startSequence(ReloadScene());
}

void GamePlayManager::rewardedOffer(const char* rewardOp, std::string text) {
    click();
    Component* ads = adManager();
    if (!ads) return;
    // The ad manager runs the reward operation of this controller by name once the video is watched.
    ads->call("ShowRewardedAds", Value(fmt::format("{}|{}|0", rewardOp, text)));
}

void GamePlayManager::ShowDoubleCoinsRewardVideo() {
    rewardedOffer("DoubleTheReward", "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD");
}
void GamePlayManager::ShowSkipLevelRewardedVideo() { rewardedOffer("SkipLevelReward", ""); }
void GamePlayManager::ShowReviveRewardedVideo() { rewardedOffer("ReviveReward", "YOU ARE REWARDED WITH BONUS TIME"); }
void GamePlayManager::ShowRewardedCoinsVideo() {
    StoreScriptHandler* w = wallet();
    rewardedOffer("RewardFreeCoins", "YOU GOT " + std::to_string(w ? w->rewardPerVideo : 200) + " COINS");
}

void GamePlayManager::DoubleTheReward() {
    StoreScriptHandler* w = wallet();
    if (!w) return;
    setActive(doubleRewardBtn, false);
    w->AddRandomCoins(levelRewardCoins);
    levelRewardCoins *= 2;
    totalCoins = w->getTotalEarnedCoins();
    startSequence(CountUp(levelRewardEarned, levelRewardCoins));
}

void GamePlayManager::SkipLevelReward() {
    setActive(skipLevelBtn, false);
    unlockNextLevel();
    next();
}

void GamePlayManager::ReviveReward() {
    if (auto* t = object().getComponent<TimerScript>()) t->VideoRewarded();
}

void GamePlayManager::RewardFreeCoins() {
    if (StoreScriptHandler* w = wallet()) w->AddRewardedCoins();
    updateCoins();
}

void GamePlayManager::RateNow() {
    click();
    Platform::openUrl(storePageUrl + std::string(Platform::kAppId));
    Prefs::setInt("RateUs", 1);
    startSequence(RateThenComplete());
}

Sequence GamePlayManager::RateThenComplete() {
    co_await waitReal(0.2f);
    setActive(rateUsScreen, false);
    levelCompleteDialoug();
}

void GamePlayManager::RateCancleBtnPressed() {
    click();
    setActive(rateUsScreen, false);
    levelCompleteDialoug();
}

void GamePlayManager::OpenMoreapps(std::string url) {
    click();
    Platform::openUrl(url);
}

}  // namespace furrow::game
