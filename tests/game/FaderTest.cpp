// The screen fader on the game clock.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "game/play/UIFader.h"
#include "game/state/Game_Controller.h"

using namespace furrow;
using game::UIFader;

namespace {

// Runs a fader over a single cover image in a bare engine and reads back the image's alpha and
// enabled flag. Each test gets a fresh engine with the cover hidden and fully transparent. A fade
// call is followed by stepping the engine, because the alpha moves over frames. The image and
// fader pointers refer to components of objects created in the engine member, so they are usable
// only while it lives.
class FaderTest : public ::testing::Test {
public:
    FaderTest() {
        Object& o = engine.createObject("Cover");
        image = o.addComponent<ui::Image>();
        image->colour = {0.1f, 0.2f, 0.3f, 0.0f};
        image->setEnabled(false);
        fader = engine.createObject("Fader").addComponent<UIFader>();
        fader->img = Ref<ui::Image>(image);
    }
    // The body runs before the engine member is destroyed, so the hub is unloaded while the fader
    // still exists.
    ~FaderTest() override { game::Game_Controller::unloadForTests(); }
    Engine engine;
    ui::Image* image;
    UIFader* fader;
};

TEST_F(FaderTest, FadeOutRisesAndStaysFadeInSinksAndHides) {
    fader->Fade(UIFader::FADE::FadeOut, 1.0f, 0.0f);
    engine.advance(0.5);
    EXPECT_TRUE(image->enabled());
    // Halfway through a 1 s fade gives 0.5; the tolerance allows 0.04 s of stepping error.
    EXPECT_NEAR(image->colour.a, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(image->colour.r, 0.1f) << "only the alpha moves";
    // 0.5 + 0.6 = 1.1 s, past the end, so the alpha can be compared with exactly 1.
    engine.advance(0.6);
    EXPECT_FLOAT_EQ(image->colour.a, 1.0f);
    EXPECT_TRUE(image->enabled());
    fader->Fade(UIFader::FADE::FadeIn, 2.0f, 0.0f);
    engine.advance(1.0);
    EXPECT_NEAR(image->colour.a, 0.5f, 0.04f);
    engine.advance(1.1);
    EXPECT_FLOAT_EQ(image->colour.a, 0.0f);
    EXPECT_FALSE(image->enabled());
}

TEST_F(FaderTest, EachFadeStartsFromItsOwnEnd) {
    fader->Fade(UIFader::FADE::FadeIn, 1.0f, 0.0f);  // on a hidden, clear cover
    engine.runFrames(2);
    EXPECT_TRUE(image->enabled());
    EXPECT_GT(image->colour.a, 0.9f) << "a fade in starts opaque";
    engine.advance(1.1);
    // The fade in has ended and hidden the cover, so it is made opaque by hand; otherwise a low
    // alpha below would not prove a restart.
    image->colour.a = 1.0f;
    image->setEnabled(true);
    fader->Fade(UIFader::FADE::FadeOut, 1.0f, 0.0f);  // on an opaque cover
    engine.runFrames(2);
    EXPECT_LT(image->colour.a, 0.1f) << "a fade out restarts at transparent";
}

TEST_F(FaderTest, AStoppedClockHoldsTheFade) {
    fader->Fade(UIFader::FADE::FadeOut, 1.0f, 0.0f);
    engine.advance(0.3);
    engine.clock().setBaseSpeed(0.0);
    engine.runFrames(1);  // the step already taken is shown
    const float held = image->colour.a;
    // Game time stands still at speed 0, so the wait is measured in real time.
    engine.advance(2.0, /*realTime=*/true);
    EXPECT_FLOAT_EQ(image->colour.a, held);
    engine.clock().setBaseSpeed(1.0);
    engine.advance(1.0);
    EXPECT_FLOAT_EQ(image->colour.a, 1.0f);
}

// A fade asked for while the clock already stands still (an ad's loading
// panel is up) must not touch the cover until the game runs again.
TEST_F(FaderTest, AFadeStartedOnAStoppedClockWaitsForTheClock) {
    // 0.4 is neither fade's starting value, so an early write by either would show.
    image->colour.a = 0.4f;
    image->setEnabled(true);
    engine.clock().setBaseSpeed(0.0);
    fader->Fade(UIFader::FADE::FadeOut, 1.0f, 0.0f);
    fader->Fade(UIFader::FADE::FadeIn, 2.0f, 0.0f);
    engine.advance(3.0, /*realTime=*/true);
    EXPECT_FLOAT_EQ(image->colour.a, 0.4f) << "the cover stays at its current alpha";
    EXPECT_TRUE(image->enabled());
    engine.clock().setBaseSpeed(1.0);
    engine.advance(2.2);
    EXPECT_FLOAT_EQ(image->colour.a, 0.0f) << "both fades ran once the clock moved; the longer fade in ends last";
    EXPECT_FALSE(image->enabled());
}

TEST_F(FaderTest, UnknownDirectionOrNoCoverChangesNothing) {
    fader->FadeByNumber(7, 1.0f, 0.0f);
    engine.advance(1.0);
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->colour.a, 0.0f);
    // Only the fader's reference is emptied; the fixture's own pointer still reaches the image for
    // the check.
    fader->img = Ref<ui::Image>();
    fader->Fade(UIFader::FADE::FadeOut, 1.0f, 0.0f);
    engine.advance(1.0);
    EXPECT_FALSE(image->enabled());
}

TEST_F(FaderTest, TheFaderRegistersWithTheHub) {
    EXPECT_EQ(game::Game_Controller::Instance()->ref_UIFader.get(), fader);
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    engine.advance(1.1);
    EXPECT_FLOAT_EQ(image->colour.a, 1.0f);
}

}  // namespace
