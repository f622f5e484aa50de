/*
 * Keeps a copy of the stored consent answer and shows or hides the three consent objects together.
 * CheckConsent reads only the copy, so GetConsent has to run before a stored answer counts.
 */
#include "game/frontend/Consent.h"

#include "game/frontend/MenuPrefs.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"

namespace furrow::game {

void Consent::reflect(Reflector<Consent>& r) {
    r.field("consentStatus", &Consent::consentStatus)
        .field("consentPanal_P", &Consent::consentPanal_P)
        .field("consentPanal1", &Consent::consentPanal1)
        .field("consentPanal2", &Consent::consentPanal2);
}

void Consent::GetConsent() { consentStatus = storedInt(keys::Consents, 0, 1, 0); }

// Updating the copy along with the store lets CheckConsent give the new answer without another
// read.
void Consent::SetConsent(int value) {
    keys::Consents.set(value);
    consentStatus = value;
}

void Consent::ConsentSetActive(bool shown) {
    setActive(consentPanal_P, shown);
    setActive(consentPanal1, shown);
    setActive(consentPanal2, shown);
}

}  // namespace furrow::game
