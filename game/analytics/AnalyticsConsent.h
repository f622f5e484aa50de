#pragma once
// Where the analytics client learns whether the player lets the game keep
// analytics about them. The client asks before every call into the SDK, so
// an answer changed mid-run counts from the next event on.
//
// A consent component that owns the player's answer (the consent SDK's
// side) implements this and provides it while it lives:
//
//   class MyConsent : public Component, public AnalyticsConsent { ... };
//   engine().provide<AnalyticsConsent>(*this);
//
// While nobody provides it, the answer is the splash's privacy question
// (analyticsConsent() below).
#include "engine/core/Engine.h"
#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::game {

class AnalyticsConsent {
public:
    virtual ~AnalyticsConsent() = default;
    // Granted only once the player has said yes; not asked yet counts as denied.
    virtual kits::analytics::ConsentStatus analyticsStorage() const = 0;
};

// The consent that stands now: the provided AnalyticsConsent's answer, or
// without one the splash's privacy question ("consent" 1 is granted).
kits::analytics::ConsentStatus analyticsConsent();

}  // namespace furrow::game
