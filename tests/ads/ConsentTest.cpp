// The consent question of the ad SDK: asked on the main menu's first frame,
// its form shown while consent is required, never when it is not.
#include "game/ads/GDPRConsent.h"
#include "kits/consent/ConsentService.h"
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

using kits::consent::ConsentService;
using kits::consent::ConsentStatus;

// The base set-up has already opened the main menu, so each test adds its own consent component to
// ask the question afresh.
class ConsentTest : public AdsTest {
public:
    ConsentService& service() { return *ConsentService::of(engine()); }
    // The main menu again, as on the next start of the game, with the region's answer.
    void startMenu(const std::string& region) {
        // The region has to be set before the component exists, since the component asks on its
        // first frame. The second that follows covers both the answer and the loading of the form.
        run("consent " + region);
        engine().createObject("Consent").addComponent<game::GDPRConsent>();
        advanceReal(1.0);
    }
    bool formShown() { return service().formShowing(); }
};

TEST_F(ConsentTest, NoFormWhereConsentIsNotRequired) {
    startMenu("not-required");
    EXPECT_EQ(service().status(), ConsentStatus::NotRequired);
    EXPECT_FALSE(formShown());
    run("expect log Consent Loaded");
    EXPECT_FALSE(loggedError("Consent is Shown"));
}

TEST_F(ConsentTest, AFormWhereItIsRequiredUntilThePlayerAnswers) {
    startMenu("required");
    ASSERT_TRUE(formShown());
    run("consent close\nframes 2");
    advanceReal(1.0);
    EXPECT_TRUE(formShown()) << "closed without an answer: asked again at once";
    // Declining is an answer as well: the status becomes Obtained, and the stored value tells what
    // was chosen.
    run("consent decline\nframes 2");
    advanceReal(1.0);
    EXPECT_FALSE(formShown());
    EXPECT_EQ(service().status(), ConsentStatus::Obtained);
    EXPECT_EQ(store().getInt(ConsentService::kAnswerKey), ConsentService::Declined);
    // The region still says required, so a missing form can come from the stored answer alone.
    startMenu("required");
    EXPECT_FALSE(formShown()) << "the answer is kept on the device";
}

TEST_F(ConsentTest, AFailedUpdateShowsNothing) {
    // The fault is set before the component is created, so its first update already meets it.
    run("consent offline on");
    startMenu("required");
    EXPECT_FALSE(formShown());
    EXPECT_TRUE(loggedError("could not be updated"));
}

TEST_F(ConsentTest, AnUnknownRegionLoadsTheFormButDoesNotShowIt) {
    startMenu("unknown");
    EXPECT_EQ(service().status(), ConsentStatus::Unknown);
    EXPECT_FALSE(formShown());
}

TEST_F(ConsentTest, TheDebugGeographyCountsOnlyOnTheTestDevice) {
    // With this region the form stays away, as the first test shows, so a form here comes from the
    // device id. The component is created by hand because the id must be set before its first
    // frame.
    run("consent not-required");
    auto* asker = engine().createObject("Consent").addComponent<game::GDPRConsent>();
    asker->testDeviceHashedId = std::string(ConsentService::kDeviceId);
    advanceReal(1.0);
    EXPECT_TRUE(formShown()) << "this device is the build's test device: the European rules apply";
}

TEST_F(ConsentTest, AdsDoNotWaitForConsent) {
    startMenu("required");
    ASSERT_TRUE(formShown());
    EXPECT_TRUE(manager().IsAdsIntitialized());
}

}  // namespace furrow::test
