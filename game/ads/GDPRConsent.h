#pragma once
// Asks the consent SDK, on its scene's first frame, whether the player must
// give consent for personalised ads and, while the status is "required",
// shows the SDK's consent form (again at once when it was closed without an
// answer). It gates nothing: ads run on their own schedule and the game
// reads none of the outcome, which stays with the SDK. Separate from the
// splash's privacy question and the profile's consent step.
//
// Scene data: `testDeviceHashedId`, the build's test device (32 hexadecimal
// digits); the debug settings (the European Economic Area) apply only there.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "kits/consent/ConsentForm.h"
#include "kits/consent/ConsentTypes.h"

namespace furrow::game {

class GDPRConsent : public Component {
public:
    std::string testDeviceHashedId = "0123456789ABCDEF0123456789ABCDEF";

    void onStart() override;

    // The request parameters sent on every start.
    kits::consent::ConsentRequestParameters parameters() const;
    bool holdsForm() const { return static_cast<bool>(_consentForm); }

    static void reflect(Reflector<GDPRConsent>& r);

private:
    void OnConsentInfoUpdated(std::optional<kits::consent::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<kits::consent::ConsentForm> form, std::optional<kits::consent::FormError> error);
    void OnShowForm(std::optional<kits::consent::FormError> error);

    std::shared_ptr<kits::consent::ConsentForm> _consentForm;
};

}  // namespace furrow::game
