#pragma once
// The profile screen's consent step: a panel and its frame shown and hidden
// together, a further page, and a copy of the stored "Consents".
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"

namespace furrow {
class Object;
}

namespace furrow::game {

struct Consent {
    int consentStatus = 0;
    Ref<Object> consentPanal_P;
    Ref<Object> consentPanal1;
    Ref<Object> consentPanal2;  // the page that says what the answer covers

    void GetConsent();             // consentStatus = stored "Consents"
    void SetConsent(int value);    // stores it and keeps the copy
    bool CheckConsent() const { return consentStatus == 1; }
    void ConsentSetActive(bool shown);

    static void reflect(Reflector<Consent>& r);
};

}  // namespace furrow::game
