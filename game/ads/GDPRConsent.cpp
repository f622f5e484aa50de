/*
 * Drives the consent form through a chain of callbacks: update the information, load a form if one
 * is available, show it if consent is required, and load again once it closes. An error at any
 * step is logged and ends the chain until the component next starts.
 */
#include "game/ads/GDPRConsent.h"

#include "engine/platform/Log.h"
#include "kits/consent/ConsentInformation.h"

namespace furrow::game {

namespace consent = kits::consent;

void GDPRConsent::reflect(Reflector<GDPRConsent>& r) { r.field("testDeviceHashedId", &GDPRConsent::testDeviceHashedId); }

consent::ConsentRequestParameters GDPRConsent::parameters() const {
    consent::ConsentRequestParameters p;
    p.TagForUnderAgeOfConsent = false;
    p.debugSettings.geography = consent::DebugGeography::EEA;
    p.debugSettings.TestDeviceHashedIds = {testDeviceHashedId};
    return p;
}

void GDPRConsent::onStart() { consent::ConsentInformation::Update(parameters(), {*this, &GDPRConsent::OnConsentInfoUpdated}); }

void GDPRConsent::OnConsentInfoUpdated(std::optional<consent::FormError> error) {
    if (error) {
        logError("{}", error->Message);
        return;
    }
    if (consent::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRConsent::LoadConsentForm() {
    consent::ConsentForm::Load({*this, &GDPRConsent::OnLoadConsentForm});
    logError("Consent Loaded");
}

void GDPRConsent::OnLoadConsentForm(std::shared_ptr<consent::ConsentForm> form, std::optional<consent::FormError> error) {
    if (error) {
        logError("{}", error->Message);
        return;
    }
    // Kept in a member so that the form outlives this callback while it is on screen.
    _consentForm = std::move(form);
    // This is what ends the loop: after an answer the form is loaded once more and held, but no
    // longer shown.
    if (consent::ConsentInformation::Status() != consent::ConsentStatus::Required) return;
    _consentForm->Show({*this, &GDPRConsent::OnShowForm});
    logError("Consent is Shown");
}

void GDPRConsent::OnShowForm(std::optional<consent::FormError> error) {
    if (error) {
        logError("{}", error->Message);
        return;
    }
    // Runs after every close without an error, answered or not; the status test in
    // OnLoadConsentForm decides whether the form comes back.
    LoadConsentForm();
}

}  // namespace furrow::game
