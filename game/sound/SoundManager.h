#pragma once
// The game's one audio manager: five channels (background music, the
// gameplay song list, button clicks, letter typing and result jingles),
// created in the first scene that holds it and kept for the whole run.
// Every screen reaches it through SoundManager::_SoundManager and tests it
// for presence first.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/SingletonRef.h"

namespace furrow::game {

class SoundManager : public Component {
public:
    using Clip = Asset<AudioClip>;

    Clip mainMenuSound;
    Clip gamePlaySound;
    std::vector<Clip> gamePlayTracks;
    Clip buttonClick;
    Clip typingSound;
    Clip victorySound;
    Clip levelFailed;
    Clip levelComplete;
    Clip reviveTimerSound;
    Ref<AudioSource> musicSource;
    Ref<AudioSource> gamePlaySongsSource;
    Ref<AudioSource> sfxSource;
    Ref<AudioSource> typingSfxSource;
    Ref<AudioSource> levelFail_CompleteSource;
    static inline SingletonRef<SoundManager> _SoundManager;
    int currentGPTrack = 0;
    bool songsPaused = false;

    // The live instance, or null.
    static SoundManager* Get() { return _SoundManager.get(); }
    // The button click every button of every screen plays first; nothing without a sound manager.
    static void click() {
        if (SoundManager* s = Get()) s->playButtonClickSound();
    }

    void onCreate() override;

    void sfxVolumeChange(float value);
    void BgMusicVolumeChange(float value);
    void sfxVolume();
    void changeVolume();
    void playMainMenuSounds();
    void playMainMenuSounds(float temp);
    void playGameplayBGSounds();
    void playGameplayBGSounds(float temp);
    void StopGameplayBGSounds();
    void playGamePlaySongs(float temp);
    void playNextGamePlaySongTrack();
    void playPreviousGamePlaySongTrack();
    void PauseGamePlaySongsTrack();
    void ResumeGamePlaySongsTrack();
    void playButtonClickSound();
    void PlayLetterTypingSound();
    void StopLetterTypingSound();
    void playReviveSound();
    void StoplevelFail_Complete_Revive_Sounds();
    void playLevelFailedSound();
    void playLevelCompleteSound();
    void playLevelVictorySound();

    static void reflect(Reflector<SoundManager>& r);

private:
    void playSong(int index);
    Sequence EndOfSongWait(int track);
    SequenceHandle songWait_;
};

}  // namespace furrow::game
