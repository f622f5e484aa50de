/*
 * Builds event names from fixed text and the mode and level numbers, and hands them to
 * logAnalyticsEvent(), which drops them while no started client is there. Some methods read the
 * numbers at the moment of the call, others use the pair stored by SetModeAndLevelNo(), which runs
 * each time the listener is enabled. The names are also the input of AnalyticsReport, which
 * recognises several of them by exact text, so a changed spelling here changes what is counted
 * there.
 */
#include "game/analytics/FireBaseListener.h"

#include <fmt/format.h>

#include "game/analytics/AnalyticsService.h"
#include "game/analytics/ScreenEventNames.h"

namespace furrow::game {

// The strings are the names that bindings use, so renaming one breaks the scene data that refers
// to it. GamePlay_Scene_Closed is listed although it logs nothing, so a binding to it still
// resolves.
void FireBaseListener::reflect(Reflector<FireBaseListener>& r) {
    r.op("SetModeAndLevelNo", &FireBaseListener::SetModeAndLevelNo)
        .op("MenuScreenOpen", &FireBaseListener::MenuScreenOpen)
        .op("MenuScreenClose", &FireBaseListener::MenuScreenClose)
        .op("Exit_Panel_Opened", &FireBaseListener::Exit_Panel_Opened)
        .op("Exit_Panel_Closed", &FireBaseListener::Exit_Panel_Closed)
        .op("ModeSelectionOpen", &FireBaseListener::ModeSelectionOpen)
        .op("ModeSelectionClose", &FireBaseListener::ModeSelectionClose)
        .op("LevelSelectionOpen", &FireBaseListener::LevelSelectionOpen)
        .op("LevelSelectionClose", &FireBaseListener::LevelSelectionClose)
        .op("PlayerSelectionOpen", &FireBaseListener::PlayerSelectionOpen)
        .op("PlayerSelectionClose", &FireBaseListener::PlayerSelectionClose)
        .op("GamePlay_Scene_Opened", &FireBaseListener::GamePlay_Scene_Opened)
        .op("GamePlay_Scene_Closed", &FireBaseListener::GamePlay_Scene_Closed)
        .op("Objective_Panel_Opened", &FireBaseListener::Objective_Panel_Opened)
        .op("Objective_Panel_Closed", &FireBaseListener::Objective_Panel_Closed)
        .op("Pause_Panel_Opened", &FireBaseListener::Pause_Panel_Opened)
        .op("Pause_Panel_Closed", &FireBaseListener::Pause_Panel_Closed)
        .op("LevelComplete_Panel_Opened", &FireBaseListener::LevelComplete_Panel_Opened)
        .op("LevelComplete_Panel_Closed", &FireBaseListener::LevelComplete_Panel_Closed)
        .op("LevelFailed_Panel_Opened", &FireBaseListener::LevelFailed_Panel_Opened)
        .op("LevelFailed_Panel_Closed", &FireBaseListener::LevelFailed_Panel_Closed)
        .op("Interstitial_AD_Requested", &FireBaseListener::Interstitial_AD_Requested)
        .op("Interstitial_AD_Loaded", &FireBaseListener::Interstitial_AD_Loaded);
}

// Both numbers are refreshed together, so a cached name does not mix the mode of one moment with
// the level of another.
void FireBaseListener::SetModeAndLevelNo() {
    currentModeIndex = eventNames::modeNow();
    currentLevelIndex = eventNames::levelNow();
}

std::string FireBaseListener::cachedLevelEvent(std::string_view what) const {
    return eventNames::levelEvent(currentModeIndex, currentLevelIndex, what);
}

// The report's "main menu" step compares with this exact name.
void FireBaseListener::MenuScreenOpen() { logAnalyticsEvent("MainMenu_Screen_Opened"); }
void FireBaseListener::MenuScreenClose() { logAnalyticsEvent("MainMenu_Screen_Closed"); }
void FireBaseListener::Exit_Panel_Opened() { logAnalyticsEvent("MainMenu_Exit_Panel_Opened"); }
void FireBaseListener::Exit_Panel_Closed() { logAnalyticsEvent("MainMenu_Exit_Panel_Closed"); }
void FireBaseListener::ModeSelectionOpen() { logAnalyticsEvent("ModeSelection_Screen_Opened"); }
void FireBaseListener::ModeSelectionClose() { logAnalyticsEvent("ModeSelection_Screen_Closed"); }

void FireBaseListener::LevelSelectionOpen() {
    // The report matches only the start and end of this name, so every mode counts towards the
    // same step.
    logAnalyticsEvent(fmt::format("Mode_{}_LevelSelection_Screen_Opened", eventNames::modeNow()));
}
void FireBaseListener::LevelSelectionClose() {
    logAnalyticsEvent(fmt::format("Mode_{}_LevelSelection_Screen_Closed", eventNames::modeNow()));
}
void FireBaseListener::PlayerSelectionOpen() {
    // The cached mode is used here: if the store goes from mode 1 to 2 after the listener was
    // enabled, the name still says Mode_1 until SetModeAndLevelNo() runs again.
    logAnalyticsEvent(fmt::format("Mode_{}_PlayerSelection_Screen_Opened", currentModeIndex));
}
// "PLayerSelection" with its capital L is the name the event has always had.
void FireBaseListener::PlayerSelectionClose() {
    logAnalyticsEvent(fmt::format("Mode_{}_PLayerSelection_Screen_Closed", currentModeIndex));
}

void FireBaseListener::GamePlay_Scene_Opened() {
    // This opens an attempt in the report. The numbers are read live, while "Complete" and
    // "Failed" use the cached ones; the two must agree for the attempt to count as ended and not
    // as quit.
    logAnalyticsEvent(eventNames::levelEvent(eventNames::modeNow(), eventNames::levelNow(), "Started"));
}

void FireBaseListener::Objective_Panel_Opened() { logAnalyticsEvent(cachedLevelEvent("Objective_Shown")); }
void FireBaseListener::Objective_Panel_Closed() { logAnalyticsEvent(cachedLevelEvent("Objective_Closed")); }
void FireBaseListener::Pause_Panel_Opened() { logAnalyticsEvent(cachedLevelEvent("Paused")); }
void FireBaseListener::Pause_Panel_Closed() { logAnalyticsEvent(cachedLevelEvent("Paused_Closed")); }
// If level 5 was cached and the store has moved on to level 6 by now, the name still says Level_5,
// the level that was played.
void FireBaseListener::LevelComplete_Panel_Opened() { logAnalyticsEvent(cachedLevelEvent("Complete")); }
// The report sees "Complete_Panel_Close" as a different ending from "Complete", so closing the
// panel adds no second completion.
void FireBaseListener::LevelComplete_Panel_Closed() { logAnalyticsEvent(cachedLevelEvent("Complete_Panel_Close")); }
void FireBaseListener::LevelFailed_Panel_Opened() { logAnalyticsEvent(cachedLevelEvent("Failed")); }
void FireBaseListener::LevelFailed_Panel_Closed() { logAnalyticsEvent(cachedLevelEvent("Fail_Panel_Close")); }

// No underscore before "Level_" in this one, and "_closed" in lower case in
// the next: the names as they have always been reported.
void FireBaseListener::Interstitial_AD_Requested() {
    // For mode 2 and level 5 this gives "Mode_2Level_5_Interstitial_AD_Requested", which the
    // report does not read as a level event, so it adds no level row.
    logAnalyticsEvent(fmt::format("Mode_{}Level_{}_Interstitial_AD_Requested", eventNames::modeNow(), eventNames::levelNow()));
}
void FireBaseListener::Interstitial_AD_Loaded() {
    // The report reads this as a level event, but "closed" neither starts nor ends an attempt.
    logAnalyticsEvent(eventNames::levelEvent(eventNames::modeNow(), eventNames::levelNow(), "closed"));
}

}  // namespace furrow::game
