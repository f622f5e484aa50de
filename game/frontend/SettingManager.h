#pragma once
// The main menu's settings panel: effect and music volume sliders kept in the
// settings store, and the graphics quality choice.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class SettingManager : public Component {
public:
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    // The panel these sliders sit on: opened and closed by the panel's buttons.
    Ref<Object> settingsPanel;

    void onStart() override { OnSettingEnable(); }

    void OnSettingEnable();
    void HandleSound();
    void HandleMusic();
    void Open_Settings();
    void Save_Settings();
    void Close_Setings();
    void SetQuality(int qualityIndex);

    static void reflect(Reflector<SettingManager>& r);

private:
    void panelStatus(bool open);
};

}  // namespace furrow::game
