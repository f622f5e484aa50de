#pragma once
// The main menu's settings panel: effect and music volume sliders kept in the
// settings store, the graphics quality choice and the frame-rate counter
// switch. The panel is opened and closed by the main menu
// (MainMenu_Manager::Setting_Panel_Status), reached through `mainMenu` or,
// when the scene sets none, the menu of the running scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class MainMenu_Manager;

class SettingManager : public Component {
public:
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    Ref<MainMenu_Manager> mainMenu;
    Ref<ui::Toggle> fpsToggle;
    // One mark per quality level, shown on the level in use.
    std::vector<Ref<Object>> qualityMarks;

    void onStart() override { OnSettingEnable(); }

    void OnSettingEnable();
    void HandleSound();
    void HandleMusic();
    void Open_Settings();
    void Save_Settings();
    void Close_Setings();
    void SetQuality(int qualityIndex);
    void ShowFps(bool shown);

    static void reflect(Reflector<SettingManager>& r);

private:
    MainMenu_Manager* menu() const;
    void panelStatus(bool open);
    void showQuality();
};

}  // namespace furrow::game
