// A store that holds what the game never writes (from another build, a hand
// edit, a damaged file): every menu opens with a sane value and an error
// line naming the key, and nothing crashes.
#include "game/state/PrefKeys.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct Damage {
    const char* name;
    const char* key;
    const char* kind;  // "int" or "string"
    const char* value;
    const char* scene;
    const char* shown;  // an object that must be shown
    const char* hidden; // an object that must be hidden ("" for none)
    const char* logged; // text of the error line
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

const Damage kDamage[] = {
    {"ModeNine", "CurrentMode", "int", "9", "Selection", "/SelectionUI/ModePanel", "/SelectionUI/Mode1Levels", "CurrentMode = 9"},
    {"ModeAsText", "CurrentMode", "string", "two", "Selection", "/SelectionUI/ModePanel", "", "CurrentMode is not a whole number"},
    {"FirstModeUnlockAsText", "UnlockedModeType_1", "string", "yes", "Selection", "/SelectionUI/ModePanel/Safe/SelectButton",
     "/SelectionUI/ModePanel/Safe/Cards/Card1/Lock", "UnlockedModeType_1 is not a whole number"},
    {"SecondModeUnlockAsText", "UnlockedModeType_2", "string", "1", "Selection",
     "/SelectionUI/ModePanel/Safe/Cards/Card2/Lock", "", "UnlockedModeType_2 is not a whole number"},
    {"TractorOwnedAsText", "UnlockedPlayer1", "string", "1", "Store", "/StoreUI/Main/Safe/SelectButton", "",
     "UnlockedPlayer1 is not a whole number"},
    {"CoinsAsText", "TotalCoinsEarned", "string", "lots", "MainMenu", "/MenuUI/Main/Safe/CoinsCounter", "", ""},
    {"ConsentSeven", "consent", "int", "7", "Splash", "/SplashUI/ConsentPanel", "/SplashUI/SplashPanel", "consent = 7"},
    {"ProfileAsText", "Profile", "string", "done", "Profile", "/ProfileUI/ConsentPanel", "", "Profile is not a whole number"},
    {"VolumeAsText", "SFXVol", "string", "loud", "MainMenu", "/MenuUI/Main", "", ""},
    {"ComingFromGameplayAsText", "ComingFromGP", "string", "yes", "MainMenu", "/MenuUI/Main", "", "ComingFromGP"},
};

class DamagedStore : public FrontEndTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, OpensTheScreenWithSaneValues) {
    const Damage& d = GetParam();
    if (std::string(d.kind) == "int") store().setInt(d.key, std::stoi(d.value));
    else store().setString(d.key, d.value);
    open(d.scene);
    advance(0.5);
    EXPECT_EQ(scene(), d.scene);
    EXPECT_TRUE(active(d.shown)) << d.shown;
    if (*d.hidden) {
        EXPECT_FALSE(active(d.hidden)) << d.hidden;
    }
    if (*d.logged) {
        EXPECT_TRUE(loggedError(d.logged)) << "an error line about " << d.key;
    }
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, DamagedStore, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// The wallet's label and the store's price read sane numbers too.
TEST_F(FrontEndTest, ATextWalletShowsNoCoinsAndBuysNothing) {
    store().setString("TotalCoinsEarned", "lots");
    open("Store");
    EXPECT_EQ(text("/StoreUI/Main/Safe/CoinsCounter/Value"), "0");
    run("click /StoreUI/Main/Safe/RightArrow\nclick /StoreUI/Main/Safe/BuyButton");
    EXPECT_TRUE(active("/StoreUI/NotEnoughCoinsPanel"));
    EXPECT_EQ(game::keys::UnlockedPlayer(1).get(), 0);
}

// A direct start (--mode/--level/--tractor, `play`) plays only what the menus
// could choose and never hands out a tractor.
TEST_F(FrontEndTest, ADirectStartRefusesATractorNotOwnedAndLevelsTheSceneLacks) {
    const auto refused = [&](const std::string& cmd) { return runtime->scenario().run(cmd, "test"); };
    auto r = refused("play 1 0 2");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("tractor 2 is not owned yet"), std::string::npos) << r.error;
    EXPECT_FALSE(game::keys::UnlockedPlayer(2).present()) << "a direct start writes no ownership";
    r = refused("play 1 99 0");
    EXPECT_NE(r.error.find("there is no level 99 in mode 1"), std::string::npos) << r.error;
    EXPECT_EQ(scene(), "Splash");
    game::keys::UnlockedPlayer(2).set(1);
    startLevel(0, false, 2);
    EXPECT_EQ(game::keys::currentSelectedPlayer.get(), 2);
}

}  // namespace
