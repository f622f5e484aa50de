/*
 * Leads the player through consent, the profile form and the country list, one panel at a time,
 * then loads the main menu; steps already done are skipped. onStart picks the first step, and
 * answerConsent, NEXT and OK each move on to the next. While the component runs, every physics
 * step cleans the form's text and derives the ticks and the next button from it. The form's
 * entries are stored only in OK, in one transaction with the done flag.
 */
#include "game/frontend/Profile.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/ads/AdService.h"
#include "game/frontend/Load_Scene.h"
#include "game/frontend/MenuPrefs.h"
#include "game/frontend/ProfileText.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"

namespace furrow::game {

void Profile::reflect(Reflector<Profile>& r) {
    r.field("load_Scene", &Profile::load_Scene)
        .field("nextBtn", &Profile::nextBtn)
        .field("consent", &Profile::consent)
        .field("profileData", &Profile::profileData)
        .field("countries", &Profile::countries)
        .field("loadingPanal", &Profile::loadingPanal);
    r.op("ACCEPTCONSENT", &Profile::ACCEPTCONSENT)
        .op("DECLINECONSENT", &Profile::DECLINECONSENT)
        .op("SelectGender", &Profile::SelectGender)
        .op("NEXT", &Profile::NEXT)
        .op("SelectConunty", &Profile::SelectConunty)
        .op("OK", &Profile::OK)
        .op("LoadNextScene", &Profile::LoadNextScene)
        .op("BackToForm", &Profile::BackToForm);
}

// Both states are fetched here because onStart decides from them which panel to open.
void Profile::onCreate() {
    consent.GetConsent();
    profileData.GetProfile();
}

// Either source is enough to skip the question. An absent or damaged key reads as 0, so in doubt
// the player is asked.
bool Profile::consentDue() const { return !consent.CheckConsent() && storedInt(keys::consent, 0, 1, 0) != 1; }

void Profile::onStart() {
    // Everything is hidden first, so the panels' state as saved in the scene does not matter and
    // only the step chosen below appears.
    consent.ConsentSetActive(false);
    profileData.ProfileSetActive(false);
    countries.CountriesSetActive(false);
    setActive(loadingPanal, false);
    setInteractable(countries.okbtn, countries.chosen >= 0);
    if (consentDue()) {
        consent.ConsentSetActive(true);
        return;
    }
    // CheckProfile is true while the profile is still to be filled in, not once it is complete.
    if (profileData.CheckProfile()) {
        profileData.ProfileSetActive(true);
        return;
    }
    LoadNextScene();
}

// Accept and Decline share this path and store the same value; only Accept shows an interstitial
// before it.
void Profile::answerConsent() {
    consent.SetConsent(1);
    if (!profileData.CheckProfile()) {
        LoadNextScene();
        return;
    }
    profileData.ProfileSetActive(true);
    consent.ConsentSetActive(false);
}

void Profile::ACCEPTCONSENT() {
    SoundManager::click();
    if (AdService* ads = AdService::live()) ads->ShowInterstital_1_Ads(BannersHandling::None);
    answerConsent();
}

void Profile::DECLINECONSENT() {
    SoundManager::click();
    answerConsent();
}

void Profile::SelectGender(std::string _genderName) {
    SoundManager::click();
    profileData.gender.UpdateGenderHighlighters(_genderName);
}

// ---- the form, every physics step ----

void Profile::onFixedUpdate() {
    // Cleaning comes first, so the checks judge the text that would be kept and not what was just
    // typed.
    cleanFields();
    validate();
}

void Profile::cleanFields() {
    if (ui::InputField* name = profileData.nameInputField.get()) {
        const std::string clean = printableOnly(name->text, kNameLength);
        // Written back only when cleaning changed something; otherwise the field would be set anew
        // on every physics step while the player types.
        if (clean != name->text) name->SetText(clean);
    }
    if (ui::InputField* age = profileData.ageInputField.get()) {
        const std::string clean = digitsOnly(age->text, kAgeDigits);
        if (clean != age->text) age->SetText(clean);
    }
}

// Ticks and button come from the same three results and so cannot disagree: with a name and an age
// but no gender, two ticks show and the next button stays locked.
void Profile::validate() {
    const bool name = profileData.CheckNameInputField();
    const bool age = profileData.CheckAgeInputField();
    const bool gender = profileData.CheckGenderSelected();
    setActive(profileData.nametick, name);
    setActive(profileData.agetick, age);
    setActive(profileData.gendertick, gender);
    setInteractable(nextBtn, name && age && gender);
}

// ---- country and finish ----

void Profile::NEXT() {
    SoundManager::click();
    // The button is only tappable for a complete form; a call from elsewhere
    // (a script, a stale binding) must not skip the checks either.
    cleanFields();
    validate();
    // The button's own state serves as the verdict, which is why validate has to run just before
    // it.
    if (nextBtn && !nextBtn->interactable) {
        logError("profile: the form is not complete; staying on it");
        return;
    }
    if (AdService* ads = AdService::live()) ads->ShowInterstital_1_Ads(BannersHandling::None);
    countries.CountriesSetActive(true);
    profileData.ProfileSetActive(false);
}

// Clears neither the form nor the chosen country, so the player finds both as they were left.
void Profile::BackToForm() {
    SoundManager::click();
    countries.CountriesSetActive(false);
    profileData.ProfileSetActive(true);
}

void Profile::SelectConunty(int no) {
    SoundManager::click();
    // An unknown number returns before the OK button is touched, so it cannot enable it.
    if (!countries.UpdateCountry(no)) {
        logError("profile: there is no country {}", no);
        return;
    }
    setInteractable(countries.okbtn, true);
}

void Profile::OK() {
    SoundManager::click();
    // A negative `chosen` means no country yet. The check guards calls that bypass the disabled
    // button, and storeProfile relies on it for the country's name.
    if (countries.chosen < 0) {
        logError("profile: no country chosen; staying on the list");
        return;
    }
    // What the player entered and the done flag arrive together: a kill
    // between them would greet the player by a name half stored, or ask again
    // for a profile that was kept.
    auto confirm = Prefs::transaction();
    storeProfile();
    // 0 marks the profile as done, so the form is not due on the next start.
    profileData.SetProfile(0);
    // Committed before the load begins, so the main menu finds the new name when it reads it.
    confirm.commit();
    countries.CountriesSetActive(false);
    LoadNextScene();
}

void Profile::storeProfile() {
    if (ui::InputField* name = profileData.nameInputField.get()) keys::PlayerName.set(cleanName(name->text, kNameLength));
    // The check has to come first: std::stoi throws on text without a leading number, such as an
    // empty field.
    if (profileData.CheckAgeInputField()) keys::PlayerAge.set(std::stoi(profileData.ageInputField->text));
    if (!profileData.gender.chosen.empty()) keys::PlayerGender.set(profileData.gender.chosen);
    keys::PlayerCountry.set(countries.chosenName());
}

void Profile::LoadNextScene() {
    profileData.ProfileSetActive(false);
    consent.ConsentSetActive(false);
    setActive(loadingPanal, true);
    // The loader ignores a second request while one is under way, so reaching this twice does no
    // harm. Without a loader the loading panel stays up and the log line tells why.
    if (Load_Scene* loader = load_Scene.get()) loader->LoadAsynchronously(loader->mainMenuSceneName);
    else logError("profile: the scene has no loader; the main menu cannot open");
}

}  // namespace furrow::game
