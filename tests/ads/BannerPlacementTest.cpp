// Banners sit at their positions inside the safe area unless that covers a
// control the player can tap; then at the nearest free position, else nowhere.
#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "kits/ads/BannerPlacement.h"
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

using kits::ads::AdPosition;
using kits::ads::AdSize;
using kits::ads::BannerPlacement;

namespace {
// In pixels this covers x 40 to 1240 and y 0 to 720, with y growing upward, so a banner at the top
// has its upper edge at 720 and a centred one sits around x 640.
const Rect kSafe{40, 0, 1200, 720};  // a notch on the left
bool overlaps(const Rect& a, const Rect& b) { return !intersect(a, b).empty(); }
}  // namespace

TEST(BannerPlacementTest, ABannerGoesWhereItIsAskedInsideTheSafeArea) {
    // The second argument scales banner units to pixels: a standard 320 x 50 banner becomes 640 x
    // 100. The list holds the rectangles to keep clear of, here none.
    BannerPlacement p(kSafe, 2.0f, {});
    const auto top = p.place(AdSize::Banner(), AdPosition::Top);
    ASSERT_TRUE(top);
    EXPECT_FLOAT_EQ(top->width, 640.0f);
    EXPECT_FLOAT_EQ(top->height, 100.0f);
    EXPECT_FLOAT_EQ(top->top(), 720.0f);
    EXPECT_FLOAT_EQ(top->centre().x, kSafe.centre().x);
    const auto left = p.place(AdSize::Banner(), AdPosition::BottomLeft);
    ASSERT_TRUE(left);
    EXPECT_FLOAT_EQ(left->x, 40.0f) << "clear of the notch";
    EXPECT_FLOAT_EQ(left->y, 0.0f);
}

TEST(BannerPlacementTest, ABannerOverAControlMovesToTheNearestFreePlace) {
    // A 640-pixel banner asked for at the bottom right would span x 600 to 1240 and run into the
    // pedals at x 1000. The bottom edge still has x 40 to 1000 free, 960 pixels, so a sideways
    // move is enough.
    const Rect pedals{1000, 0, 240, 220};
    BannerPlacement p(kSafe, 2.0f, {pedals});
    const auto at = p.place(AdSize::Banner(), AdPosition::BottomRight);
    ASSERT_TRUE(at);
    EXPECT_FALSE(overlaps(*at, pedals));
    EXPECT_FLOAT_EQ(at->y, 0.0f) << "still at the bottom, beside the pedals";
}

TEST(BannerPlacementTest, ABannerKeepsToItsEdgeAndWaitsWhenTheEdgeIsFull) {
    // Together these block the bottom edge: the gaps left are x 240 to 400 and x 880 to 1040, 160
    // pixels each, against a banner of 640. The play button starts at y 40, below the banner's
    // height of 100, so sliding under it fails too.
    const Rect play{400, 40, 480, 120};
    const Rect corners[] = {{40, 0, 200, 200}, {1040, 0, 200, 200}};
    BannerPlacement p(kSafe, 2.0f, {play, corners[0], corners[1]});
    EXPECT_FALSE(p.place(AdSize::Banner(), AdPosition::Bottom)) << "not floated up over the middle of the screen";
    const auto top = p.place(AdSize::Banner(), AdPosition::TopLeft);
    ASSERT_TRUE(top);
    EXPECT_FLOAT_EQ(top->top(), 720.0f);
}

TEST(BannerPlacementTest, BannersDoNotCoverOneAnotherAndWaitWhenThereIsNoRoom) {
    BannerPlacement p(kSafe, 2.0f, {});
    // The placement remembers what it has handed out, so the second call treats the first
    // rectangle as taken. That one spans x 340 to 940, leaving 300 pixels on either side.
    const auto a = p.place(AdSize::MediumRectangle(), AdPosition::Center);
    const auto b = p.place(AdSize::MediumRectangle(), AdPosition::Center);
    ASSERT_TRUE(a);
    EXPECT_FALSE(b) << "a second rectangle of 600 x 500 pixels fits nowhere beside the first";
    BannerPlacement full(kSafe, 2.0f, {kSafe});
    EXPECT_FALSE(full.place(AdSize::Banner(), AdPosition::Top));
}

TEST(BannerPlacementTest, AnAdaptiveBannerSpansTheSafeArea) {
    BannerPlacement p(kSafe, 2.0f, {});
    // At scale 2 a width of 640 units would come to 1280 pixels, more than the 1200 available, so
    // the expected width is the safe area's own.
    const auto at = p.place(AdSize::AnchoredAdaptive(640), AdPosition::Bottom);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->width, kSafe.width);
    EXPECT_FLOAT_EQ(at->x, kSafe.x);
}

TEST_F(AdsTest, NoBannerCoversAButtonOnTheMenus) {
    for (const char* scene : {"1", "2", "3"}) {
        open(scene);
        manager().ShowSimpleBannerAds();
        manager().ShowRectBannerAds();
        advanceReal(0.2);
        const auto targets = ui::UiSystem::of(engine())->touchTargetsBelow(kits::ads::AdNetwork::kBannerLayer);
        // Without this check the loops below would pass on a scene where no banner came up.
        EXPECT_FALSE(network().bannersOnScreen().empty()) << "scene " << scene;
        for (const Rect& banner : network().bannersOnScreen())
            for (const Rect& t : targets)
                EXPECT_FALSE(overlaps(banner, t)) << "scene " << scene << ": banner " << banner.x << "," << banner.y << " "
                                                  << banner.width << "x" << banner.height << " over " << t.x << "," << t.y
                                                  << " " << t.width << "x" << t.height;
    }
}

TEST_F(AdsTest, ABannerMakesRoomForAPanelThatOpensUnderIt) {
    manager().ShowSimpleBannerAds();
    advanceReal(0.2);
    // The clicks are the check here, as the test has no other assertion. Two frames let the banner
    // move before the panel's buttons are tapped, and each pass opens the panel again for the
    // next.
    run("click /MenuUI/Main/Safe/SettingsButton\nframes 2");
    for (const char* button : {"SaveButton", "CloseButton"})
        run(std::string("click /MenuUI/Panels/SettingsPanel/Safe/Window/") + button + "\nframes 1\nclick /MenuUI/Main/Safe/SettingsButton\nframes 2");
}

}  // namespace furrow::test
