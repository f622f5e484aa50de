/*
 * Plays the consent SDK's part: updates, form loads and dismissals are queued by later() and
 * answered from frameStart(), never inside the call that asked. An update records the region's
 * status and makes a form available, which loadForm() requires. showForm() draws the prefab and
 * keeps the caller's callback until a button ends in closeForm(). The player's answer lives in the
 * settings store and outranks what an update found.
 */
#include "kits/consent/ConsentService.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "kits/consent/ConsentForm.h"
#include "kits/consent/ConsentFormScreen.h"

namespace furrow::kits::consent {

ConsentService::ConsentService(Engine& engine, ConsentSettings settings, std::string formPrefab)
    : engine_(engine), settings_(settings), formPrefab_(std::move(formPrefab)) {}

ConsentService& ConsentService::install(Engine& engine, ConsentSettings settings, std::string formPrefab) {
    // A second install keeps the first service and ignores the new settings and prefab.
    if (ConsentService* existing = of(engine)) return *existing;
    auto service = std::make_shared<ConsentService>(engine, settings, std::move(formPrefab));
    ConsentService& ref = *service;
    engine.addSystem(service);
    return ref;
}

ConsentService* ConsentService::current() {
    Engine* e = Engine::current();
    return e ? of(*e) : nullptr;
}

ConsentService::Answer ConsentService::stored() const {
    const SettingsStore* store = engine_.service<SettingsStore>();
    const int v = store ? store->getInt(kAnswerKey, NotAnswered) : NotAnswered;
    // Any other stored number, such as 7, counts as not answered.
    return v == Agreed || v == Declined ? static_cast<Answer>(v) : NotAnswered;
}

// A stored answer wins even where the region needs none: agreed or declined, the status is
// Obtained.
ConsentStatus ConsentService::status() const {
    if (stored() != NotAnswered) return ConsentStatus::Obtained;
    return fromUpdate_.value_or(ConsentStatus::Unknown);
}

// Asked at 10.0 seconds of real time, the answer is due at 10.3 and runs at the start of a frame.
void ConsentService::later(std::function<void()> run) {
    answers_.add(engine_.clock().realTime() + kAnswerSeconds, std::move(run));
}

void ConsentService::frameStart() { answers_.runDue(engine_.clock().realTime()); }

void ConsentService::update(const ConsentRequestParameters& params, BoundCall<std::optional<FormError>> done) {
    logInfo("consent: use the test device hashed id \"{}\" in the debug settings to set this as a debug device", kDeviceId);
    const auto& ids = params.debugSettings.TestDeviceHashedIds;
    const bool debugDevice = std::find(ids.begin(), ids.end(), kDeviceId) != ids.end();
    // On an unlisted device the debug geography is ignored.
    const DebugGeography geography = debugDevice ? params.debugSettings.geography : DebugGeography::Disabled;
    later([this, geography, done = std::move(done)] {
        // The network and the region are read when the answer falls due, so a setting changed
        // during the wait still counts. A failed update leaves the earlier status and form
        // availability as they were.
        if (settings_.offline || Platform::networkReachability() == NetworkReachability::NotReachable) {
            done(FormError{2, "Error: the consent information could not be updated (no network)."});
            return;
        }
        ConsentStatus region = settings_.region;
        if (geography == DebugGeography::EEA) region = ConsentStatus::Required;
        if (geography == DebugGeography::NotEEA) region = ConsentStatus::NotRequired;
        fromUpdate_ = region;
        formAvailable_ = true;  // the game has a form set up; whether it must show is the status's
        done(std::nullopt);
    });
}

void ConsentService::loadForm(BoundCall<std::shared_ptr<ConsentForm>, std::optional<FormError>> done) {
    later([this, done = std::move(done)] {
        // Tested when the answer is due, so an update that completes during the wait is enough.
        if (!formAvailable_) {
            done(nullptr, FormError{1, "No consent form is available: update the consent information first."});
            return;
        }
        done(std::make_shared<ConsentForm>(), std::nullopt);
    });
}

void ConsentService::showForm(BoundCall<std::optional<FormError>> dismissed) {
    // Only the new caller gets this error; the callback of the form already showing is untouched.
    if (formObject_) {
        later([dismissed = std::move(dismissed)] { dismissed(FormError{3, "A consent form is already on screen."}); });
        return;
    }
    SceneLoader* loader = engine_.service<SceneLoader>();
    Object* root = loader ? loader->instantiate(formPrefab_) : nullptr;
    auto* screen = root ? root->getComponent<ConsentFormScreen>() : nullptr;
    if (!screen) {
        // A prefab without the screen component is removed again, or it would stay in the scene
        // with nothing to close it.
        if (root) engine_.destroy(*root);
        later([dismissed = std::move(dismissed)] { dismissed(FormError{4, "The consent form could not be drawn."}); });
        return;
    }
    // A scene change must not take the form away before the player has left it.
    engine_.keepAcrossScenes(*root);
    if (auto* canvas = root->getComponent<ui::Canvas>()) canvas->sortOrder = kLayer;
    formObject_ = Ref<Object>(root);
    dismissed_ = std::move(dismissed);
    screen->begin([this](bool personalised) { answer(personalised); }, [this] { dismiss(); });
}

void ConsentService::answer(bool personalised) {
    if (SettingsStore* store = engine_.service<SettingsStore>()) store->setInt(kAnswerKey, personalised ? Agreed : Declined);
    logInfo("consent: the player {} personalised ads", personalised ? "agreed to" : "declined");
    closeForm();
}

void ConsentService::dismiss() { closeForm(); }

// Agreeing, declining and closing all end here with no error, so the game must read status() to
// learn the outcome.
void ConsentService::closeForm() {
    if (Object* o = formObject_.get()) engine_.destroy(*o);
    // Cleared now, so formShowing() is already false when the callback runs and another form can
    // be shown from it.
    formObject_.reset();
    // Answered from the queue, like every other callback of the service.
    later([done = std::exchange(dismissed_, {})] { done(std::nullopt); });
}

// Also forgets the last update, so a new one is needed before a form loads again.
void ConsentService::reset() {
    if (SettingsStore* store = engine_.service<SettingsStore>()) store->setInt(kAnswerKey, NotAnswered);
    fromUpdate_.reset();
    formAvailable_ = false;
}

}  // namespace furrow::kits::consent
