// The first start: the consent gate and the splash bar, the scene loader's
// minimum wait, and the profile form.
#include "engine/ui/Graphics.h"
#include "game/frontend/Profile.h"
#include "game/frontend/Splash.h"
#include "game/state/PrefKeys.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

const std::string kConsent = "/SplashUI/ConsentPanel";
const std::string kForm = "/ProfileUI/ProfileForm/Safe/Window";
const std::string kCountries = "/ProfileUI/CountryPanel/Safe/Window";

// The splash scene has been built and woken but has not run a frame: the
// keys the profile and the bar read already exist, nothing else does.
TEST_F(FrontEndTest, AFirstStartCreatesTheConsentAndProfileKeysBeforeAnythingReadsThem) {
    EXPECT_EQ(scene(), "Splash");
    EXPECT_TRUE(game::keys::Consents.present());
    EXPECT_EQ(game::keys::Consents.get(), 0);
    EXPECT_TRUE(game::keys::Profile.present());
    EXPECT_EQ(game::keys::Profile.get(), 1);
    EXPECT_FALSE(game::keys::consent.present()) << "nobody has answered yet";
    run("frames 1");
    EXPECT_TRUE(active(kConsent));
    EXPECT_FALSE(active("/SplashUI/SplashPanel"));
    const auto before = switches();
    advance(10);
    EXPECT_EQ(switches(), before) << "no bar runs while the question is open";
}

struct ConsentCase {
    const char* name;
    const char* button;
    int stored;
    bool quits;
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentAnswer : public FrontEndTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAnswer, IsStoredAndDecidesWhetherTheGameGoesOn) {
    const ConsentCase& c = GetParam();
    run("frames 1\nclick " + kConsent + "/Safe/Window/" + c.button);
    EXPECT_EQ(game::keys::consent.get(-1), c.stored);
    EXPECT_EQ(Platform::quitRequested(), c.quits);
    if (c.quits) {
        // On disk before the game ends: a fresh store on the same file reads it.
        SettingsStore reopened(dir / "settings.db");
        EXPECT_EQ(reopened.getInt("consent", -1), 0);
        const auto before = switches();
        advance(5);
        EXPECT_EQ(switches(), before) << "nothing loads after declining";
    } else {
        EXPECT_FALSE(active(kConsent));
        EXPECT_TRUE(active("/SplashUI/SplashPanel"));
        run("until 4 expect scene Profile");
    }
}

INSTANTIATE_TEST_SUITE_P(Splash, ConsentAnswer,
                         ::testing::Values(ConsentCase{"Accept", "YesButton", 1, false},
                                           ConsentCase{"Decline", "NoButton", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Declining leaves the game the way a player sees it: the process ends with
// status 0 and the answer is in the store file.
TEST(FrontEndExecutable, DecliningTheConsentQuitsCleanly) {
    TempDir dir;
    writeFile(dir / "s.txt", "frames 1\nclick /SplashUI/ConsentPanel/Safe/Window/NoButton\n");
    const std::string cmd = std::string(FURROW_BINARY) + " --headless --seconds 5 --data-dir " + dir.path().string() +
                            " --script " + (dir / "s.txt").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SettingsStore store(dir / "settings.db");
    EXPECT_TRUE(store.hasKey("consent"));
    EXPECT_EQ(store.getInt("consent", -1), 0);
}

struct BarCase {
    const char* name;
    int profileFlag;
    const char* next;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class SplashBar : public FrontEndTest, public ::testing::WithParamInterface<BarCase> {};

// About 0.6 s of bar after the artwork's short hold, then exactly one load
// of the profile (still to fill in) or the main menu.
TEST_P(SplashBar, FillsInUnderASecondAndRequestsOneLoad) {
    game::keys::consent.set(1);
    game::keys::Profile.set(GetParam().profileFlag);
    run("frames 1");
    const auto start = switches();
    advance(0.5);
    auto* splash = engine().findComponent<game::Splash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(active("/SplashUI/SplashPanel/Loading"));
    EXPECT_GT(splash->loadingBar->value, 40.0f);
    EXPECT_LT(splash->loadingBar->value, 70.0f);
    EXPECT_EQ(switches(), start);
    advance(0.4);
    EXPECT_EQ(scene(), GetParam().next);
    EXPECT_EQ(switches(), start + 1);
    advance(3);
    EXPECT_EQ(switches(), start + 1) << "one load only";
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashBar,
                         ::testing::Values(BarCase{"ProfileToFill", 1, "Profile"}, BarCase{"ProfileDone", 0, "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A profile already done: the profile scene goes straight on to the main
// menu through its loader, which holds the switch for 3 s of real time (the
// game clock stopped, as under an ad's loading panel) while its bar fills.
TEST_F(FrontEndTest, TheSceneLoaderWaitsThreeSecondsOfRealTimeEvenForAnInstantLoad) {
    game::keys::consent.set(1);
    game::keys::Profile.set(0);
    open("Profile");
    engine().clock().setBaseSpeed(0.0f);
    EXPECT_TRUE(active("/ProfileUI/LoadingPanel"));
    advanceReal(1.5);
    EXPECT_EQ(scene(), "Profile");
    EXPECT_NEAR(get<ui::Slider>("/ProfileUI/LoadingPanel/Bar")->value, 0.5f, 0.03f);
    advanceReal(1.4);
    EXPECT_EQ(scene(), "Profile") << "the scene was built long ago but is held";
    advanceReal(0.2);
    EXPECT_EQ(scene(), "MainMenu");
}

// Without a "Profile" key the profile counts as done: the screen goes on to
// the main menu instead of asking again (the splash is what creates the key
// as 1 on a first start).
TEST_F(FrontEndTest, AProfileSceneWithoutTheProfileKeyGoesOnToTheMainMenu) {
    store().clearAll();
    game::keys::consent.set(1);
    open("Profile");
    EXPECT_FALSE(active(kForm));
    EXPECT_TRUE(active("/ProfileUI/LoadingPanel"));
    run("until 5 expect scene MainMenu");
    EXPECT_FALSE(game::keys::Profile.present()) << "nothing written on the way";
}

struct FormCase {
    const char* name;
    const char* typedName;
    const char* typedAge;
    const char* gender;  // "" for none chosen
    bool complete;
    const char* ageShown;  // the age field after cleaning
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ProfileForm : public FrontEndTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ProfileForm, NextIsTappableOnlyForACompleteForm) {
    const FormCase& c = GetParam();
    game::keys::consent.set(1);
    open("Profile");
    ASSERT_TRUE(active(kForm));
    run("type " + kForm + "/NameRow/NameField \"" + c.typedName + "\"\ntype " + kForm + "/AgeRow/AgeField \"" + c.typedAge +
        "\"");
    if (*c.gender) run("click " + kForm + "/GenderRow/" + c.gender + "Button");
    advance(0.1);
    EXPECT_EQ(get<ui::InputField>(kForm + "/AgeRow/AgeField")->text, c.ageShown);
    EXPECT_EQ(get<ui::Button>(kForm + "/NextButton")->interactable, c.complete);
    EXPECT_EQ(active(kForm + "/NameRow/Tick"), !std::string(c.typedName).empty() && std::string(c.typedName) != "   ");
    EXPECT_EQ(active(kForm + "/GenderRow/Tick"), *c.gender != '\0');
    // Calling NEXT some other way does not skip the check.
    run("call /Profile Profile.NEXT");
    EXPECT_EQ(active(kCountries), c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileForm,
    ::testing::Values(FormCase{"Complete", "Sam", "12", "Female", true, "12"},
                      FormCase{"BlankName", "   ", "12", "Female", false, "12"},
                      FormCase{"NoAge", "Sam", "", "Male", false, ""},
                      FormCase{"AgeZero", "Sam", "0", "Male", false, "0"},
                      FormCase{"AgePastTheRange", "Sam", "121", "Male", false, "121"},
                      FormCase{"AgeWithLetters", "Sam", "4x2", "Male", true, "42"},
                      FormCase{"NoGender", "Sam", "12", "", false, "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// Country 3 after country 1 leaves only 3 chosen; OK stores the cleaned
// profile, marks it done and leads to the main menu.
TEST_F(FrontEndTest, TheCountryChoiceAndOkStoreACleanedProfile) {
    game::keys::consent.set(1);
    open("Profile");
    const std::string messy = std::string(10000, 'W') + "\x07\xe2\x80\xae";  // bell, right-to-left override
    run("type " + kForm + "/NameRow/NameField \"  Jo\x01" "e \xf0\x9f\x9a\x9c " + messy + "\"");
    run("type " + kForm + "/AgeRow/AgeField 30\nclick " + kForm + "/GenderRow/MaleButton");
    advance(0.1);
    run("click " + kForm + "/NextButton");
    EXPECT_FALSE(get<ui::Button>(kCountries + "/OkButton")->interactable) << "until a country is chosen";
    run("click " + kCountries + "/Grid/Country1\nclick " + kCountries + "/Grid/Country3");
    auto* profile = engine().findComponent<game::Profile>();
    const Colour chosen = profile->countries.selected[0].colour;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(get<ui::Image>(kCountries + "/Grid/Country" + std::to_string(i))->colour == chosen, i == 3) << i;
    run("click " + kCountries + "/OkButton");
    EXPECT_EQ(game::keys::Profile.get(), 0);
    const std::string name = game::keys::PlayerName.get();
    EXPECT_EQ(name, "Joe \xf0\x9f\x9a\x9c WWWWW") << "control characters gone, the tractor emoji kept, 14 typed at most";
    EXPECT_EQ(game::keys::PlayerAge.get(), 30);
    EXPECT_EQ(game::keys::PlayerGender.get(), "Male");
    EXPECT_EQ(game::keys::PlayerCountry.get(), "India");
    run("until 4 expect scene MainMenu\nframes 1");
    EXPECT_EQ(text("/MenuUI/Main/Safe/ProfileBadge/Name"), name);
}

}  // namespace
