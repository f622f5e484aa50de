#include "game/frontend/SettingManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/frontend/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"

namespace furrow::game {

void SettingManager::reflect(Reflector<SettingManager>& r) {
    r.field("soundSlider", &SettingManager::soundSlider)
        .field("musicSlider", &SettingManager::musicSlider)
        .field("settingsPanel", &SettingManager::settingsPanel);
    r.op("OnSettingEnable", &SettingManager::OnSettingEnable)
        .op("HandleSound", &SettingManager::HandleSound)
        .op("HandleMusic", &SettingManager::HandleMusic)
        .op("Open_Settings", &SettingManager::Open_Settings)
        .op("Save_Settings", &SettingManager::Save_Settings)
        .op("Close_Setings", &SettingManager::Close_Setings)
        .op("SetQuality", &SettingManager::SetQuality);
}

void SettingManager::OnSettingEnable() {
    setSliderValue(soundSlider, keys::SFXVol.get());
    setSliderValue(musicSlider, keys::MusicVol.get());
    HandleMusic();
    HandleSound();
}

// The settings panel needs the sound manager; without one the volumes are
// still stored, so nothing the player chose is lost.
void SettingManager::HandleSound() {
    const float v = sliderValue(soundSlider, 1.0f);
    if (auto* s = SoundManager::Get()) s->sfxVolumeChange(v);
    else keys::SFXVol.set(v);
}

void SettingManager::HandleMusic() {
    const float v = sliderValue(musicSlider, 1.0f);
    if (auto* s = SoundManager::Get()) s->BgMusicVolumeChange(v);
    else keys::MusicVol.set(v);
}

void SettingManager::panelStatus(bool open) {
    SoundManager::click();
    setActive(settingsPanel, open);
}

void SettingManager::Open_Settings() {
    OnSettingEnable();
    panelStatus(true);
}

void SettingManager::Save_Settings() {
    HandleSound();
    HandleMusic();
    panelStatus(false);
}

void SettingManager::Close_Setings() { panelStatus(false); }

void SettingManager::SetQuality(int qualityIndex) {
    if (auto* s = SoundManager::Get()) s->playButtonClickSound();
    Platform::setQualityLevel(qualityIndex);
    keys::Graphic_Quality.set(qualityIndex);
}

}  // namespace furrow::game
