// The level screen as shipped in assets/: every object
// the game's fields point at is there with the right component, every control
// calls an operation the game has, the HUD stays inside the safe area and
// clear of itself on every phone shape, labels fit their buttons, each pop-up
// takes the taps meant for its own buttons and the fader covers everything.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "game/Game.h"
#include "game/play/GamePlayManager.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/TimerScript.h"
#include "game/sound/SoundManager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/game/TestAds.h"
#include "tests/render/GLTestWindow.h"

using namespace furrow;

namespace {

void forEachObject(Object& o, const std::function<void(Object&)>& fn) {
    // The parent is handled before its children, and hidden objects are visited too; a callback
    // that wants just the visible ones must ask activeInHierarchy itself.
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) forEachObject(*o.child(i), fn);
}

// Every call a control of this object sends, with the event that sends it.
std::vector<std::pair<std::string, const ui::UiCall*>> callsOf(Object& o) {
    // The pointers lead into the components' own lists, so the result is good while the object
    // lives and those lists are not changed.
    std::vector<std::pair<std::string, const ui::UiCall*>> out;
    auto add = [&](const char* event, const std::vector<ui::UiCall>& calls) {
        // Takes the address of the list's element, which is why the loop variable has to be a
        // reference.
        for (const ui::UiCall& c : calls) out.emplace_back(event, &c);
    };
    for (const auto& comp : o.components()) {
        // The casts are tried one after another and not as alternatives, because one component can
        // match several: a Button has press and release lists besides its click list.
        if (auto* s = dynamic_cast<ui::Selectable*>(comp.get())) {
            add("onPress", s->onPress);
            add("onRelease", s->onRelease);
        }
        if (auto* b = dynamic_cast<ui::Button*>(comp.get())) add("onClick", b->onClick);
        if (auto* s = dynamic_cast<ui::Slider*>(comp.get())) add("onValueChanged", s->onValueChanged);
        if (auto* t = dynamic_cast<ui::Toggle*>(comp.get())) add("onValueChanged", t->onValueChanged);
    }
    return out;
}

// The slack of half a pixel absorbs fractions left by scaling the layout. With a safe area
// starting at 132, a left edge at 131.6 passes and one at 131.4 does not.
bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.top() <= outer.top() + slack;
}

// The comparisons are strict, so pieces that merely share an edge do not overlap: one ending at x
// = 100 and one starting at 100 are apart.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.top() && b.y < a.top();
}

// Fixture with a fresh engine, UI system and loader for each test. The screen size is kept by
// Platform and not by the engine, so it is set at the start and put back at the end.
class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        // Every type the game's scenes name, as the game registers them.
        registerEngineTypes(FURROW_ASSET_DIR);
        // Comes before gameplay(), since the UI asset names components of the game as well as the
        // engine's, such as the music widget's.
        game::registerGame();
        Platform::setScreen({1280, 720});
        // The UI system goes into the engine before any UI is built; the pointer is borrowed and
        // not deleted here.
        ui = &ui::UiSystem::install(engine);
        loader = std::make_unique<SceneLoader>(engine, FURROW_ASSET_DIR);
    }
    // The phone test leaves another size and safe area behind, which a later test in the same
    // process would otherwise start with.
    ~ScreensTest() override { Platform::setScreen({1280, 720}); }

    // The gameplay UI under a scene that has the objects its buttons call,
    // with the components they call (asleep: only the UI is under test).
    Object& gameplay() {
        Object& game = engine.createObject("Game");
        // Switched off before the components are added, so they are present as targets for the
        // calls without sitting on an active object.
        game.setActive(false);
        game.addComponent<game::GamePlayManager>();
        game.addComponent<game::TimerScript>();
        // A child of Game, which gives it the path /Game/Instructions used in the binding table
        // and keeps it inactive along with its parent.
        engine.createObject("Instructions", &game).addComponent<game::InstructionManager_CropMode>();
        Object& sound = engine.createObject("Sound");
        sound.setActive(false);
        sound.addComponent<game::SoundManager>();
        // With an ad manager, so the offers that need one are laid out too.
        engine.createObject("Ads").addComponent<test::TestAds>();
        // Built after the objects above, so that the targets its controls name by path exist; the
        // binding tests require each listed call to have found its target.
        Object* root = loader->instantiate("ui/gameplay_ui");
        // A helper that returns a reference cannot use ASSERT, which needs a void function. The
        // exception ends the test and is reported as its failure.
        if (!root) throw std::runtime_error("ui/gameplay_ui did not build");
        // One frame passes before a test looks at the UI, so the checks see it as it stands once
        // running.
        engine.runFrames(1);
        return *root;
    }
    // Finds a piece by its path below root, hidden ones included. A missing piece throws with its
    // path, so callers can use the reference without a check.
    Object& at(Object& root, const std::string& path) {
        Object* o = root.findChild(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Gives the rectangle in screen pixels, with y counted from the bottom. It is as fresh as the
    // last layout, so call ui->layout() after changing the screen or what is shown.
    Rect rectOf(Object& root, const std::string& path) {
        auto* rt = at(root, path).getComponent<ui::RectTransform>();
        if (!rt) throw std::runtime_error(path + " has no RectTransform");
        return rt->screenRect();
    }

    // Declared first and therefore destroyed last, after the loader that was given a reference to
    // it.
    Engine engine;
    ui::UiSystem* ui = nullptr;
    std::unique_ptr<SceneLoader> loader;
};

// ---------------------------------------------------------------- objects

enum class Needs { Object, Text, Image, Slider, Button, Joystick, Canvas };

// One row for one object the game holds a reference to. The field name is used just for the
// failure message; the path does the lookup.
struct KeyObject {
    const char* field;  // the game field that points here
    const char* path;   // relative to GameplayUI
    Needs needs;
    // Compared with the object's own switch, whatever its parents are: TimerText is on although
    // the TimeBar around it starts off.
    bool activeAtStart;
};

// A screen object that is renamed or moved in the asset needs its path changed here too. Where a
// component is named, the object must carry it itself, not on a child.
const KeyObject kKeyObjects[] = {
    {"gpButtons[0]", "HUD/PauseButton", Needs::Button, true},
    {"gpButtons[1] / resetBtn", "HUD/ResetButton", Needs::Button, true},
    {"coinsTopBar", "TopBar/CoinsBar", Needs::Object, true},
    {"gameOverAllCoins", "TopBar/CoinsBar/Value", Needs::Text, true},
    {"timeBar", "HUD/TimeBar", Needs::Object, false},  // shown once a timed level arms it
    {"timerText", "HUD/TimeBar/TimerText", Needs::Text, true},
    {"instructionBarTxt", "HUD/InstructionBar/Text", Needs::Text, true},
    {"minimap", "HUD/MinimapFrame", Needs::Image, true},
    {"tpControls", "HUD/WalkControls", Needs::Object, true},
    {"joystick", "HUD/WalkControls/Joystick", Needs::Joystick, true},
    {"joyStickArrow", "HUD/WalkControls/JoystickArrow", Needs::Object, false},
    {"truckControls", "HUD/DriveControls", Needs::Object, false},
    {"forkLifterControls", "HUD/ForkControls", Needs::Object, false},
    {"(music widget)", "HUD/MusicPlayer", Needs::Object, true},
    {"rideTractorBtn", "HUD/Actions/RideButton", Needs::Button, false},
    {"dismountTractorBtn", "HUD/Actions/DismountButton", Needs::Button, false},
    {"attachToolBtn", "HUD/Actions/AttachButton", Needs::Button, false},
    {"releaseToolBtn", "HUD/Actions/ReleaseButton", Needs::Button, false},
    {"instrctionPanel", "Screens/InstructionPanel", Needs::Object, false},
    {"instructionPanelTxt", "Screens/InstructionPanel/Window/Text", Needs::Text, true},
    {"activeInstructionIcon", "Screens/InstructionPanel/Window/IconFrame/Icon", Needs::Image, true},
    {"objDialoug", "Screens/ObjectivePanel", Needs::Object, false},
    {"objText", "Screens/ObjectivePanel/Window/Text", Needs::Text, true},
    {"victoryScreen", "Screens/VictoryBanner", Needs::Object, false},
    {"completeScreen", "Screens/CompleteScreen", Needs::Object, false},
    {"completeStarAnimations", "Screens/CompleteScreen/Window/Stars", Needs::Object, false},
    {"levelRewardEarned", "Screens/CompleteScreen/Window/Reward/Value", Needs::Text, true},
    {"totalCoinsEarned", "Screens/CompleteScreen/Window/Total/Value", Needs::Text, true},
    {"doubleRewardBtn", "Screens/CompleteScreen/Window/DoubleRewardButton", Needs::Button, true},
    {"coinsParticalAnimations", "Screens/CompleteScreen/CoinsFly", Needs::Object, false},
    {"failedScreen", "Screens/FailedScreen", Needs::Object, false},
    {"skipLevelBtn", "Screens/FailedScreen/Window/SkipButton", Needs::Button, true},
    {"failedReviveOffer", "Screens/FailedScreen/Window/ReviveOffer", Needs::Object, false},
    {"rateUsScreen", "Screens/RateUsScreen", Needs::Object, false},
    {"rewardedAd", "Screens/RevivePanel", Needs::Object, false},
    {"spinnerImage", "Screens/RevivePanel/Window/Ring/Spinner", Needs::Image, true},
    {"loadingWaitCanvas", "Screens/GoodsWaitPanel", Needs::Object, false},
    {"pauseScreen", "Screens/PauseScreen", Needs::Object, false},
    {"soundSlider", "Screens/PauseScreen/Window/SoundRow/Slider", Needs::Slider, true},
    {"musicSlider", "Screens/PauseScreen/Window/MusicRow/Slider", Needs::Slider, true},
    {"loadingPanel", "LoadingPanel", Needs::Object, false},
    {"LoadingSlider", "LoadingPanel/Bar", Needs::Slider, true},
    {"loading_Text", "LoadingPanel/LoadingText", Needs::Text, true},
    {"img (UIFader)", "Fader", Needs::Image, true},
};

TEST_F(ScreensTest, EveryObjectTheGameNeedsIsThereWithItsComponent) {
    Object& root = gameplay();
    EXPECT_EQ(root.name(), "GameplayUI");
    EXPECT_NE(root.getComponent<ui::Canvas>(), nullptr) << "uiCanvas";
    for (const KeyObject& k : kKeyObjects) {
        SCOPED_TRACE(std::string(k.field) + " -> " + k.path);
        Object* o = root.findChild(k.path);
        // Ends the test at the first missing object, because the lines below dereference it.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->activeSelf(), k.activeAtStart);
        switch (k.needs) {
            // Existence is the whole requirement here, and the assertion above has settled it.
            case Needs::Object: break;
            case Needs::Text: EXPECT_NE(o->getComponent<ui::Text>(), nullptr); break;
            case Needs::Image: EXPECT_NE(o->getComponent<ui::Image>(), nullptr); break;
            case Needs::Slider: EXPECT_NE(o->getComponent<ui::Slider>(), nullptr); break;
            case Needs::Button: EXPECT_NE(o->getComponent<ui::Button>(), nullptr); break;
            case Needs::Joystick: EXPECT_NE(o->getComponent<ui::Joystick>(), nullptr); break;
            case Needs::Canvas: EXPECT_NE(o->getComponent<ui::Canvas>(), nullptr); break;
        }
    }
}

TEST_F(ScreensTest, BarsAndRingsStartWhereTheGameExpects) {
    Object& root = gameplay();
    auto* loading = at(root, "LoadingPanel/Bar").getComponent<ui::Slider>();
    EXPECT_FLOAT_EQ(loading->minValue, 0.0f);
    // The loading bar counts to 100, unlike the volume sliders below, which run from 0 to 1.
    EXPECT_FLOAT_EQ(loading->maxValue, 100.0f);
    EXPECT_FLOAT_EQ(loading->value, 0.0f);
    EXPECT_FALSE(loading->interactable) << "the player cannot drag the loading bar";
    // The bar needs a fill rectangle but no handle, since it cannot be dragged; the volume sliders
    // need both.
    EXPECT_TRUE(loading->fillRect);
    for (const char* path : {"Screens/PauseScreen/Window/SoundRow/Slider", "Screens/PauseScreen/Window/MusicRow/Slider"}) {
        SCOPED_TRACE(path);
        auto* s = at(root, path).getComponent<ui::Slider>();
        EXPECT_FLOAT_EQ(s->minValue, 0.0f);
        EXPECT_FLOAT_EQ(s->maxValue, 1.0f);
        EXPECT_TRUE(s->fillRect && s->handleRect);
    }
    auto* spinner = at(root, "Screens/RevivePanel/Window/Ring/Spinner").getComponent<ui::Image>();
    // The ring is drawn as a radial fill and starts empty, so a revive countdown can fill it from
    // zero.
    EXPECT_EQ(spinner->fillMethod, ui::FillMode::Radial);
    EXPECT_FLOAT_EQ(spinner->fillAmount, 0.0f);
    auto* joystick = at(root, "HUD/WalkControls/Joystick").getComponent<ui::Joystick>();
    EXPECT_EQ(joystick->xAxis, "MoveX");
    EXPECT_EQ(joystick->yAxis, "MoveY");
    EXPECT_TRUE(joystick->handle);
    // The fader is the last thing drawn, and off (so it takes no taps) until a fade starts.
    ASSERT_GT(root.childCount(), 0u);
    // The last child is the one drawn on top. The index cannot wrap below zero because the
    // assertion above has ruled out an empty root.
    EXPECT_EQ(root.child(root.childCount() - 1)->name(), "Fader");
    // It is the image that is off, not the object: the table of key objects expects Fader itself
    // to be active.
    EXPECT_FALSE(at(root, "Fader").getComponent<ui::Image>()->enabled());
}

// ---------------------------------------------------------------- bindings

struct Binding {
    const char* path;
    // Full path from the scene's root, unlike the control's path, which starts below GameplayUI.
    const char* target;
    // Compared letter for letter with the asset, so odd spellings must match it.
    const char* op;
};

// Which component of each target the level screen's controls call.
const std::map<std::string, std::string> kHome = {
    {"/Game", "GamePlayManager"},
    {"/Game/Instructions", "InstructionManager_CropMode"},
    {"/Sound", "SoundManager"},
    {"/GameplayUI/HUD/MusicPlayer", "GamePlayMusicPlayer"},  // the music widget's own component
};

// Controls that send exactly one call. The target matters as much as the operation: both the pause
// screen and the music widget send PlayNextGPSongsTrack, one to the game and the other to the
// widget. A new target also needs an entry in kHome.
const Binding kBindings[] = {
    {"HUD/PauseButton", "/Game", "pauseGameDialoug"},
    {"HUD/ResetButton", "/Game", "ResetCurrentVehicle"},
    {"HUD/Actions/RideButton", "/Game", "RideTractor"},
    {"HUD/Actions/DismountButton", "/Game", "DismountTractor"},
    {"HUD/Actions/AttachButton", "/Game", "PlayAttachAnim"},
    {"HUD/Actions/ReleaseButton", "/Game", "PlayDettachAnim"},
    {"Screens/InstructionPanel/Window/OkButton", "/Game/Instructions", "CloseInstructionPanel"},
    {"Screens/ObjectivePanel/Window/OkButton", "/Game", "DisableObjectivePanel"},
    {"Screens/CompleteScreen/Window/DoubleRewardButton", "/Game", "ShowDoubleCoinsRewardVideo"},
    {"Screens/CompleteScreen/Window/NextButton", "/Game", "next"},
    {"Screens/CompleteScreen/Window/HomeButton", "/Game", "home"},
    {"Screens/CompleteScreen/Window/RestartButton", "/Game", "restartGame"},
    {"Screens/FailedScreen/Window/HomeButton", "/Game", "home"},
    {"Screens/FailedScreen/Window/RestartButton", "/Game", "restartGame"},
    {"Screens/FailedScreen/Window/SkipButton", "/Game", "ShowSkipLevelRewardedVideo"},
    {"Screens/FailedScreen/Window/ReviveOffer/ReviveButton", "/Game", "ShowReviveRewardedVideo"},
    {"Screens/RateUsScreen/Window/LaterButton", "/Game", "RateCancleBtnPressed"},
    {"Screens/RateUsScreen/Window/RateButton", "/Game", "RateNow"},
    {"Screens/RevivePanel/Window/ReviveButton", "/Game", "ShowReviveRewardedVideo"},
    {"Screens/ShopPanel/Window/TakeSeedsButton", "/Game", "BuySeedBtnClicked"},
    {"Screens/NotEnoughCoinsPanel/Window/OkButton", "/Game", "DisableNotEnoughPanel"},
    {"Screens/PauseScreen/Window/SoundRow/Slider", "/Game", "HandleSound"},
    {"Screens/PauseScreen/Window/MusicRow/Slider", "/Game", "HandleMusic"},
    {"Screens/PauseScreen/Window/SongRow/PrevSong", "/Game", "PlayPreviousGPSongsTrack"},
    {"Screens/PauseScreen/Window/SongRow/NextSong", "/Game", "PlayNextGPSongsTrack"},
    {"Screens/PauseScreen/Window/HomeButton", "/Game", "home"},
    {"Screens/PauseScreen/Window/RestartButton", "/Game", "restartGame"},
    {"Screens/PauseScreen/Window/ResumeButton", "/Game", "resumeGameplay"},
    {"HUD/MusicPlayer/PrevSong", "/GameplayUI/HUD/MusicPlayer", "PlayPreviousGPSongsTrack"},
    {"HUD/MusicPlayer/NextSong", "/GameplayUI/HUD/MusicPlayer", "PlayNextGPSongsTrack"},
};

// Buttons that act while held: one call as the finger goes down, one as it lifts.
struct HoldBinding {
    const char* path;
    const char* op;  // on /Game, with true on the press and false on the release
};
// Kept apart from the table above because these buttons send two calls, which the single-call
// check there would reject.
const HoldBinding kHoldBindings[] = {
    {"HUD/ForkControls/ForkUp", "LiftForkUp"},
    {"HUD/ForkControls/ForkDown", "LetForkDown"},
};

TEST_F(ScreensTest, EachControlCallsItsOperationOnTheGame) {
    Object& root = gameplay();
    for (const Binding& b : kBindings) {
        SCOPED_TRACE(b.path);
        auto calls = callsOf(at(root, b.path));
        // Calls from all the control's events are counted together, so a button with a stray press
        // call beside its click fails here. The assertion also guards the use of the first element
        // below.
        ASSERT_EQ(calls.size(), 1u);
        const ui::UiCall& call = *calls[0].second;
        ASSERT_TRUE(call.target);
        EXPECT_EQ(call.target->path(), b.target);
        // kHome.at throws for a target it does not list, so a binding to an unknown object cannot
        // slip by.
        EXPECT_EQ(call.component, kHome.at(b.target));
        EXPECT_EQ(call.op, b.op);
        // Volume operations read the slider themselves and take no argument.
        if (std::string(calls[0].first) == "onValueChanged") {
            // The event name recorded by callsOf picks out the sliders; buttons are not held to
            // this.
            EXPECT_EQ(call.arg, ui::CallArg::None);
        }
    }
}

TEST_F(ScreensTest, HeldButtonsAndTheMusicToggleCallTheGameWithTheirState) {
    Object& root = gameplay();
    for (const HoldBinding& b : kHoldBindings) {
        SCOPED_TRACE(b.path);
        auto* button = at(root, b.path).getComponent<ui::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onPress.size(), 1u);
        ASSERT_EQ(button->onRelease.size(), 1u);
        // A click call would come on top of the release call when the finger lifts.
        EXPECT_TRUE(button->onClick.empty());
        // Runs the same checks on both lists, each paired with the fixed value it must send. The
        // value is text in the asset, so it is compared as text.
        for (const auto& [calls, value] : {std::pair{&button->onPress, "true"}, std::pair{&button->onRelease, "false"}}) {
            // front() relies on the two size assertions above.
            const ui::UiCall& call = calls->front();
            ASSERT_TRUE(call.target);
            EXPECT_EQ(call.target->path(), "/Game");
            EXPECT_EQ(call.component, "GamePlayManager");
            EXPECT_EQ(call.op, b.op);
            // Bool sends the value stored in the call. The toggles below use Auto instead, because
            // what they send changes with their state.
            EXPECT_EQ(call.arg, ui::CallArg::Bool);
            EXPECT_EQ(call.value, value);
        }
    }
    // The widget's toggle passes its own state (on = paused).
    auto* toggle = at(root, "HUD/MusicPlayer/PlayPause").getComponent<ui::Toggle>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->onValueChanged.size(), 1u);
    EXPECT_EQ(toggle->onValueChanged[0].op, "PlayOrPauseGPSongsTrack");
    EXPECT_EQ(toggle->onValueChanged[0].arg, ui::CallArg::Auto);
    // The two toggles share an operation name and differ in target: this one stays within the
    // widget, the pause panel's goes to /Game.
    EXPECT_EQ(toggle->onValueChanged[0].target->path(), "/GameplayUI/HUD/MusicPlayer");
    // The pause panel's passes its own (on = the song plays) to the level controller.
    auto* panel = at(root, "Screens/PauseScreen/Window/SongRow/PlayPause").getComponent<ui::Toggle>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->onValueChanged.size(), 1u);
    EXPECT_EQ(panel->onValueChanged[0].op, "PlayOrPauseGPSongsTrack");
    EXPECT_EQ(panel->onValueChanged[0].arg, ui::CallArg::Auto);
    EXPECT_EQ(panel->onValueChanged[0].target->path(), "/Game");
}

// Whether each call names an operation the game has is the scene loader's
// check (every scene of the build list is loaded in SceneDataTest); here:
// no button of the level screen is left out of the table above.
TEST_F(ScreensTest, EveryButtonOfTheLevelScreenIsWired) {
    Object& root = gameplay();
    // Merges both tables, so a button passes if either of them lists it.
    std::set<std::string> listed;
    for (const Binding& b : kBindings) listed.insert(b.path);
    for (const HoldBinding& b : kHoldBindings) listed.insert(b.path);
    forEachObject(root, [&](Object& o) {
        // Turns a full path into the tables' form: /GameplayUI has 11 characters, and one more
        // drops the slash, which leaves HUD/PauseButton. The root has nothing after its name, so
        // substr would throw there, and it gets a dot instead.
        const std::string path = &o == &root ? "." : o.path().substr(root.path().size() + 1);
        // Toggles, sliders and axis buttons are passed over; a new Button has to be added to one
        // of the tables.
        if (o.getComponent<ui::Button>()) {
            EXPECT_TRUE(listed.count(path)) << path << " is a button nobody listed";
        }
    });
}

// ---------------------------------------------------------------- layout

struct Phone {
    const char* name;
    glm::ivec2 size;
    glm::vec4 safe;  // x, y, w, h in pixels, y from the bottom
};

// The insets follow from the numbers: on the 19.5:9 phone the safe area ends at 132 + 2148 = 2280,
// which leaves 60 pixels on the right, and at 42 + 1038 = 1080, the very top. On the 20:9 phone
// 110 pixels are lost on either side.
const Phone kPhones[] = {
    {"16:9", {1280, 720}, {0, 0, 1280, 720}},
    {"16:9 full HD", {1920, 1080}, {0, 0, 1920, 1080}},
    {"16:10 tablet", {1280, 800}, {0, 0, 1280, 800}},
    {"19.5:9 notch left, home bar", {2340, 1080}, {132, 42, 2148, 1038}},
    {"20:9 notches both sides", {2400, 1080}, {110, 0, 2180, 1080}},
};

// Everything on the HUD while walking and while driving.
const char* const kHudPieces[] = {
    "HUD/PauseButton",          "HUD/ResetButton",           "TopBar/CoinsBar",
    "HUD/TimeBar",              "HUD/InstructionBar",        "HUD/MinimapFrame",
    "HUD/WalkControls/Joystick", "HUD/WalkControls/JoystickArrow", "HUD/DriveControls/SteerLeft",
    "HUD/DriveControls/SteerRight", "HUD/DriveControls/Brake", "HUD/DriveControls/Throttle",
    "HUD/DriveControls/Speedometer", "HUD/Actions/RideButton", "HUD/MusicPlayer", "HUD/ForkControls/ForkUp",
    "HUD/ForkControls/ForkDown",
};

TEST_F(ScreensTest, TheHudStaysInsideTheSafeAreaAndClearOfItselfOnEveryPhone) {
    Object& root = gameplay();
    // These pieces start hidden and are switched on so that they are laid out with the rest.
    // Walking and driving controls are now both active, which is why overlaps are checked by group
    // further down.
    for (const char* p : {"HUD/DriveControls", "HUD/WalkControls/JoystickArrow", "HUD/Actions/RideButton", "HUD/TimeBar",
                          "HUD/ForkControls"})
        at(root, p).setActive(true);
    for (const Phone& phone : kPhones) {
        SCOPED_TRACE(phone.name);
        Platform::setScreen(phone.size, phone.safe);
        // Rectangles still belong to the previous phone until this runs.
        ui->layout();
        const Rect safe{phone.safe.x, phone.safe.y, phone.safe.z, phone.safe.w};
        // The safe area applies to a piece whichever mode it belongs to, so this check needs no
        // groups.
        for (const char* p : kHudPieces) EXPECT_TRUE(inside(rectOf(root, p), safe)) << p;
        // Walking and driving controls are never on screen together, so only
        // pieces shown at the same time must keep apart.
        const std::vector<std::vector<const char*>> together = {
            {"HUD/PauseButton", "HUD/ResetButton", "TopBar/CoinsBar", "HUD/TimeBar", "HUD/InstructionBar",
             "HUD/MinimapFrame", "HUD/WalkControls/Joystick", "HUD/WalkControls/JoystickArrow",
             "HUD/Actions/RideButton", "HUD/MusicPlayer"},
            {"HUD/PauseButton", "HUD/ResetButton", "TopBar/CoinsBar", "HUD/TimeBar", "HUD/InstructionBar",
             "HUD/MinimapFrame", "HUD/DriveControls/SteerLeft", "HUD/DriveControls/SteerRight",
             "HUD/DriveControls/Brake", "HUD/DriveControls/Throttle", "HUD/DriveControls/Speedometer",
             "HUD/Actions/RideButton", "HUD/MusicPlayer"},
            // at the wheel of the fork-lifter
            {"HUD/PauseButton", "HUD/ResetButton", "TopBar/CoinsBar", "HUD/TimeBar", "HUD/InstructionBar",
             "HUD/MinimapFrame", "HUD/DriveControls/SteerLeft", "HUD/DriveControls/SteerRight",
             "HUD/DriveControls/Brake", "HUD/DriveControls/Throttle", "HUD/DriveControls/Speedometer",
             "HUD/ForkControls/ForkUp", "HUD/ForkControls/ForkDown", "HUD/MusicPlayer"},
        };
        // Takes each pair once by starting j after i; the walking group of 10 pieces makes 45
        // pairs.
        for (const auto& group : together)
            for (size_t i = 0; i < group.size(); ++i)
                for (size_t j = i + 1; j < group.size(); ++j)
                    EXPECT_FALSE(overlap(rectOf(root, group[i]), rectOf(root, group[j])))
                        << group[i] << " overlaps " << group[j];
        // Pop-up windows sit inside the safe area too.
        for (const char* w : {"Screens/PauseScreen/Window", "Screens/CompleteScreen/Window",
                              "Screens/FailedScreen/Window", "Screens/InstructionPanel/Window"}) {
            // The window's parent is the screen that gets switched on and off, so the window is
            // measured while it is shown.
            Object& screen = *at(root, w).parent();
            screen.setActive(true);
            // The screen was hidden during the layout above, so it is laid out again now that it
            // is active.
            ui->layout();
            EXPECT_TRUE(inside(rectOf(root, w), safe)) << w;
            // Hidden again, so that the windows are measured one at a time and the next phone
            // starts from the same state.
            screen.setActive(false);
        }
    }
}

TEST_F(ScreensTest, EveryTouchTargetIsThumbSizedAndEveryLabelFitsItsBox) {
    Object& root = gameplay();
    // Show everything at once: only the sizes matter here.
    forEachObject(root, [](Object& o) { o.setActive(true); });
    // Needed after the switch above, since many of these objects were hidden until now.
    ui->layout();
    // Serves as the source of a font to measure with; no GL context is needed for that.
    NullRenderer renderer;
    Font& font = renderer.font();
    forEachObject(root, [&](Object& o) {
        auto* rt = o.getComponent<ui::RectTransform>();
        // An object without a RectTransform has no area to measure.
        if (!rt) return;
        const Rect r = rt->screenRect();  // 1280 x 720: one unit is one pixel
        const bool touch = o.getComponent<ui::Button>() || o.getComponent<ui::AxisButton>() ||
                           o.getComponent<ui::Joystick>();
        if (touch) {
            // The shorter side decides, so a button of 200 x 60 fails however wide it is.
            EXPECT_GE(std::min(r.width, r.height), 88.0f) << o.path() << " is too small to hit";
        }
        // Sliders have a lower limit, on height alone, because they are dragged along their
        // length. The loading bar is not interactable and is exempt.
        if (auto* s = o.getComponent<ui::Slider>(); s && s->interactable) {
            EXPECT_GE(r.height, 40.0f) << o.path();
        }
        auto* t = o.getComponent<ui::Text>();
        // Wrapping text may run over several lines, so its width on one line says nothing about
        // whether it fits.
        if (t && !t->text.empty() && !t->wrap) {
            const glm::vec2 size = font.measure(t->text, t->fontSize);
            // One pixel is allowed for rounding: a label measuring 200.8 passes in a box 200 wide,
            // one of 201.5 does not.
            EXPECT_LE(size.x, r.width + 1.0f) << o.path() << " \"" << t->text << "\" is wider than its box";
        }
    });
}

// ---------------------------------------------------------------- taps

TEST_F(ScreensTest, EachPopUpTakesTheTapsForItsButtonsAndNothingBehindIt) {
    Object& root = gameplay();
    ui->layout();
    // This one point is tapped throughout the test; it stands for whatever lies behind a pop-up.
    const glm::vec2 pause = rectOf(root, "HUD/PauseButton").centre();
    auto* pauseButton = at(root, "HUD/PauseButton").getComponent<ui::Button>();
    // Shows that the button does take the tap while no pop-up is open. Without this, the checks
    // below could pass because the point was wrong.
    ASSERT_EQ(ui->hitTest(pause).control, pauseButton);
    for (const char* screen : {"Screens/InstructionPanel", "Screens/ObjectivePanel", "Screens/PauseScreen",
                               "Screens/CompleteScreen", "Screens/FailedScreen", "Screens/RateUsScreen",
                               "Screens/RevivePanel", "Screens/VictoryBanner", "Screens/GoodsWaitPanel", "LoadingPanel"}) {
        SCOPED_TRACE(screen);
        Object& s = at(root, screen);
        s.setActive(true);
        // The result tells two things apart: the control that would act and the object that stops
        // the tap.
        const auto behind = ui->hitTest(pause);
        EXPECT_NE(behind.control, pauseButton) << "the pause button still takes taps";
        // The object must be there even when no control is, since a pop-up's backdrop stops the
        // tap without acting on it.
        EXPECT_NE(behind.object, nullptr) << "the tap falls through to the field";
        forEachObject(s, [&](Object& o) {
            auto* b = o.getComponent<ui::Button>();
            // Buttons that stay hidden inside an open pop-up are skipped, such as the one in the
            // failed screen's ReviveOffer, which starts switched off.
            if (!b || !o.activeInHierarchy()) return;
            EXPECT_EQ(ui->hitTest(b->screenRect().centre()).control, b) << o.path() << " is covered";
        });
        // Closed before the next one opens, so a pop-up is judged by its own cover and not by that
        // of the one before.
        s.setActive(false);
    }
    // With the pop-ups closed again the button is reachable, so none of them leaves a cover
    // behind.
    EXPECT_EQ(ui->hitTest(pause).control, pauseButton);
}

TEST_F(ScreensTest, TheFaderCoversEverythingOnlyWhileItIsOn) {
    Object& root = gameplay();
    at(root, "Screens/PauseScreen").setActive(true);
    ui->layout();
    Object& resume = at(root, "Screens/PauseScreen/Window/ResumeButton");
    const glm::vec2 p = resume.getComponent<ui::Button>()->screenRect().centre();
    // The starting point for the comparison: the fader object is active, but with its image off
    // the tap reaches the button.
    EXPECT_EQ(ui->hitTest(p).control, resume.getComponent<ui::Button>());
    auto* cover = at(root, "Fader").getComponent<ui::Image>();
    // Turns on the image alone, in the same way as the fader's starting state keeps just the image
    // off.
    cover->setEnabled(true);
    EXPECT_EQ(ui->hitTest(p).object, &at(root, "Fader"));
    // An image is not a control, so the tap is stopped and nothing acts on it.
    EXPECT_EQ(ui->hitTest(p).control, nullptr);

    // Drawn last, over the whole screen.
    at(root, "LoadingPanel").setActive(true);
    // Keeps a record of the quads and texts drawn, so the drawing order can be checked without a
    // GL context.
    NullRenderer renderer;
    renderer.beginFrame(Colour(0, 0, 0, 1));
    ui->draw(renderer);
    renderer.endFrame();
    EXPECT_EQ(renderer.rejectedDraws(), 0);
    const auto& quads = renderer.lastFrame().quads;
    // back() on an empty list would be undefined, so this has to stop the test first.
    ASSERT_FALSE(quads.empty());
    // The last quad spans the whole 1280 x 720 screen, as the fader must if it is drawn after
    // everything else.
    EXPECT_FLOAT_EQ(quads.back().rect.width, 1280.0f);
    EXPECT_FLOAT_EQ(quads.back().rect.height, 720.0f);
    // The panel's text is still among the draws: the fader covers it but does not keep it from
    // being drawn.
    EXPECT_NE(renderer.lastFrame().findText("FURROW"), nullptr) << "the loading panel under it";
}

// ---------------------------------------------------------------- pixels

// The pause panel as the GL renderer draws it: a cream board over a dimmed
// screen, a green resume button, wheat restart and red home buttons.
TEST_F(ScreensTest, ThePausePanelDrawsACreamBoardOverADimmedScreen) {
    // Skips the test where no GL context can be made. The size equals the fixture's screen, so a
    // UI coordinate is also a pixel of the picture.
    FURROW_GL_CONTEXT_OR_SKIP(gl, {1280, 720});
    Object& root = gameplay();
    at(root, "Screens/PauseScreen").setActive(true);
    ui->layout();
    // Clears to white, so any darkening at the edge of the picture must come from the pop-up's own
    // backdrop.
    gl.renderer->beginFrame(Colour(1, 1, 1, 1));
    ui->draw(*gl.renderer);
    gl.renderer->endFrame();
    const Image shot = gl.renderer->captureFrame();
    // The pixel positions below assume this width, so another size ends the test here.
    ASSERT_EQ(shot.width(), 1280);
    // Pixels counted from the bottom-left, as the UI places things.
    auto pixel = [&](glm::vec2 p) { return shot.at(int(p.x), shot.height() - 1 - int(p.y)); };
    auto centreOf = [&](const char* path) { return rectOf(root, path).centre(); };

    // Near the bottom edge in the middle of the screen. The cleared 255 has to drop below 160
    // here.
    const glm::u8vec4 corner = pixel({640, 4});
    EXPECT_LT(corner.r, 160) << "the screen behind the pop-up is dimmed";
    const Rect board = rectOf(root, "Screens/PauseScreen/Window");
    // 40 pixels in from the window's left edge at half its height, which reads the board and not
    // its border.
    const glm::u8vec4 cream = pixel({board.x + 40, board.centre().y});
    EXPECT_GT(cream.r, 225);
    EXPECT_GT(cream.g, 210);
    // In white or grey, red and blue are equal, so the gap of 15 shows the warm tint. The sum is
    // worked out as an int, so adding to a byte cannot wrap past 255.
    EXPECT_GT(cream.r, cream.b + 15) << "warm cream, not white";
    // 30 pixels below the centre, so the button's face is read and not the label drawn across its
    // middle.
    const glm::u8vec4 resume = pixel(centreOf("Screens/PauseScreen/Window/ResumeButton") + glm::vec2(0, -30));
    EXPECT_GT(resume.g, resume.r + 30) << "green resume button";
    // Moved left and down from the centre for the same reason; the restart button is read at the
    // same offset.
    const glm::u8vec4 home = pixel(centreOf("Screens/PauseScreen/Window/HomeButton") + glm::vec2(-34, -20));
    EXPECT_GT(home.r, home.g + 60) << "red home button";
    const glm::u8vec4 restart = pixel(centreOf("Screens/PauseScreen/Window/RestartButton") + glm::vec2(-34, -20));
    EXPECT_GT(restart.r, 200) << "wheat restart button";
    // Wheat is told from white by its weak blue and from the red of the home button by its strong
    // green, so red alone would not settle it.
    EXPECT_GT(restart.g, restart.b + 60);
}

}  // namespace
