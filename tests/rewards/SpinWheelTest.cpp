// The spin wheel: its layout, a spin that slows to a stop, the win of the
// segment at the pointer (its number times 100, paid once), spins left, the
// cooldown on the menu's SPIN button, a wheel that would never stop, and
// stored win times the game never writes.
#include <glm/gtc/quaternion.hpp>

#include "game/rewards/DateBinary.h"
#include "game/rewards/SWManager.h"
#include "game/state/PrefKeys.h"
#include "tests/rewards/RewardsFixture.h"

using namespace furrow;
using namespace furrow::test;
using namespace std::chrono_literals;

namespace {

const std::string kPanel = "/MenuUI/Panels/SpinWheelPanel";
const std::string kWindow = kPanel + "/Safe/Window";
const std::string kWheel = kWindow + "/WheelArea/Wheel";
const std::string kSpin = kWindow + "/WheelArea/SWButton";
const std::string kMessage = kWindow + "/Side/SWDebugText";
const std::string kMenuSpin = "/MenuUI/Main/Safe/SpinButton";

class SpinWheelTest : public RewardsTest {
public:
    game::SWManager& wheel() { return *get<game::SWManager>(kWheel); }
    void openWheel() {
        menu();
        click(kMenuSpin);
        run("frames 1");
    }
    // The wheel turned so that its segment `i` stands under the pointer, and
    // set to stop where it is when spun.
    void aimAt(int i) {
        run("set " + kWheel + " SWManager.randomImpulse false\nset " + kWheel + " SWManager.impulse 0");
        find(kWheel)->transform().setLocalEulerAngles({0, 0, 45.0f * float(i)});
    }
    // Segment i's prize copy (laid out in order under the wheel, after its face, spokes and pegs).
    Object& segment(int i) { return *find(kWheel)->child(3 + static_cast<size_t>(i)); }
    void clearLabels(Object& s) {
        for (ui::Text* t : s.getComponentsInChildren<ui::Text>()) t->text = "";
    }
    void spinAndStop() {
        click(kSpin);
        advance(1.0);
    }
    std::optional<WallClock::TimePoint> storedWin() {
        auto read = game::dateBinary::read(game::keys::LastWatchedTime.get());
        if (auto* t = std::get_if<WallClock::TimePoint>(&read)) return *t;
        return std::nullopt;
    }
};

// Six templates go round the centre clockwise from straight above it.
TEST_F(SpinWheelTest, SegmentsAreLaidOutRoundTheCentreFromTheTop) {
    menu();
    wheel().drawElements = {"rewards/wheel_prize_1", "rewards/wheel_prize_2", "rewards/wheel_prize_3",
                            "rewards/wheel_prize_5", "rewards/wheel_prize_10", "rewards/wheel_prize_1"};
    click(kMenuSpin);
    run("frames 1");
    const float r = wheel().radiusX;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const float a = glm::radians(60.0f * float(i));
        const glm::vec2 at = segment(i).getComponent<ui::RectTransform>()->anchoredPosition;
        EXPECT_NEAR(at.x, std::sin(a) * r, 1e-3);
        EXPECT_NEAR(at.y, std::cos(a) * r, 1e-3);
        EXPECT_EQ(segment(i).tag(), "SWElement");
    }
    EXPECT_EQ(find(kWheel)->childCount(), 3u + 6u) << "one copy per template";
}

// A spin from the SPIN button: the wheel turns, slows and stops on its own
// within a few seconds; the win is paid once and starts the cooldown.
TEST_F(SpinWheelTest, ASpinSlowsToAStopAndPaysTheSegmentAtThePointerOnce) {
    openWheel();
    const glm::quat before = find(kWheel)->transform().localRotation();
    click(kSpin);
    advance(0.5);
    EXPECT_NE(find(kWheel)->transform().localRotation(), before) << "it turns";
    EXPECT_FALSE(active(kWindow + "/CloseButton")) << "no leaving mid-spin";
    EXPECT_FALSE(interactable(kSpin));
    EXPECT_EQ(text(kMessage), "Spinning...");
    run("until 15 expect active " + kPanel + "/ClaimPanel true");
    const int paid = coins();
    EXPECT_GE(paid, 100);
    EXPECT_EQ(text(kMessage), "You Won " + std::to_string(paid) + " Cash");
    EXPECT_EQ(text(kPanel + "/ClaimPanel/Window/Amount"), "+" + std::to_string(paid));
    ASSERT_TRUE(wheel().winner);
    EXPECT_EQ(wheel().winner->getComponentsInChildren<ui::Text>().front()->text, std::to_string(paid / 100))
        << "the segment nearest the pointer";
    ASSERT_TRUE(storedWin().has_value());
    EXPECT_LT(std::chrono::abs(*storedWin() - now()), 1s);
    advance(5);
    EXPECT_EQ(coins(), paid) << "paid once";

    click(kPanel + "/ClaimPanel/Window/CollectButton");
    EXPECT_FALSE(active(kPanel));
    EXPECT_TRUE(active("/MenuUI/Main"));
    EXPECT_FALSE(interactable(kMenuSpin)) << "the cooldown has begun";
    EXPECT_TRUE(active(kMenuSpin + "/Timer"));
}

// A labelled segment pays its number times 100; one without a number pays
// nothing and names itself.
TEST_F(SpinWheelTest, ALabelledSegmentPaysItsNumberAndAnUnlabelledOneNothing) {
    openWheel();
    aimAt(3);  // the 5
    spinAndStop();
    EXPECT_EQ(text(kMessage), "You Won 500 Cash");
    EXPECT_EQ(coins(), 500);

    game::keys::LastWatchedTime.set("");  // no cooldown for the next one
    openWheel();
    aimAt(5);
    clearLabels(segment(5));
    spinAndStop();
    EXPECT_EQ(text(kMessage), "Winner " + segment(5).name() + "!");
    EXPECT_EQ(coins(), 500) << "nothing more";
    EXPECT_FALSE(active(kPanel + "/ClaimPanel"));
    EXPECT_TRUE(active(kWindow + "/CloseButton")) << "the way out comes back when nothing was won";
}

// Two spins: the button comes back after the first and not after the
// second; a third asked for anyway is refused.
TEST_F(SpinWheelTest, TheSpinButtonComesBackOnlyWhileSpinsAreLeft) {
    openWheel();
    ASSERT_EQ(wheel().numOfDraws, 2);
    aimAt(0);
    clearLabels(segment(0));
    spinAndStop();
    EXPECT_EQ(wheel().numOfDraws, 1);
    EXPECT_TRUE(interactable(kSpin));
    spinAndStop();
    EXPECT_EQ(wheel().numOfDraws, 0);
    EXPECT_FALSE(interactable(kSpin));
    logs.errors();
    run("call " + kWheel + " SWManager.Spin");
    EXPECT_TRUE(loggedError("no spins are left"));
    EXPECT_EQ(wheel().numOfDraws, 0);
}

// Pressing SPIN again while the wheel turns starts nothing: one spin, one result.
TEST_F(SpinWheelTest, ASecondSpinWhileTurningIsRefused) {
    openWheel();
    click(kSpin);
    run("call " + kWheel + " SWManager.Spin");
    EXPECT_EQ(wheel().numOfDraws, 1);
    run("until 15 expect active " + kPanel + "/ClaimPanel true");
    advance(3);
    EXPECT_EQ(wheel().numOfDraws, 1);
    EXPECT_EQ(coins(), std::stoi(text(kPanel + "/ClaimPanel/Window/Amount").substr(1)));
}

// A wheel with no segments and no friction: the spin is stopped after its
// bound, with a line in the log; nothing is paid and the way out comes back.
TEST_F(SpinWheelTest, AWheelThatWouldNeverStopIsStoppedAfterItsBound) {
    menu();
    wheel().drawElements.clear();
    run("set " + kWheel + " SWManager.friction 0");
    click(kMenuSpin);
    click(kSpin);
    advance(29.0);
    EXPECT_NE(wheel().speed.y, 0.0f) << "still turning";
    advance(1.5);
    EXPECT_EQ(wheel().speed.y, 0.0f);
    EXPECT_TRUE(loggedError("still turning after 30"));
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(active(kPanel + "/ClaimPanel"));
    EXPECT_TRUE(active(kWindow + "/CloseButton"));
    EXPECT_EQ(game::keys::LastWatchedTime.get(), "");
}

// The SPIN button after a win `ago` before: in its cooldown with the time
// left as hours:minutes:seconds, or ready once two hours have passed.
TEST_F(SpinWheelTest, TheCooldownShowsTheTimeLeftAndEndsAtTwoHours) {
    struct Case {
        std::chrono::seconds ago;
        bool ready;
        const char* shows;
    } cases[] = {{10s, false, "1:59:50"}, {3600s + 59 * 60s + 50s, false, "0:0:10"}, {7200s, true, ""}, {7300s, true, ""}};
    freezeWall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago.count());
        game::keys::LastWatchedTime.set(game::dateBinary::write(now() - c.ago));
        menu();
        EXPECT_EQ(interactable(kMenuSpin), c.ready);
        EXPECT_EQ(active(kMenuSpin + "/Timer"), !c.ready);
        EXPECT_EQ(active(kMenuSpin + "/Ready"), c.ready) << "the badge shows while a spin waits";
        if (!c.ready) EXPECT_EQ(text(kMenuSpin + "/Timer/Text"), c.shows);
    }
    game::keys::LastWatchedTime.set(game::dateBinary::write(now() - 10s));
    menu();
    advance(3.0);
    EXPECT_EQ(text(kMenuSpin + "/Timer/Text"), "1:59:47") << "it counts down each second";
}

TEST_F(SpinWheelTest, TheButtonIsReadyAgainWhenTheCountdownRunsOut) {
    game::keys::LastWatchedTime.set(game::dateBinary::write(now() - 7197s));
    menu();
    EXPECT_FALSE(interactable(kMenuSpin));
    advance(3.1);
    EXPECT_TRUE(interactable(kMenuSpin));
    EXPECT_FALSE(active(kMenuSpin + "/Timer"));
}

// Win times the game never writes start afresh (no cooldown), with an error
// line; a win dated after now (the clock set back a day) counts as won now,
// so the wait is two hours from now and not a day and two hours.
TEST_F(SpinWheelTest, StoredWinTimesOfAnotherFormStartAfreshAndAFutureOneCountsAsNow) {
    for (const char* stored : {"yesterday", "638412345678901234", "-1", "12.5"}) {
        SCOPED_TRACE(stored);
        game::keys::LastWatchedTime.set(stored);
        logs.errors();
        menu();
        EXPECT_TRUE(interactable(kMenuSpin));
        EXPECT_TRUE(loggedError("spin wheel: the stored win time"));
        EXPECT_EQ(game::keys::LastWatchedTime.get(), "");
    }
    game::keys::LastWatchedTime.set(game::dateBinary::write(now() + 24h));
    menu();
    EXPECT_FALSE(interactable(kMenuSpin));
    EXPECT_EQ(text(kMenuSpin + "/Timer/Text"), "2:0:0");
    later(2h + 1s);
    menu();
    EXPECT_TRUE(interactable(kMenuSpin));
}

}  // namespace
