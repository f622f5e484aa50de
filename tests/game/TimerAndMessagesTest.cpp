// The level timer and revive, and the instruction messages, on the real scene.
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/TimerScript.h"
#include "tests/game/GameplayFixture.h"
#include "tests/game/TestAds.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Checks the countdown from its text to its end: the time display, the red warning, the revive
// offer, the ring that fails the level, and the bonus time a watched video buys. The timer tests
// use level 2 and close the first instruction, since the countdown only shows after that, then
// write the remaining time directly instead of waiting out 150 s. The later tests cover the
// instruction messages, typed in real time whatever the game clock does, and the level data and
// pictures behind them.
TEST(TimerDisplay, RoundsToTheNearestSecond) {
    // Rounding comes before the split into minutes and seconds: 119.6 becomes 120 and reads 02:00,
    // not 01:60. Negative time shows as zero.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{125.7f, "02:06"}, {119.6f, "02:00"}, {125.0f, "02:05"}, {0.5f, "00:01"}, {0.49f, "00:00"}, {-3.0f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(game::TimerScript::Display(c.seconds), c.text) << c.seconds;
}

TEST_F(GameplayTest, TimedLevelCountsDownTurnsRedAndOffersARevive) {
    startLevel(2);
    auto* timer = get<game::TimerScript>("/Game");
    EXPECT_FALSE(active("/UI/HUD/TimeBar")) << "no countdown before the first instruction closes";
    closeInstruction();
    run("frames 1");
    EXPECT_TRUE(active("/UI/HUD/TimeBar"));
    // 150 s is 2 min 30 s; the little that one frame takes off is lost in the rounding.
    EXPECT_EQ(text("/UI/HUD/TimeBar/TimerText"), "02:30");
    auto colour = [&] { return get<ui::Text>("/UI/HUD/TimeBar/TimerText")->colour; };
    EXPECT_FLOAT_EQ(colour().g, 235.0f / 255);
    timer->time = 10.2f;
    // 10.2 - 0.5 = 9.7 s, just under the red limit; the 9.3 s after that bring it below the 0.5 s
    // at which the revive is offered.
    advance(0.5);
    EXPECT_EQ(colour(), Colour(1, 0, 0, 1)) << "red below 10 s";
    advance(9.3);
    EXPECT_TRUE(active("/UI/Screens/RevivePanel")) << "offered at 0.5 s left";
    const std::string frozen = text("/UI/HUD/TimeBar/TimerText");
    advance(2);
    EXPECT_EQ(text("/UI/HUD/TimeBar/TimerText"), frozen);

    // A revive at 0.4 s carries on from 30.4 s.
    timer->time = 0.4f;
    // Calls the reward directly, as no ad manager is present here. The 30 s are added to what is
    // left, not put in its place.
    timer->VideoRewarded();
    EXPECT_FLOAT_EQ(timer->time, 30.4f);
    EXPECT_FALSE(active("/UI/Screens/RevivePanel"));

    // A later instruction restarts the countdown from the full limit.
    get<game::InstructionManager_CropMode>("/Game/Instructions")->ManualPrintMessage("Keep going!");
    closeInstruction();
    EXPECT_FLOAT_EQ(timer->time, 150.0f);
}

// Nothing but the scene starts the ring: the revive panel appearing does, so
// a level without an ad manager (whose revive offer is hidden) still ends.
TEST_F(GameplayTest, WhenTimeRunsOutTheRingFillsByItselfAndTheLevelFails) {
    startLevel(2);
    closeInstruction();
    auto* timer = get<game::TimerScript>("/Game");
    timer->time = 0.6f;
    // The time passes 0.5 s after about 0.1 s, so the panel has been up for roughly 0.1 s when
    // this returns.
    advance(0.2);
    ASSERT_TRUE(active("/UI/Screens/RevivePanel"));
    EXPECT_FALSE(active("/UI/Screens/RevivePanel/Window/ReviveButton")) << "no ads: no offer that does nothing";
    // The ring has now run about 4.8 s of its 5; the next 0.3 s take it past the end.
    advance(4.7);
    EXPECT_FALSE(gm().GameOver());
    advance(0.3);
    EXPECT_TRUE(gm().GameOver()) << "the ring filled in 5 s";
    EXPECT_FALSE(active("/UI/Screens/RevivePanel"));
    advance(0.15);
    EXPECT_TRUE(active("/UI/Screens/FailedScreen"));
}

TEST_F(GameplayTest, AReviveVideoWatchedBeforeTheRingFillsBuysTheBonusTime) {
    // Created before the level is loaded; it keeps itself across scenes. With an ad service
    // provided, the revive button is offered, which the test above finds hidden.
    auto& ads = *engine().createObject("Ads").addComponent<TestAds>();
    startLevel(2);
    closeInstruction();
    auto* timer = get<game::TimerScript>("/Game");
    timer->time = 0.6f;
    // The offer comes after about 0.1 s, so about 2.1 s of the ring's 5 s are used up while the
    // countdown stands still.
    advance(2.2);
    ASSERT_TRUE(active("/UI/Screens/RevivePanel/Window/ReviveButton"));
    run("click /UI/Screens/RevivePanel/Window/ReviveButton");
    ASSERT_FALSE(ads.requests.empty());
    EXPECT_EQ(ads.requests.back().what, "rewarded");
    EXPECT_EQ(ads.requests.back().text, "YOU ARE REWARDED WITH BONUS TIME");
    EXPECT_EQ(ads.requests.back().banners, game::BannersHandling::None);
    ASSERT_TRUE(ads.watchVideo());
    EXPECT_FALSE(active("/UI/Screens/RevivePanel"));
    // About 0.5 s was left when the offer froze the countdown, plus the 30 s bonus; the tolerance
    // covers the frame in which it stopped.
    EXPECT_NEAR(timer->time, 30.5f, 0.05f);
    // Longer than the 3 s or so the ring had left, so a ring still filling would have ended the
    // level by now.
    advance(10);
    EXPECT_FALSE(gm().isOver()) << "the countdown runs again";
    EXPECT_NEAR(timer->time, 20.5f, 0.05f);
}

TEST_F(GameplayTest, MessagesTypeAtTwoHundredthsOfASecondOfRealTime) {
    startLevel(0);
    closeInstruction();
    auto* messages = get<game::InstructionManager_CropMode>("/Game/Instructions");
    const std::string message = "Thirty letters, typed in time!";
    // The waits below are worked out for 30 letters at 0.02 s each, 0.6 s in all, so a changed
    // message must keep this length.
    ASSERT_EQ(message.size(), 30u);
    // At this speed, typing measured on the game clock would take 60 s of real time instead of 0.6
    // s.
    Hold slowed = engine().clock().hold(ClockHold::Dialog, 0.01f);
    messages->ManualPrintMessage(message);
    run("frames 1");
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), message) << "the bar shows it whole at once";
    advanceReal(0.55);
    EXPECT_LT(text("/UI/Screens/InstructionPanel/Window/Text").size(), 30u);
    advanceReal(0.07);
    EXPECT_EQ(text("/UI/Screens/InstructionPanel/Window/Text"), message) << "typed in 0.6 s, also at clock 0.01";

    // A new message replaces one still typing; closing mid-typing stops it.
    messages->ManualPrintMessage("First message");
    advanceReal(0.1);
    messages->ManualPrintMessage("Second");
    // Long enough for all 13 letters of the first message too, so a leftover typist would have
    // spoiled the text by now.
    advanceReal(0.5);
    EXPECT_EQ(text("/UI/Screens/InstructionPanel/Window/Text"), "Second");
    messages->ManualPrintMessage("Cut short by the player");
    // Types about 5 of the 23 letters, so the panel closes in the middle of the message.
    advanceReal(0.1);
    closeInstruction();
    EXPECT_FALSE(active("/UI/Screens/InstructionPanel"));
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), "Cut short by the player");
    EXPECT_FLOAT_EQ(engine().clock().speed(), 0.01f) << "closing the panel gives back no hold it did not take";
    // The test gives up its own hold; full speed afterwards shows that the messages left none
    // behind.
    slowed.release();
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
}

TEST_F(GameplayTest, EveryLevelMessageReadsAsItsTask) {
    // Message n is task n's text: each level's texts exist for every message it shows.
    startLevel(0);
    for (int n = 0; n < 3; ++n) {
        auto& meta = level(n);
        // A lower bound, so levels may gain tasks: level 1 needs at least 4, levels 0 and 2 at
        // least 3.
        EXPECT_GE(meta.levelTasks.size(), n == 1 ? 4u : 3u) << "level " << n;
        for (const auto& task : meta.levelTasks) EXPECT_FALSE(task.dialogues.empty()) << "level " << n;
    }
    EXPECT_TRUE(level(2).isTimeOn);
    // The timer tests rest on this limit, both for the 02:30 at the start and for the restart from
    // 150 s.
    EXPECT_FLOAT_EQ(level(2).timeAlotedPerLevel, 150.0f);
}

}  // namespace

namespace {

// Each task's instruction shows the picture of its kind of job.
TEST_F(GameplayTest, EachTaskKindHasItsOwnPicture) {
    startLevel(0);
    run("frames 2");
    const std::string glyph = "/UI/Screens/InstructionPanel/Window/IconFrame/Icon/Glyph";
    EXPECT_EQ(text(glyph), "☸") << "boarding";
    auto* messages = get<game::InstructionManager_CropMode>("/Game/Instructions");
    // Shows a later task's instruction directly, without playing the level up to it.
    messages->ShowInstructionText(1, 1);
    EXPECT_EQ(text(glyph), "⚙") << "a tool pad";
    // Kept to compare with the finish below: the two kinds must differ in colour as well as in
    // glyph.
    const Colour toolFrame = get<ui::Image>("/UI/Screens/InstructionPanel/Window/IconFrame/Icon")->colour;
    messages->ShowInstructionText(2, 2);
    EXPECT_EQ(text(glyph), "⚑") << "the finish";
    EXPECT_NE(get<ui::Image>("/UI/Screens/InstructionPanel/Window/IconFrame/Icon")->colour, toolFrame);
}

}  // namespace
