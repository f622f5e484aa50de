#pragma once
// A consent form of the stand-in SDK, drawn by the game: the player agrees
// to personalised ads, declines, or closes it without an answer.
//
//   ConsentForm::Load({*this, &GDPRConsent::OnLoadConsentForm});   // (form, error)
//   form->Show({*this, &GDPRConsent::OnShowForm});                   // (error), when dismissed
#include <memory>
#include <optional>

#include "engine/core/BoundCall.h"
#include "kits/consent/ConsentTypes.h"

namespace furrow::kits::consent {

class ConsentForm {
public:
    using LoadCallback = BoundCall<std::shared_ptr<ConsentForm>, std::optional<FormError>>;
    static bool Load(LoadCallback done);
    void Show(BoundCall<std::optional<FormError>> onDismissed);
};

}  // namespace furrow::kits::consent
