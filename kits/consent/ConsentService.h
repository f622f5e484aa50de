#pragma once
// The stand-in consent service: what the user-messaging SDK and its servers
// would answer on a phone, on the main thread and without network traffic.
// An update reads the status the player's region gives (a setting) unless
// the player has already answered the form (kept in the settings store, as
// the SDK keeps it on the device); the form is drawn by the game's prefab.
// Debug settings apply only on a listed test device; this device's id is
// kDeviceId, logged at each update as the SDK does.
//
//   ConsentService::install(engine, settings);   // the app, once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "kits/consent/ConsentSettings.h"
#include "kits/consent/ConsentTypes.h"

namespace furrow {
class Scenario;
}

namespace furrow::kits::consent {

class ConsentForm;

class ConsentService final : public EngineSystem {
public:
    static constexpr std::string_view kDeviceId = "6F0C5B21E8A94D37B1C2A0F4D9E83B55";
    // Settings-store key of the player's answer, one value so it is written
    // at once: absent or 0 not answered, 1 agreed to personalised ads,
    // 2 declined them. The game reads it only through this service.
    static constexpr std::string_view kAnswerKey = "ConsentSdk.answer";
    enum Answer : int { NotAnswered = 0, Agreed = 1, Declined = 2 };
    static constexpr double kAnswerSeconds = 0.3;  // an update or a form load answers after this long
    static constexpr int kLayer = 1200;            // the form's sort order: over every screen and ad

    ConsentService(Engine& engine, ConsentSettings settings, std::string formPrefab);
    static ConsentService& install(Engine& engine, ConsentSettings settings, std::string formPrefab = "ads/consent_form");
    static ConsentService* of(const Engine& engine) { return engine.system<ConsentService>(); }
    static ConsentService* current();

    ConsentSettings& settings() { return settings_; }
    ConsentStatus status() const;
    // The player's stored answer on the form.
    Answer stored() const;
    bool formAvailable() const { return formAvailable_; }

    void update(const ConsentRequestParameters& params, BoundCall<std::optional<FormError>> done);
    void loadForm(BoundCall<std::shared_ptr<ConsentForm>, std::optional<FormError>> done);
    // The form on screen; answers `dismissed` when the player leaves it.
    void showForm(BoundCall<std::optional<FormError>> dismissed);
    // The player's answer on the form: consent (personalised ads) or not.
    void answer(bool personalised);
    void dismiss();
    bool formShowing() const { return static_cast<bool>(formObject_); }
    Object* formObject() const { return formObject_.get(); }
    // Forgets the player's answer (a fresh install).
    void reset();

    void frameStart() override;

private:
    void later(std::function<void()> run);
    void closeForm();

    Engine& engine_;
    ConsentSettings settings_;
    std::string formPrefab_;
    std::optional<ConsentStatus> fromUpdate_;  // what the last update found
    bool formAvailable_ = false;
    DelayedCalls answers_;  // on the real clock, run at the start of a frame
    Ref<Object> formObject_;
    BoundCall<std::optional<FormError>> dismissed_;
};

// The scenario driver's `consent ...` commands (docs/scripting.md).
void addConsentCommands(Scenario& scenario);

}  // namespace furrow::kits::consent
