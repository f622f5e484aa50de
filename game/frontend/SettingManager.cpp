/*
 * Keeps the settings panel, the stored preferences and the running services in step. Opening fills
 * the controls from the stored values first, then passes the volumes back through the same
 * handlers the sliders use, and only then asks the main menu to show the panel. Volumes go through
 * the sound manager when there is one, while quality goes to the platform and the store together.
 * Saving applies both sliders once more before the panel closes.
 */
#include "game/frontend/SettingManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/MainMenu_Manager.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/util/Ui.h"

namespace furrow::game {

// The quoted names are what reflection exposes, so they must keep matching whatever refers to them
// by name, including the spelling "Close_Setings".
void SettingManager::reflect(Reflector<SettingManager>& r) {
    r.field("soundSlider", &SettingManager::soundSlider)
        .field("musicSlider", &SettingManager::musicSlider)
        .field("mainMenu", &SettingManager::mainMenu)
        .field("fpsToggle", &SettingManager::fpsToggle)
        .field("qualityMarks", &SettingManager::qualityMarks);
    r.op("OnSettingEnable", &SettingManager::OnSettingEnable)
        .op("HandleSound", &SettingManager::HandleSound)
        .op("HandleMusic", &SettingManager::HandleMusic)
        .op("Open_Settings", &SettingManager::Open_Settings)
        .op("Save_Settings", &SettingManager::Save_Settings)
        .op("Close_Setings", &SettingManager::Close_Setings)
        .op("SetQuality", &SettingManager::SetQuality)
        .op("ShowFps", &SettingManager::ShowFps);
}

// The two volumes are written back together (one transaction), as they are on save.
void SettingManager::OnSettingEnable() {
    // The sliders are filled before the handlers run, because HandleMusic and HandleSound read
    // their values back from the sliders. A volume that was never stored starts at 1, full.
    setSliderValue(soundSlider, keys::SFXVol.present() ? keys::SFXVol.get() : 1.0f);
    setSliderValue(musicSlider, keys::MusicVol.present() ? keys::MusicVol.get() : 1.0f);
    auto volumes = Prefs::transaction();
    HandleMusic();
    HandleSound();
    volumes.commit();
    // Set without notifying, so that bringing the toggle up to date does not count as the player
    // switching it.
    if (ui::Toggle* t = fpsToggle.get()) t->setIsOnWithoutNotify(FPSCounter::shown());
    showQuality();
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

// Looked up on each call rather than kept; the result may be null, which panelStatus checks.
MainMenu_Manager* SettingManager::menu() const {
    if (MainMenu_Manager* m = mainMenu.get()) return m;
    return MainMenu_Manager::msh.get();
}

// The click is the main menu's: its panel operation plays it.
void SettingManager::panelStatus(bool open) {
    if (MainMenu_Manager* m = menu()) m->Setting_Panel_Status(open);
    else logError("settings: no main menu to {} the panel", open ? "open" : "close");
}

void SettingManager::Open_Settings() {
    OnSettingEnable();
    panelStatus(true);
}

void SettingManager::Save_Settings() {
    auto volumes = Prefs::transaction();
    HandleSound();
    HandleMusic();
    volumes.commit();
    panelStatus(false);
}

// Closing writes no volumes and takes none back: what the handlers applied while the panel was
// open stays.
void SettingManager::Close_Setings() { panelStatus(false); }

void SettingManager::SetQuality(int qualityIndex) {
    SoundManager::click();
    const int levels = static_cast<int>(Platform::qualityLevels().size());
    // With four levels the indices 0 to 3 pass and 4 is refused, before anything is applied or
    // stored.
    if (qualityIndex < 0 || qualityIndex >= levels) {
        logError("settings: there is no quality level {} (0 to {})", qualityIndex, levels - 1);
        return;
    }
    Platform::setQualityLevel(qualityIndex);
    keys::Graphic_Quality.set(qualityIndex);
    showQuality();
}

// Compares each mark's index with the platform's current level, so SetQuality must set the level
// before calling this. A level without a mark of its own leaves all the marks hidden.
void SettingManager::showQuality() {
    for (size_t i = 0; i < qualityMarks.size(); ++i)
        setActive(qualityMarks[i], static_cast<int>(i) == Platform::qualityLevel());
}

void SettingManager::ShowFps(bool shown) {
    SoundManager::click();
    FPSCounter::show(shown);
}

}  // namespace furrow::game
