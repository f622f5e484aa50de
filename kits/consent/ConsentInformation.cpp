/*
 * Answers the game's status questions from the current consent service, and gives fixed answers
 * when there is none: no update, no form, status Unknown.
 */
#include "kits/consent/ConsentInformation.h"

#include "engine/platform/Log.h"
#include "kits/consent/ConsentService.h"

namespace furrow::kits::consent {

bool ConsentInformation::Update(const ConsentRequestParameters& params, BoundCall<std::optional<FormError>> done) {
    ConsentService* service = ConsentService::current();
    if (!service) {
        logInfo("consent: this device has no consent service");
        return false;
    }
    service->update(params, std::move(done));
    return true;
}

bool ConsentInformation::IsConsentFormAvailable() {
    ConsentService* service = ConsentService::current();
    return service && service->formAvailable();
}

// Unknown therefore means either no service or no answer yet; Update() returning false tells the
// two apart.
ConsentStatus ConsentInformation::Status() {
    ConsentService* service = ConsentService::current();
    return service ? service->status() : ConsentStatus::Unknown;
}

}  // namespace furrow::kits::consent
