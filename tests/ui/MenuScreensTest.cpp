// Every menu screen as shipped, in each of its states, on three phone
// shapes: nothing a player can touch lies off the screen or outside the safe
// area, every control of the top panel takes a tap at its centre and
// overlaps no other one, touch targets are thumb-sized and labels fit their
// boxes. The screens run in the real game (an ad manager is there, so the
// offers that need one are laid out too). Then three of them drawn for real
// by the GL renderer offscreen at two window sizes.
#include <functional>
#include <map>

#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/state/PrefKeys.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct Screen {
    const char* name;
    const char* script;               // from the splash on an empty store, with an ad manager
    std::vector<const char*> roots;   // what is on top: its controls must all be usable
};

void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }

const Screen kScreens[] = {
    {"SplashConsent", "frames 1", {"/SplashUI/ConsentPanel"}},
    {"SplashBar", "pref set int consent 1\nload Splash\nadvance 0.5", {"/SplashUI/SplashPanel"}},
    {"ProfileConsent", "load Profile\nframes 1", {"/ProfileUI/ConsentPanel"}},
    {"ProfileForm", "pref set int consent 1\nload Profile\nframes 1", {"/ProfileUI/ProfileForm"}},
    {"ProfileCountries",
     "pref set int consent 1\nload Profile\nframes 1\n"
     "type /ProfileUI/ProfileForm/Safe/Window/NameRow/NameField WWWWWWWWWWWWWW\n"
     "type /ProfileUI/ProfileForm/Safe/Window/AgeRow/AgeField 99\n"
     "click /ProfileUI/ProfileForm/Safe/Window/GenderRow/MaleButton\nadvance 0.1\n"
     "click /ProfileUI/ProfileForm/Safe/Window/NextButton",
     {"/ProfileUI/CountryPanel"}},
    {"MainMenu", "pref set string PlayerName WWWWWWWWWWWWWW\nload MainMenu\nframes 1", {"/MenuUI/Main"}},
    {"Settings", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/SettingsButton", {"/MenuUI/Panels/SettingsPanel"}},
    {"MenuFreeCoins", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/FreeCoinsButton", {"/MenuUI/Panels/FreeCoinsPanel"}},
    {"Shop", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/ShopButton", {"/MenuUI/Panels/ShopPanel"}},
    {"Exit", "load MainMenu\nframes 1\nkey Escape", {"/MenuUI/Panels/ExitPanel"}},
    {"SpinWheel", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/SpinButton", {"/MenuUI/Panels/SpinWheelPanel"}},
    {"RewardBox", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/RewardBoxButton", {"/MenuUI/Panels/RewardBoxPanel"}},
    {"DailyRewards", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/DailyButton", {"/MenuUI/Panels/DailyRewardsPanel"}},
    {"DailyRewardsClaimed",
     "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/DailyButton\nclick /MenuUI/Panels/DailyRewardsPanel/Safe/Window/ClaimButton\n"
     "click /MenuUI/Panels/DailyRewardsPanel/Safe/Window/FarmGift/ClaimButton",
     {"/MenuUI/Panels/DailyRewardsPanel"}},
    {"SpinWheelWon",
     "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/SpinButton\nframes 1\n"
     "click /MenuUI/Panels/SpinWheelPanel/Safe/Window/WheelArea/SWButton\n"
     "until 60 expect active /MenuUI/Panels/SpinWheelPanel/ClaimPanel true",
     {"/MenuUI/Panels/SpinWheelPanel/ClaimPanel"}},
    // A win dated in 2999 counts as won now: the menu shows the two-hour cooldown.
    {"SpinCooldown", "pref set string LastWatchedTime -8277294628854775808\nload MainMenu\nframes 1", {"/MenuUI/Main"}},
    {"RewardBoxComplete",
     "pref set int CurrentRewardIndex 6\npref set string RewardsCompletionDateTime 2999-01-01 00:00:00\nload MainMenu\n"
     "frames 1\nclick /MenuUI/Main/Safe/RewardBoxButton",
     {"/MenuUI/Panels/RewardBoxPanel"}},
    {"MenuLoading", "load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/PlayButton\nadvance 0.5", {"/MenuUI/LoadingPanel"}},
    {"Modes", "load Selection\nframes 1", {"/SelectionUI/ModePanel", "/SelectionUI/TopBar"}},
    {"LockedMode", "load Selection\nframes 1\nclick /SelectionUI/ModePanel/Safe/Cards/Card3",
     {"/SelectionUI/ModePanel", "/SelectionUI/TopBar"}},
    {"Levels", "pref set int TotalLevelsUnlockedMode1 1\nload Selection\nframes 1\n"
               "click /SelectionUI/ModePanel/Safe/Cards/Card1\nadvance 0.3",
     {"/SelectionUI/Mode1Levels", "/SelectionUI/TopBar"}},
    {"ComingSoon", "pref set int UnlockedModeType_4 1\nload Selection\nframes 1\n"
                   "click /SelectionUI/ModePanel/Safe/Cards/Card4\nadvance 0.3",
     {"/SelectionUI/Mode4Levels", "/SelectionUI/TopBar"}},
    {"SelectionFreeCoins", "load Selection\nframes 1\nclick /SelectionUI/TopBar/Safe/FreeCoinsButton",
     {"/SelectionUI/FreeCoinsPanel"}},
    {"StoreOwned", "load Store\nframes 1", {"/StoreUI/Main"}},
    {"StoreLocked", "pref set int TotalCoinsEarned 1234567\nload Store\nframes 1\nclick /StoreUI/Main/Safe/RightArrow",
     {"/StoreUI/Main"}},
    {"NotEnoughCoins", "load Store\nframes 1\nclick /StoreUI/Main/Safe/RightArrow\nclick /StoreUI/Main/Safe/BuyButton",
     {"/StoreUI/NotEnoughCoinsPanel"}},
    {"UnlockTractor", "load Store\nframes 1\nclick /StoreUI/Main/Safe/RightArrow\nclick /StoreUI/Main/Safe/UnlockByAdButton",
     {"/StoreUI/UnlockPanel"}},
    {"StoreLoading", "load Store\nframes 1\nclick /StoreUI/Main/Safe/SelectButton\nadvance 0.5", {"/StoreUI/LoadingPanel"}},
};

struct Phone {
    const char* name;
    glm::ivec2 size;
    glm::vec4 safe;  // x, y, w, h in pixels from the bottom-left
};

const Phone kPhones[] = {
    {"16:9", {1280, 720}, {0, 0, 1280, 720}},
    {"19.5:9 notch left, home bar", {2340, 1080}, {132, 42, 2148, 1038}},
    {"20:9 notches both sides", {2400, 1080}, {110, 0, 2180, 1080}},
};

void forEachActive(Object& o, const std::function<void(Object&)>& fn) {
    if (!o.activeInHierarchy()) return;
    fn(o);
    for (const auto& c : o.children()) forEachActive(*c, fn);
}

bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.top() <= outer.top() + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() - 0.5f && b.x < a.right() - 0.5f && a.y < b.top() - 0.5f && b.y < a.top() - 0.5f;
}

// The part of a control a player sees: a list that scrolls (a clipping
// ScrollView) shows only what lies inside it, the rest scrolls in; empty when
// it is scrolled away altogether.
Rect shownPart(const ui::Control& c) {
    Rect r = c.screenRect();
    for (const Object* o = c.object().parent(); o; o = o->parent())
        if (auto* view = o->getComponent<ui::ScrollView>(); view && view->clip) r = intersect(r, view->screenRect());
    return r;
}

bool touchable(const ui::Control* c) {
    auto* s = dynamic_cast<const ui::Selectable*>(c);
    return s && s->isInteractable() && !dynamic_cast<const ui::Slider*>(c);
}

class MenuScreen : public FrontEndTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(MenuScreen, FitsEveryPhoneWithEveryControlUsable) {
    const Screen& s = GetParam();
    withAds();
    run(s.script);
    ui::UiSystem& ui = *ui::UiSystem::of(engine());
    NullRenderer renderer;
    Font& font = renderer.font();
    // The screens' pictures, made in this renderer (the game's own holds its copies).
    std::map<std::string, TextureId, std::less<>> pictures;
    ui.setTextureResolver([&](std::string_view name) -> std::optional<TextureId> {
        if (auto it = pictures.find(name); it != pictures.end()) return it->second;
        TextureLibrary::Entry entry;
        if (!TextureLibrary::global().find(name, entry)) return std::nullopt;
        return pictures.emplace(std::string(name), renderer.createTexture(entry.make(), entry.options)).first->second;
    });
    for (const Phone& phone : kPhones) {
        SCOPED_TRACE(phone.name);
        Platform::setScreen(phone.size, phone.safe);
        ui.layout();
        const Rect screen{0, 0, float(phone.size.x), float(phone.size.y)};
        const Rect safe{phone.safe.x, phone.safe.y, phone.safe.z, phone.safe.w};
        // Nothing a player could touch is off the screen or under a notch.
        for (Object* root : engine().roots())
            forEachActive(*root, [&](Object& o) {
                for (auto* c : o.getComponents<ui::Control>())
                    if (c->isActiveAndEnabled() && !shownPart(*c).empty()) {
                        EXPECT_TRUE(inside(shownPart(*c), screen)) << o.path() << " is off the screen";
                        EXPECT_TRUE(inside(shownPart(*c), safe)) << o.path() << " is outside the safe area";
                    }
            });
        // The top panel's controls: each takes a tap at its centre, none overlaps another.
        std::vector<ui::Control*> usable;
        for (const char* path : s.roots) {
            Object* root = find(path);
            ASSERT_NE(root, nullptr) << path;
            ASSERT_TRUE(root->activeInHierarchy()) << path;
            forEachActive(*root, [&](Object& o) {
                for (auto* c : o.getComponents<ui::Control>())
                    if (c->isActiveAndEnabled() && touchable(c) && !shownPart(*c).empty()) usable.push_back(c);
                auto* t = o.getComponent<ui::Text>();
                auto* rt = o.getComponent<ui::RectTransform>();
                if (phone.size.x == 1280 && t && rt && !t->text.empty() && !t->wrap && !t->shrinkToFit) {
                    EXPECT_LE(font.measure(t->text, t->fontSize).x, rt->screenRect().width + 1.0f)
                        << o.path() << " \"" << t->text << "\" is wider than its box";
                }
            });
        }
        for (ui::Control* c : usable) {
            EXPECT_EQ(ui.hitTest(shownPart(*c).centre()).control, c) << c->object().path() << " does not take its tap";
            if (phone.size.x == 1280) {
                EXPECT_GE(std::min(c->screenRect().width, c->screenRect().height), 88.0f)
                    << c->object().path() << " is too small to hit";
            }
        }
        for (size_t i = 0; i < usable.size(); ++i)
            for (size_t j = i + 1; j < usable.size(); ++j) {
                Object& a = usable[i]->object();
                Object& b = usable[j]->object();
                if (a.isDescendantOf(b) || b.isDescendantOf(a)) continue;
                EXPECT_FALSE(overlap(shownPart(*usable[i]), shownPart(*usable[j])))
                    << a.path() << " overlaps " << b.path();
            }
        renderer.beginFrame(Colour(0, 0, 0, 1));
        ui.draw(renderer);
        renderer.endFrame();
        EXPECT_EQ(renderer.rejectedDraws(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, MenuScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The menus as the GL renderer draws them, offscreen, at two window sizes:
// the picture has the window's size, PLAY is green, a mode card's window
// shows its little 3D scene (not the card's cream) and the store's board is
// cream.
struct WindowSize {
    const char* name;
    glm::ivec2 size;
};

void PrintTo(const WindowSize& w, std::ostream* os) { *os << w.name; }

class MenusOnGl : public ::testing::TestWithParam<WindowSize> {};

TEST_P(MenusOnGl, DrawTheirButtonsBoardsAndPictures) {
    TempDir dir;
    std::ostringstream out;
    RuntimeOptions options;
    options.display = Display::Offscreen;
    options.width = GetParam().size.x;
    options.height = GetParam().size.y;
    options.dataDir = dir.path().string();
    Runtime runtime(options, out);
    ASSERT_TRUE(runtime.start());
    auto shoot = [&](const std::string& script) {
        auto r = runtime.scenario().run(script, "test");
        EXPECT_TRUE(r.ok) << r.error;
        const std::string file = (dir / "shot.png").string();
        if (!runtime.screenshot(file)) return Image();
        return Image::load(file);
    };
    // A pixel at a share of an object's rectangle (0.5, 0.5 is its centre), counted from its bottom-left.
    auto pixelAt = [&](const Image& shot, const std::string& path, glm::vec2 share = {0.5f, 0.5f}) {
        Object* o = runtime.engine().find(path);
        const Rect r = o->getComponent<ui::RectTransform>()->screenRect();
        const glm::vec2 p{r.x + r.width * share.x, r.y + r.height * share.y};
        return shot.at(int(p.x), shot.height() - 1 - int(p.y));
    };
    const Image menu = shoot("load MainMenu\nframes 2");
    if (menu.empty()) GTEST_SKIP() << "no GL on this machine";
    EXPECT_EQ(menu.width(), GetParam().size.x);
    EXPECT_EQ(menu.height(), GetParam().size.y);
    const glm::u8vec4 play = pixelAt(menu, "/MenuUI/Main/Safe/PlayButton", {0.5f, 0.12f});  // below the label
    EXPECT_GT(play.g, play.r + 30) << "a green PLAY";

    const Image modes = shoot("load Selection\nframes 2");
    const glm::u8vec4 picture = pixelAt(modes, "/SelectionUI/ModePanel/Safe/Cards/Card1/Picture");
    const glm::u8vec4 foot = pixelAt(modes, "/SelectionUI/ModePanel/Safe/Cards/Card1/Foot");
    EXPECT_GT(foot.r, 220) << "the card's cream foot";
    EXPECT_GT(std::abs(int(picture.r) - int(foot.r)) + std::abs(int(picture.b) - int(foot.b)), 60)
        << "the picture window shows the mode's scene, not the card";

    const Image store = shoot("load Store\nframes 2");
    const glm::u8vec4 board = pixelAt(store, "/StoreUI/Main/Safe/Board/Owned");
    EXPECT_GT(board.r, 220);
    EXPECT_GT(board.r, board.b + 15) << "warm cream";
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, MenusOnGl,
                         ::testing::Values(WindowSize{"Size1280x720", {1280, 720}}, WindowSize{"Size2340x1080", {2340, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
