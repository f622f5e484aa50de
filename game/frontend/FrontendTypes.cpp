/*
 * Puts the component types of the menu, selection and loading screens, with the helpers they
 * share, into the one global type registry.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/frontend/BackKey.h"
#include "game/frontend/CameraRotator.h"
#include "game/frontend/CameraWindow.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/ProgressNotice.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Load_Scene.h"
#include "game/frontend/LoadingManager.h"
#include "game/frontend/MainMenu_Manager.h"
#include "game/frontend/ModeSelection_Handler.h"
#include "game/frontend/Profile.h"
#include "game/frontend/ScrollRectScript.h"
#include "game/frontend/SelectionStoreHandler.h"
#include "game/frontend/SettingManager.h"
#include "game/frontend/Splash.h"

namespace furrow::game {

// Call this before loading a scene that names one of these types. A new component needs its header
// included above and its own add line here, or scene data cannot name it; its reflect function
// then describes its fields and operations.
void registerFrontendTypes() {
    auto& r = TypeRegistry::global();
    r.add<SettingManager>();
    r.add<Splash>();
    r.add<Load_Scene>();
    r.add<LoadingManager>();
    r.add<Profile>();
    r.add<MainMenu_Manager>();
    r.add<ModeSelection_Handler>();
    r.add<LevelSelection>();
    r.add<SelectionStoreHandler>();
    r.add<ScrollRectScript>();
    r.add<CameraRotator>();
    r.add<CameraWindow>();
    r.add<FPSCounter>();
    r.add<ProgressNotice>();
    r.add<BackKey>();
}

}  // namespace furrow::game
