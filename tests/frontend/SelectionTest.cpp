// Mode and level selection: the mode locks and their unlock video, the
// level locks, the highlight and unlock marks, choosing a level, and the way
// back from the vehicle store.
#include <optional>

#include "game/play/LevelCatalog.h"
#include "game/frontend/LevelSelection.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Plays the Selection scene by object path and checks three things after each step: what is active
// on screen, what the saved keys hold, and what the Game_Controller singleton was told. Starting
// state goes into the keys before open(), because the panels are judged by what they make of
// stored values. Clicking a card stores the mode and opens its level panel after a short delay, so
// the clicks are followed by advance(). Choosing a level stores its index and leads through the
// loading panel to the store scene. The last group comes back the other way, from the store to the
// stored mode's levels.
const std::string kModes = "/SelectionUI/ModePanel";
std::string card(int mode) { return kModes + "/Safe/Cards/Card" + std::to_string(mode); }
std::string levels(int mode) { return "/SelectionUI/Mode" + std::to_string(mode) + "Levels"; }
// Modes count from 1 but levels from 0, so tile(1, 2) is the third level of mode 1:
// "/SelectionUI/Mode1Levels/Safe/List/Content/Level2".
std::string tile(int mode, int level) { return levels(mode) + "/Safe/List/Content/Level" + std::to_string(level); }

TEST_F(FrontEndTest, OnAnEmptyStoreOnlyTheFirstModeIsUnlockedAndALockedModeOffersItsUnlock) {
    open("Selection");
    EXPECT_EQ(game::keys::CurrentMode.get(), 1);
    EXPECT_EQ(game::keys::UnlockedModeType(1).get(), 1);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(active(card(m) + "/Lock"), m != 1) << m;
        EXPECT_EQ(active(card(m) + "/Flair"), m == 1) << m;
    }
    EXPECT_TRUE(active(kModes + "/Safe/SelectButton"));
    EXPECT_FALSE(active(kModes + "/Safe/UnlockOffer"));

    run("click " + card(2));
    // The clock moves in two steps: at 0.1 s the mode panel is read with the new choice on it, and
    // by 0.5 s the level panel has to be open.
    advance(0.1);
    EXPECT_EQ(game::keys::CurrentMode.get(), 2);
    EXPECT_TRUE(active(card(2) + "/Flair"));
    EXPECT_TRUE(active(kModes + "/Safe/UnlockOffer"));
    EXPECT_TRUE(active(kModes + "/Safe/UnlockOffer/Hint")) << "without a video the line says the mode is locked";
    EXPECT_FALSE(active(kModes + "/Safe/SelectButton"));
    advance(0.4);
    EXPECT_TRUE(active(levels(2))) << "a locked mode's levels open like an unlocked one's";
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_2);
    EXPECT_FALSE(active(kModes + "/Safe/UnlockOffer/UnlockButton")) << "no video without an ad manager";
    // Called directly because the button is hidden without an ad manager; the handler itself must
    // refuse, log it and leave the lock key at 0.
    run("call /Selection ModeSelection_Handler.WatchVideoToUnlockMode");
    EXPECT_TRUE(loggedError("needs an ad manager"));
    EXPECT_EQ(game::keys::UnlockedModeType(2).get(), 0);
}

TEST_F(FrontEndTest, AWatchedVideoUnlocksTheHighlightedModeWhichThenOpensAfterItsShortDelay) {
    TestAds& ads = withAds();
    open("Selection");
    run("click " + card(4));
    EXPECT_FALSE(active(kModes + "/Safe/UnlockOffer/Hint")) << "the button alone, not over the line";
    run("click " + kModes + "/Safe/UnlockOffer/UnlockButton");
    // ASSERT rather than EXPECT, because back() on an empty container in the next line would be
    // undefined behaviour.
    ASSERT_FALSE(ads.requests.empty());
    EXPECT_EQ(ads.requests.back().text, "YOU HAVE UNLOCKED A NEW MODE");
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(game::keys::UnlockedModeType(4).get(), 1);
    EXPECT_FALSE(active(card(4) + "/Lock")) << "the fourth lock";
    EXPECT_TRUE(active(kModes + "/Safe/SelectButton"));
    run("click " + kModes + "/Safe/SelectButton");
    // Brackets the delay: still closed at 0.15 s, open at 0.3 s.
    advance(0.15);
    EXPECT_FALSE(active(levels(4)));
    advance(0.15);
    EXPECT_TRUE(active(levels(4)));
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_4);
    EXPECT_EQ(game::Game_Controller::Instance()->totalUnlockedLevelsPref, "TotalLevelsUnlocked")
        << "mode 4 keeps its progress under the level-model controller's key";
}

// The panel offers exactly the levels the gameplay scene has for the mode.
TEST_F(FrontEndTest, TheLevelPanelHasOneButtonPerLevelOfTheGameplayScene) {
    open("Gameplay");
    Object* container = find("/Levels/Mode1");
    ASSERT_NE(container, nullptr);
    // Kept as a plain number because the container belongs to the Gameplay scene, which
    // open("Selection") leaves.
    const size_t inScene = container->childCount();
    EXPECT_EQ(static_cast<size_t>(game::LevelCatalog::count(engine(), 1)), inScene);
    open("Selection");
    run("click " + card(1));
    advance(0.3);
    Object* content = find(levels(1) + "/Safe/List/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->childCount(), inScene);
    EXPECT_TRUE(active(tile(1, static_cast<int>(inScene) - 1)));
}

// One starting value for TotalLevelsUnlockedMode1 and what the panel must make of it. If text is
// set it wins over stored; with neither, the key stays unwritten. The key holds the index of the
// highest open level, not a count, so a stored 1 opens levels 0 and 1.
struct ProgressCase {
    const char* name;
    std::optional<int> stored;  // nothing stored when empty
    const char* text;           // a value of the wrong type instead, or nullptr
    int shown;             // the highest level the panel opens
    // Whether an error naming the key must appear; true for the two unusable values, -3 and
    // "three", which both fall back to level 0.
    bool logged;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name on a failure
// instead of the raw bytes, so it has to stay in the namespace of its type.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter on top of the plain fixture, so FrontEndTest itself stays
// usable with TEST_F.
class LevelPanel : public FrontEndTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelPanel, ShowsLocksTheHighlightAndTheUnlockMark) {
    const ProgressCase& c = GetParam();
    const int count = game::LevelCatalog::count(engine(), 1);
    // The AllOpen case expects level 2 to be the highlighted one, and that tile exists only from
    // three levels up.
    ASSERT_GE(count, 3) << "these cases need a mode of three levels or more";
    // Goes through the raw store under the key's literal name, because the typed key is set with
    // an int and this case needs a string in its place.
    if (c.text) store().setString("TotalLevelsUnlockedMode1", c.text);
    else if (c.stored) game::keys::TotalLevelsUnlockedMode(1).set(*c.stored);
    withAds();
    open("Selection");
    run("click " + card(1));
    advance(0.3);
    ASSERT_TRUE(active(levels(1)));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // With shown = 1 and three levels, tiles 0 and 1 show their face and can be tapped, tile 1
        // is highlighted, and tile 2 carries both the lock and the unlock mark. With shown = 2 no
        // tile carries the mark, since index 3 is never reached.
        EXPECT_EQ(active(tile(1, i) + "/Lock"), i > c.shown);
        EXPECT_EQ(active(tile(1, i) + "/Face"), i <= c.shown);
        EXPECT_EQ(active(tile(1, i) + "/Highlight"), i == c.shown);
        EXPECT_EQ(active(tile(1, i) + "/UnlockMark"), i == c.shown + 1);
        EXPECT_EQ(get<ui::Button>(tile(1, i))->interactable, i <= c.shown);
    }
    // Compared both ways: a valid or absent value must not log an error either.
    EXPECT_EQ(loggedError("TotalLevelsUnlockedMode1"), c.logged);
    EXPECT_EQ(game::Game_Controller::Instance()->totalUnlockedLevelsPref, "TotalLevelsUnlockedMode1");
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Selection, LevelPanel,
                         ::testing::Values(ProgressCase{"EmptyStore", std::nullopt, nullptr, 0, false},
                                           ProgressCase{"SecondOpen", 1, nullptr, 1, false},
                                           ProgressCase{"AllOpen", 2, nullptr, 2, false},
                                           ProgressCase{"Negative", -3, nullptr, 0, true},
                                           ProgressCase{"NotANumber", std::nullopt, "three", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A count left past the mode's last level (a level taken out of the game)
// opens every level, up to the last, and the last one can be played.
TEST_F(FrontEndTest, AStoredCountPastTheLastLevelOpensEveryLevelUpToTheLast) {
    const int count = game::LevelCatalog::count(engine(), 1);
    // With three levels this stores 8 where the last valid index is 2.
    game::keys::TotalLevelsUnlockedMode(1).set(count + 5);
    open("Selection");
    run("click " + card(1));
    advance(0.3);
    for (int i = 0; i < count; ++i) EXPECT_FALSE(active(tile(1, i) + "/Lock")) << i;
    EXPECT_TRUE(active(tile(1, count - 1) + "/Highlight"));
    run("click " + tile(1, count - 1));
    EXPECT_EQ(game::keys::SelectedLevel.get(), count - 1);
    // The loading panel holds the switch for about 3 s, so a limit of 4 leaves some room. The key
    // is read again only after the whole path has run.
    run("until 4 expect scene Store");
    EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(1).get(), count + 5) << "read, not rewritten";
}

// On a normal install modes 2 and 3 are locked; their levels still open from
// the menus, all the way into the level, with the lock left as the offer.
class LockedMode : public FrontEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockedMode, ItsFirstLevelIsPlayedFromTheMenus) {
    const int mode = GetParam();
    game::keys::InitialCutScenePlayed.set(1);
    open("Selection");
    run("click " + card(mode));
    advance(0.3);
    ASSERT_TRUE(active(levels(mode)));
    EXPECT_TRUE(get<ui::Button>(tile(mode, 0))->interactable);
    run("click " + tile(mode, 0));
    // This is the text selectLevel logs when it turns a level down; its absence shows that the
    // mode's lock plays no part in that check.
    EXPECT_FALSE(loggedError("is not open"));
    EXPECT_TRUE(active("/SelectionUI/LoadingPanel"));
    // Goes on through the store to the level in one script; the single frame lets the new scene
    // run once before its button is clicked.
    run("until 4 expect scene Store\nframes 1\nclick /StoreUI/Main/Safe/SelectButton\nuntil 5 expect scene Gameplay");
    run("until 40 expect active " + levelPath(mode, 0) + " true");
    EXPECT_EQ(game::keys::CurrentMode.get(), mode);
    EXPECT_EQ(game::keys::UnlockedModeType(mode).get(), 0) << "still locked: the video offer stays";
    EXPECT_EQ(game::Game_Controller::Instance()->totalUnlockedLevelsPref, "TotalLevelsUnlockedMode" + std::to_string(mode));
}

INSTANTIATE_TEST_SUITE_P(Selection, LockedMode, ::testing::Values(2, 3),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

// Mode 1's lock follows its key like the others': the key is created open,
// and only a store that says otherwise shows the lock (and the offer).
TEST_F(FrontEndTest, ModeOneShowsItsLockOnlyWhenItsKeySaysLocked) {
    // Written before the scene opens, and opening must not set it back to 1.
    game::keys::UnlockedModeType(1).set(0);
    open("Selection");
    EXPECT_TRUE(active(card(1) + "/Lock"));
    EXPECT_TRUE(active(kModes + "/Safe/UnlockOffer"));
    EXPECT_FALSE(active(kModes + "/Safe/SelectButton"));
    run("click " + card(1));
    advance(0.3);
    EXPECT_TRUE(active(levels(1))) << "its levels open all the same";
    EXPECT_TRUE(get<ui::Button>(tile(1, 0))->interactable);
}

TEST_F(FrontEndTest, TheUnlockVideoOpensOneLevelAndIsRefusedWhenAllAreOpen) {
    const int count = game::LevelCatalog::count(engine(), 1);
    TestAds& ads = withAds();
    open("Selection");
    run("click " + card(1));
    advance(0.3);
    // On an empty store only level 0 is open, so the mark sits on level 1, the first locked one.
    run("click " + tile(1, 1) + "/UnlockMark");
    ASSERT_EQ(ads.requests.back().text, "YOU HAVE UNLOCKED A NEW LEVEL");
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(1).get(), 1);
    EXPECT_TRUE(active(tile(1, 1) + "/Highlight")) << "the newly opened level is the one to play";
    EXPECT_FALSE(active(tile(1, 1) + "/Lock"));
    // The last index, so nothing is left to unlock. Going back and choosing the card again makes
    // the panel show the changed key.
    game::keys::TotalLevelsUnlockedMode(1).set(count - 1);
    run("click " + levels(1) + "/Safe/BackButton\nclick " + card(1));
    advance(0.3);
    // The list already holds the first video's request, so the test compares sizes instead of
    // asking whether it is empty.
    const size_t asked = ads.requests.size();
    run("call " + levels(1) + " LevelSelection.WatchVideoToUnlockLevel");
    EXPECT_EQ(ads.requests.size(), asked) << "nothing to unlock: no video";
    EXPECT_TRUE(loggedError("every level is open"));
    // Runs the reward without a video, so the upper limit has to hold in the reward step too, not
    // just where the video is requested.
    run("call " + levels(1) + " LevelSelection.UnlockLevelReward");
    EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(1).get(), count - 1) << "never past the last level";
}

TEST_F(FrontEndTest, ChoosingALevelStoresItAndOpensTheStoreAfterTheLoadingPanel) {
    game::keys::TotalLevelsUnlockedMode(1).set(1);
    open("Selection");
    run("click " + card(1));
    advance(0.3);
    // Called directly because a locked tile is not interactable. With the key at 1, level 2 is the
    // first index that must be turned down.
    run("call " + levels(1) + " LevelSelection.selectLevel 2");
    EXPECT_TRUE(loggedError("level 2 is not open"));
    EXPECT_FALSE(active("/SelectionUI/LoadingPanel"));
    run("click " + tile(1, 1));
    EXPECT_EQ(game::keys::SelectedLevel.get(), 1);
    EXPECT_TRUE(active("/SelectionUI/LoadingPanel"));
    const auto start = switches();
    run("key Escape");
    EXPECT_TRUE(active("/SelectionUI/LoadingPanel")) << "the back key waits for the load";
    // Still here at 2.8 s and gone at 3.1 s, which puts the hold at about 3 s; the single switch
    // counted below also rules out an extra load from the back key.
    advance(2.8);
    EXPECT_EQ(scene(), "Selection");
    advance(0.3);
    EXPECT_EQ(scene(), "Store");
    EXPECT_EQ(switches(), start + 1);
}

// A stored mode and its lock state; with unlocked false the lock key is left unwritten rather than
// set to 0.
struct BackCase {
    const char* name;
    int mode;
    bool unlocked;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackFromStore : public FrontEndTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackFromStore, OpensTheStoredModesLevelsOnceThenTheModesAgain) {
    const BackCase& c = GetParam();
    game::keys::CurrentMode.set(c.mode);
    if (c.unlocked) game::keys::UnlockedModeType(c.mode).set(1);
    open("Store");
    run("click /StoreUI/Main/Safe/BackButton\nuntil 2 expect scene Selection\nframes 2");
    // The flag is a static member, so it outlives the scene change. Left set, it would send the
    // second open below to the levels again.
    EXPECT_FALSE(game::MainMenu_Manager::backFromPlayerSelection) << "read and cleared";
    EXPECT_TRUE(active(levels(c.mode))) << "locked or not, the stored mode's levels";
    EXPECT_FALSE(active(kModes));
    open("Selection");
    EXPECT_TRUE(active(kModes)) << "an ordinary entry shows the modes";
    // The ordinary entry also puts the choice back to mode 1, even where the case stored mode 3.
    EXPECT_EQ(game::keys::CurrentMode.get(), 1);
}

INSTANTIATE_TEST_SUITE_P(Selection, BackFromStore,
                         ::testing::Values(BackCase{"ModeOne", 1, true}, BackCase{"UnlockedModeThree", 3, true},
                                           BackCase{"LockedModeThree", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
