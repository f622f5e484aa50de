#pragma once
// The game hub: the one object through which the pieces of a level find each
// other, plus three values carried across scenes for the running process (the
// selected mode, the tool the next attach action shows, and the name of the
// settings key holding the current mode's level progress).
//
// The hub is a data asset ("Game_Controller", assets/data/Game_Controller.json)
// loaded the first time anybody asks for it and kept until the process ends.
// Nothing of it is stored in the settings store.
//
// Gameplay components register themselves by assigning the reference fields;
// nothing unregisters. The references are Refs, so once the scene that set
// them is gone they read as absent instead of pointing at dead objects.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "game/state/GameEnums.h"

namespace furrow::game {

class UIFader;
class PlayerManager;
class LevelMeta;
class InstructionManager_CropMode;
class LevelController;

class Game_Controller : public DataAsset {
public:
    static constexpr const char* kAssetName = "Game_Controller";

    // The hub, loaded on first use. A missing or unreadable hub asset is a
    // packaging fault: it is logged once and the hub starts from its
    // construction values, so no caller ever gets nothing.
    static Game_Controller* Instance();

    Ref<UIFader> ref_UIFader;
    Ref<PlayerManager> ref_PlayerManager;
    Ref<LevelMeta> ref_LevelMeta;
    Ref<InstructionManager_CropMode> ref_InstructionManager_CropMode;
    // The controller running the level (either kind), registered when created.
    Ref<LevelController> ref_LevelController;
    // Settings key of the "opening cut scene shown" flag (tested by presence).
    std::string initailCutScenPref = "InitialCutScenePlayed";
    // Settings key of the current mode's level progress; the level-selection
    // screen writes its own key name here each time it is shown.
    std::string totalUnlockedLevelsPref;
    int levelNum = 1;
    ModeType Mode = ModeType::Mode_1;
    static inline bool backFromPlayerSelection = false;
    // Index of the tractor tool the next attach action shows (ToolType 0 to 7).
    int toolNum = 0;

    // Mode from its stored 1-based number; any number outside 1 to 4 leaves Mode unchanged.
    void setModeFromNumber(int storedMode);
    // A tool area becoming active: values 0 to 7 are copied to toolNum, None leaves it.
    void setToolFrom(ToolType tool);
    // The key the gameplay scene reads and raises for level progress: the one
    // named by the level-selection screen shown last, or, when no screen has
    // named one in this run (gameplay entered directly), the key of the
    // current Mode, so progress is never written under an empty name.
    std::string levelProgressKey() const;

    static void reflect(Reflector<Game_Controller>& r);

    // Forgets the loaded hub so the next Instance() loads again. Tests only:
    // the game keeps its hub for the whole process.
    static void unloadForTests();

private:
    static std::unique_ptr<Game_Controller>& instance();
};

}  // namespace furrow::game
