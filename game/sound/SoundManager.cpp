/*
 * Plays the game's sound through five audio sources: music, in-level songs, effects, typing and
 * level-end sounds. A new clip on one source replaces what that source was playing and leaves the
 * others running. In-level songs start through playSong, which notes the track and starts
 * EndOfSongWait; when that sees the song end it asks for the next track, which comes back to
 * playSong, so the list goes round by itself. `currentGPTrack` and `songsPaused` carry the song
 * state between calls, and the two volume-change methods also save what they set.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/Engine.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

void SoundManager::reflect(Reflector<SoundManager>& r) {
    r.field("mainMenuSound", &SoundManager::mainMenuSound)
        .field("gamePlaySound", &SoundManager::gamePlaySound)
        .field("gamePlayTracks", &SoundManager::gamePlayTracks)
        .field("buttonClick", &SoundManager::buttonClick)
        .field("typingSound", &SoundManager::typingSound)
        .field("victorySound", &SoundManager::victorySound)
        .field("levelFailed", &SoundManager::levelFailed)
        .field("levelComplete", &SoundManager::levelComplete)
        .field("reviveTimerSound", &SoundManager::reviveTimerSound)
        .field("musicSource", &SoundManager::musicSource)
        .field("gamePlaySongsSource", &SoundManager::gamePlaySongsSource)
        .field("sfxSource", &SoundManager::sfxSource)
        .field("typingSfxSource", &SoundManager::typingSfxSource)
        .field("levelFail_CompleteSource", &SoundManager::levelFail_CompleteSource)
        .field("currentGPTrack", &SoundManager::currentGPTrack)
        .field("songsPaused", &SoundManager::songsPaused);
    // The overloaded methods need a cast to pick one signature; both versions are bound under the
    // same name, one without an argument and one with a volume.
    r.op("sfxVolumeChange", &SoundManager::sfxVolumeChange)
        .op("BgMusicVolumeChange", &SoundManager::BgMusicVolumeChange)
        .op("sfxVolume", &SoundManager::sfxVolume)
        .op("changeVolume", &SoundManager::changeVolume)
        .op("playMainMenuSounds", static_cast<void (SoundManager::*)()>(&SoundManager::playMainMenuSounds))
        .op("playMainMenuSounds", static_cast<void (SoundManager::*)(float)>(&SoundManager::playMainMenuSounds))
        .op("playGameplayBGSounds", static_cast<void (SoundManager::*)()>(&SoundManager::playGameplayBGSounds))
        .op("playGameplayBGSounds", static_cast<void (SoundManager::*)(float)>(&SoundManager::playGameplayBGSounds))
        .op("StopGameplayBGSounds", &SoundManager::StopGameplayBGSounds)
        .op("playGamePlaySongs", &SoundManager::playGamePlaySongs)
        .op("playNextGamePlaySongTrack", &SoundManager::playNextGamePlaySongTrack)
        .op("playPreviousGamePlaySongTrack", &SoundManager::playPreviousGamePlaySongTrack)
        .op("PauseGamePlaySongsTrack", &SoundManager::PauseGamePlaySongsTrack)
        .op("ResumeGamePlaySongsTrack", &SoundManager::ResumeGamePlaySongsTrack)
        .op("playButtonClickSound", &SoundManager::playButtonClickSound)
        .op("PlayLetterTypingSound", &SoundManager::PlayLetterTypingSound)
        .op("StopLetterTypingSound", &SoundManager::StopLetterTypingSound)
        .op("playReviveSound", &SoundManager::playReviveSound)
        .op("StoplevelFail_Complete_Revive_Sounds", &SoundManager::StoplevelFail_Complete_Revive_Sounds)
        .op("playLevelFailedSound", &SoundManager::playLevelFailedSound)
        .op("playLevelCompleteSound", &SoundManager::playLevelCompleteSound)
        .op("playLevelVictorySound", &SoundManager::playLevelVictorySound);
}

void SoundManager::onCreate() {
    // When another manager already holds the place, this one stops here and leaves its sources as
    // they are.
    if (!_SoundManager.keepFirst(*this)) return;
    auto prepare = [](const Ref<AudioSource>& s, bool loop) {
        if (!s) return;
        s->playOnAwake = false;
        s->loop = loop;
    };
    prepare(musicSource, true);
    // The song source loops too, so EndOfSongWait has to recognise the end by the position jumping
    // back.
    prepare(gamePlaySongsSource, true);
    prepare(sfxSource, false);
    prepare(levelFail_CompleteSource, false);
}

void SoundManager::sfxVolumeChange(float value) {
    if (sfxSource) sfxSource->volume = value;
    keys::SFXVol.set(value);
}

void SoundManager::BgMusicVolumeChange(float value) {
    // Music, songs and level-end sounds share one volume setting; the effects source has its own
    // in sfxVolumeChange.
    for (auto* s : {&musicSource, &gamePlaySongsSource, &levelFail_CompleteSource})
        if (*s) (*s)->volume = value;
    keys::MusicVol.set(value);
}

void SoundManager::sfxVolume() {
    // Applies the saved value without writing it again, unlike sfxVolumeChange.
    if (sfxSource) sfxSource->volume = keys::SFXVol.get();
}

// Sets the listener's base volume from its own saved value, apart from the volumes of the single
// sources.
void SoundManager::changeVolume() { AudioListener::setBaseVolume(keys::ListnerVol.get()); }

void SoundManager::playMainMenuSounds() {
    if (!musicSource) return;
    // Menu and gameplay music share this source, so starting one replaces the other.
    musicSource->clip = mainMenuSound;
    musicSource->play();
}

void SoundManager::playMainMenuSounds(float temp) {
    playMainMenuSounds();
    if (musicSource) musicSource->volume = temp;
}

void SoundManager::playGameplayBGSounds() {
    if (!musicSource) return;
    musicSource->clip = gamePlaySound;
    musicSource->play();
}

void SoundManager::playGameplayBGSounds(float temp) {
    playGameplayBGSounds();
    if (musicSource) musicSource->volume = temp;
}

void SoundManager::StopGameplayBGSounds() {
    if (musicSource) musicSource->stop();
}

void SoundManager::playSong(int index) {
    // An empty song list ends here, which lets playGamePlaySongs ask for song 0 without a check.
    // Otherwise the index must lie inside the list; the next and previous methods wrap theirs
    // before calling.
    if (!gamePlaySongsSource || gamePlayTracks.empty()) return;
    currentGPTrack = index;
    gamePlaySongsSource->clip = gamePlayTracks[static_cast<size_t>(index)];
    gamePlaySongsSource->play();
    songsPaused = false;  // a song chosen while paused plays at once
    // A wait left over from the old song would take the new song's start for a wrap, say from 90 s
    // back to 0, and skip to the next track.
    songWait_.stop();  // only one end-of-song wait at a time
    songWait_ = startSequence(EndOfSongWait(index));
}

void SoundManager::playGamePlaySongs(float temp) {
    // The background music is on another source and would otherwise play under the song.
    StopGameplayBGSounds();
    // A paused song carries on where it was instead of starting the list again, and `temp` is not
    // applied to it.
    if (songsPaused) {
        ResumeGamePlaySongsTrack();
        return;
    }
    playSong(0);
    if (gamePlaySongsSource) gamePlaySongsSource->volume = temp;
}

void SoundManager::playNextGamePlaySongTrack() {
    if (gamePlayTracks.empty()) return;
    int next = currentGPTrack + 1;
    // With 3 tracks, the one after index 2 would be 3, so it goes back to 0.
    if (next >= static_cast<int>(gamePlayTracks.size())) next = 0;
    playSong(next);
}

void SoundManager::playPreviousGamePlaySongTrack() {
    if (gamePlayTracks.empty()) return;
    int prev = currentGPTrack - 1;
    // With 3 tracks, the one before index 0 would be -1, so it becomes 2.
    if (prev < 0) prev = static_cast<int>(gamePlayTracks.size()) - 1;
    playSong(prev);
}

// A looping channel wraps its play position at the end of the song instead of
// reaching the song's length, so a position that jumps back also counts as
// the end: the song list then moves on as a listener expects.
Sequence SoundManager::EndOfSongWait(int track) {
    float last = 0.0f;
    for (;;) {
        co_await nextFrame();
        // The source can go away between two frames, so it is looked at again after each wait.
        if (!gamePlaySongsSource) co_return;
        AudioSource& s = *gamePlaySongsSource;
        AudioClipPtr clip = s.clipData();
        // Without clip data the length is 0, which turns the length test below off; a position of
        // 0 would otherwise count as the end at once.
        const float length = clip ? static_cast<float>(clip->length()) : 0.0f;
        const float pos = static_cast<float>(s.time());
        // A last position of 179.9 s followed by 0.1 s counts as a wrap, since 0.35 is less than
        // 179.9. The quarter second of slack keeps a small step back from ending the song.
        const bool wrapped = s.isPlaying() && pos + 0.25f < last;
        if ((length > 0.0f && pos >= length) || wrapped) break;
        // Only kept while the source plays; the wrap test is off at other times, so a pause is not
        // taken for the end.
        if (s.isPlaying()) last = pos;
    }
    (void)track;
    playNextGamePlaySongTrack();
}

void SoundManager::PauseGamePlaySongsTrack() {
    songsPaused = true;
    // The end-of-song wait is left running, so after a resume the list still moves on.
    if (gamePlaySongsSource) gamePlaySongsSource->pause();
}

void SoundManager::ResumeGamePlaySongsTrack() {
    songsPaused = false;
    if (gamePlaySongsSource) gamePlaySongsSource->unPause();
}

void SoundManager::playButtonClickSound() {
    if (!sfxSource) return;
    sfxSource->clip = buttonClick;
    sfxSource->play();
}

void SoundManager::PlayLetterTypingSound() {
    // Typing calls this again and again; a sound still running is left to finish instead of being
    // restarted at each letter.
    if (typingSfxSource && !typingSfxSource->isPlaying()) typingSfxSource->play();
}

void SoundManager::StopLetterTypingSound() {
    if (typingSfxSource && typingSfxSource->isPlaying()) typingSfxSource->stop();
}

void SoundManager::playReviveSound() {
    if (!levelFail_CompleteSource) return;
    levelFail_CompleteSource->clip = reviveTimerSound;
    levelFail_CompleteSource->play();
    // The revive sound plays at full volume, whatever the music setting gave this source.
    levelFail_CompleteSource->volume = 1.0f;
}

void SoundManager::StoplevelFail_Complete_Revive_Sounds() {
    // Failed, complete, victory and revive sounds share this source, so one stop silences
    // whichever is playing.
    if (levelFail_CompleteSource) levelFail_CompleteSource->stop();
}

void SoundManager::playLevelFailedSound() {
    if (!levelFail_CompleteSource) return;
    levelFail_CompleteSource->clip = levelFailed;
    levelFail_CompleteSource->play();
}

void SoundManager::playLevelCompleteSound() {
    if (!levelFail_CompleteSource) return;
    levelFail_CompleteSource->clip = levelComplete;
    levelFail_CompleteSource->play();
}

void SoundManager::playLevelVictorySound() {
    if (!levelFail_CompleteSource) return;
    levelFail_CompleteSource->clip = victorySound;
    levelFail_CompleteSource->play();
}

}  // namespace furrow::game
