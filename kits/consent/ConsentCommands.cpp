// The scenario driver's commands for the stand-in consent service: the
// status the region gives, its fault, and what the player does on the form.
#include <fmt/format.h>

#include "engine/script/Scenario.h"
#include "engine/ui/UiDriver.h"
#include "kits/consent/ConsentFormScreen.h"
#include "kits/consent/ConsentService.h"

namespace furrow::kits::consent {

namespace {
// Clicks the real button on the form, so a script takes the same path as a player. Returns an
// error text when there is no form or no such button.
std::optional<std::string> tap(ConsentService& service, const std::string& what) {
    Object* form = service.formObject();
    auto* screen = form ? form->getComponent<ConsentFormScreen>() : nullptr;
    if (!screen) return "no consent form is on screen";
    // Any word other than agree or decline falls through to close, so the caller must pass only
    // the three button words.
    const Ref<ui::Button>& b = what == "agree" ? screen->agree : what == "decline" ? screen->decline : screen->close;
    // A form prefab may leave a button unset.
    if (!b) return "the consent form has no " + what + " button";
    return ui::uiClick(b->object());
}
}  // namespace

void addConsentCommands(Scenario& scenario) {
    scenario.add("consent", "consent required|not-required|unknown | offline on|off | agree | decline | close | reset | status",
                 [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
                     ConsentService* service = ConsentService::of(scenario.engine());
                     if (!service) return "this run has no consent service";
                     // a[0] is the command word itself, so a size below 2 is a bare "consent".
                     if (a.size() < 2) return "usage: consent required|not-required|unknown | offline on|off | agree | decline | close | reset | status";
                     const std::string& what = a[1];
                     if (what == "status") {
                         scenario.out() << fmt::format("consent: {}, form {}{}\n", statusName(service->status()),
                                                       service->formAvailable() ? "available" : "not available",
                                                       service->formShowing() ? ", on screen" : "");
                         return std::nullopt;
                     }
                     // These three need a form on screen; the words below work without one.
                     if (what == "agree" || what == "decline" || what == "close") return tap(*service, what);
                     if (what == "reset") {
                         service->reset();
                         return std::nullopt;
                     }
                     // Joins a word and its value into the form the settings read: "offline on"
                     // becomes "offline=on", while "required" goes through unchanged. An unknown
                     // word comes back as the error text.
                     return service->settings().apply(a.size() > 2 ? what + "=" + a[2] : what);
                 });
}

}  // namespace furrow::kits::consent
