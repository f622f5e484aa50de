#pragma once
// The consent SDK's status calls: update the consent information (answered
// later, on the main thread), then ask whether a form is available and what
// the status is.
//
//   ConsentInformation::Update(params, {*this, &GDPRConsent::OnConsentInfoUpdated});
#include <optional>

#include "engine/core/BoundCall.h"
#include "kits/consent/ConsentTypes.h"

namespace furrow::kits::consent {

class ConsentInformation {
public:
    // False (and `done` never runs) where no consent service is installed.
    static bool Update(const ConsentRequestParameters& params, BoundCall<std::optional<FormError>> done);
    static bool IsConsentFormAvailable();
    static ConsentStatus Status();
};

}  // namespace furrow::kits::consent
