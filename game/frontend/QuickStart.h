#pragma once
// Starting a level directly, the way the menus will: the mode, level and
// tractor are written where the menus write them (settings store and hub)
// and the gameplay scene opens. Used by `furrow --mode M --level L --tractor T`,
// the scenario command `play M L T` and the title screen.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphics.h"

namespace furrow {
class Engine;
class Scenario;
}  // namespace furrow

namespace furrow::game {

inline constexpr int kGameplayScene = 4;
inline constexpr int kModes = 4;
inline constexpr int kTractors = 4;

// Writes the choice; an error text for a mode, level or tractor that does not exist.
std::optional<std::string> chooseLevel(int mode, int level, int tractor);
// chooseLevel, then the gameplay scene is loaded at the end of the frame.
std::optional<std::string> playLevel(Engine& engine, int mode, int level, int tractor);

// The scenario commands of the game: `play <mode> <level> <tractor>`.
void addScriptCommands(Scenario& scenario);

// The title screen shown until the main menu exists: its PLAY button opens
// the first level of the first mode with the selected tractor.
class TitleScreen : public Component {
public:
    Ref<ui::Text> coins;  // shows the wallet
    void PlayLevel0();
    void onStart() override;
    void onUpdate() override;
    static void reflect(Reflector<TitleScreen>& r);
};

// Opens another scene after a delay on the real clock (the splash screen).
class AutoLoadScene : public Component {
public:
    std::string scene = "MainMenu";
    float delay = 1.0f;
    void onStart() override;
    static void reflect(Reflector<AutoLoadScene>& r);

private:
    Sequence Hop();
};

}  // namespace furrow::game
