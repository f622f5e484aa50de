#include "game/frontend/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/frontend/LoadingPanels.h"
#include "game/frontend/MenuPrefs.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/SceneNumbers.h"

namespace furrow::game {

void Splash::reflect(Reflector<Splash>& r) {
    r.field("splash_Panel", &Splash::splash_Panel)
        .field("Consent_Panel", &Splash::Consent_Panel)
        .field("isLoading", &Splash::isLoading)
        .field("loadingPanel", &Splash::loadingPanel)
        .field("loadingBar", &Splash::loadingBar)
        .field("timeSmoother", &Splash::timeSmoother)
        .field("timerCompleted", &Splash::timerCompleted)
        .field("splashHold", &Splash::splashHold)
        .field("backdrop", &Splash::backdrop)
        .field("firstPicture", &Splash::firstPicture);
    r.op("Consent_Yes", &Splash::Consent_Yes)
        .op("Consent_No", &Splash::Consent_No)
        .op("PrivacyPolicyLink", &Splash::PrivacyPolicyLink);
}

// Both keys exist before anything reads them: the profile screen reads them
// as soon as it opens, and "Profile" decides where the bar leads.
void Splash::onCreate() {
    auto firstRun = Prefs::transaction();
    if (!keys::Consents.present()) keys::Consents.set(0);
    if (!keys::Profile.present()) keys::Profile.set(1);
    firstRun.commit();
}

void Splash::onStart() {
    Platform::setTargetFrameRate(60);
    if (backdrop && !backdrop->activeSelf()) startSequence(ShowBackdrop());
    if (storedInt(keys::consent, 0, 1, 0) == 1) {
        setActive(Consent_Panel, false);
        showSplash();
    } else {
        setActive(Consent_Panel, true);
        setActive(splash_Panel, false);
    }
    setActive(loadingPanel, false);
}

void Splash::showSplash() {
    setActive(splash_Panel, true);
    startSequence(RaiseLoadingPanel());
}

Sequence Splash::RaiseLoadingPanel() {
    co_await waitReal(splashHold);
    setActive(loadingPanel, true);
}

// After the first frame has been drawn.
Sequence Splash::ShowBackdrop() {
    co_await endOfFrame();
    setActive(backdrop, true);
    setActive(firstPicture, false);
}

void Splash::onUpdate() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    const std::optional<float> value =
        timedFillStep(isLoading, loadingPanel, loadingBar, timeSmoother, engine().clock().frameTime());
    if (value && *value >= kThreshold && !timerCompleted) requestNextScene();
}

// The profile scene while a profile is still to be filled in (a stored value
// other than 0 or 1 counts as "still to do": the form is the safe side).
void Splash::requestNextScene() {
    timerCompleted = true;
    const bool profileDue = storedInt(keys::Profile, 0, 1, 1) != 0;
    engine().scenes().loadAsync(profileDue ? scenes::kProfile : scenes::kMainMenu);
}

void Splash::Consent_Yes() {
    SoundManager::click();
    keys::consent.set(1);
    setActive(Consent_Panel, false);
    setActive(loadingPanel, false);
    showSplash();
}

// The answer is stored before the game ends, so the question comes back at
// the next start and nothing else runs meanwhile.
void Splash::Consent_No() {
    SoundManager::click();
    keys::consent.set(0);
    Prefs::save();
    Platform::quit();
}

void Splash::PrivacyPolicyLink(std::string url) {
    SoundManager::click();
    Platform::openUrl(url);
}

}  // namespace furrow::game
