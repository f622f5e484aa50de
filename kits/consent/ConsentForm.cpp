/*
 * Forwards loading and showing to the current consent service, which holds all the state; the form
 * object itself carries none.
 */
#include "kits/consent/ConsentForm.h"

#include "engine/platform/Log.h"
#include "kits/consent/ConsentService.h"

namespace furrow::kits::consent {

bool ConsentForm::Load(LoadCallback done) {
    ConsentService* service = ConsentService::current();
    if (!service) {
        logInfo("consent: this device has no consent service");
        return false;
    }
    service->loadForm(std::move(done));
    return true;
}

// Without a service onDismissed never runs, and unlike Load() nothing tells the caller so.
void ConsentForm::Show(BoundCall<std::optional<FormError>> onDismissed) {
    if (ConsentService* service = ConsentService::current()) service->showForm(std::move(onDismissed));
    else logInfo("consent: this device has no consent service");
}

}  // namespace furrow::kits::consent
