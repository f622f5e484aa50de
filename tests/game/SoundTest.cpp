// The sound manager's five channels and song list, and the settings panel,
// on the simulated audio device (play positions on the real clock).
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "game/frontend/SettingManager.h"
#include "game/sound/SoundManager.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;
using game::SoundManager;

namespace {

// Checks the one sound manager from the main menu into a level: which clip each channel plays, how
// the song list moves on, pauses and resumes, and how volumes reach the channels and the stored
// settings. Tests act through the manager's own calls or through scripted clicks, toggles and
// slides on the panels, then read its channels, the song index and the stored keys. Song positions
// run on the real clock, so those tests wait with advanceReal and compare times with a tolerance.
class SoundTest : public GameplayTest {
public:
    SoundManager& sound() { return *SoundManager::Get(); }
    // Gives the clip name only while the channel plays, else "-", so one comparison checks both
    // that it sounds and what it plays; a stopped channel still holding the right clip does not
    // pass.
    std::string playing(const Ref<AudioSource>& s) { return s->isPlaying() ? s->clip.name : "-"; }
};

TEST_F(SoundTest, OneManagerForTheWholeRunWithItsChannelsSetUp) {
    run("load MainMenu\nframes 1");
    // Kept from the menu and compared after the level loads, so a second manager taking over would
    // show as a different pointer.
    SoundManager* first = SoundManager::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->musicSource->loop);
    EXPECT_TRUE(first->gamePlaySongsSource->loop);
    EXPECT_FALSE(first->sfxSource->loop);
    EXPECT_FALSE(first->levelFail_CompleteSource->loop);
    EXPECT_EQ(playing(first->musicSource), "MenuMusic") << "the main menu's music";
    startLevel(0);
    EXPECT_EQ(SoundManager::Get(), first) << "the gameplay scene's copy removed itself";
    EXPECT_EQ(playing(first->musicSource), "GameplayBackground");
}

TEST_F(SoundTest, SongListWrapsBothWaysAndResumesAfterAPause) {
    startLevel(0);
    SoundManager& s = sound();
    s.playGamePlaySongs(1.0f);
    EXPECT_EQ(s.currentGPTrack, 0);
    EXPECT_FALSE(s.musicSource->isPlaying()) << "the songs replace the background loop";
    // The index goes 0, 2, 0, 1 over the next three skips, crossing the ends of the three-song
    // list in both directions.
    s.playPreviousGamePlaySongTrack();
    EXPECT_EQ(s.currentGPTrack, 2) << "previous from the first is the last";
    s.playNextGamePlaySongTrack();
    EXPECT_EQ(s.currentGPTrack, 0) << "next after the last is the first";
    s.playNextGamePlaySongTrack();
    advanceReal(3.0);
    const double at = s.gamePlaySongsSource->time();
    s.PauseGamePlaySongsTrack();
    advanceReal(2.0);
    // Had the song run on, its position would be about 2 s further, far outside the 0.05 s allowed
    // for the real clock.
    EXPECT_NEAR(s.gamePlaySongsSource->time(), at, 0.05) << "paused where it was";
    s.playGamePlaySongs(1.0f);
    EXPECT_EQ(s.currentGPTrack, 1) << "starting again resumes the paused song";
    EXPECT_TRUE(s.gamePlaySongsSource->isPlaying());
    EXPECT_FALSE(s.songsPaused);
}

TEST_F(SoundTest, ASongEndingMovesOnByExactlyOne) {
    startLevel(0);
    SoundManager& s = sound();
    s.playGamePlaySongs(1.0f);
    s.playNextGamePlaySongTrack();
    s.playNextGamePlaySongTrack();
    s.playNextGamePlaySongTrack();  // skipped three times: song 0 again
    // The length below is read from the clip now loaded, so the index must be right before the
    // wait is worked out from it.
    ASSERT_EQ(s.currentGPTrack, 0);
    const double length = s.gamePlaySongsSource->clipData()->length();
    // Half a second past the end leaves time for the move to song 1, but is too short for a longer
    // song 1 to end as well.
    advanceReal(length + 0.5);
    EXPECT_EQ(s.currentGPTrack, 1);
}

// The pause panel's song row: previous, play/pause (on = the song plays) and
// next, each heard as a button click, and both song toggles (the panel's and
// the level screen's widget, on = paused) showing what the song does.
TEST_F(SoundTest, ThePausePanelsSongButtonsClickAndItsToggleShowsTheSong) {
    startLevel(0);
    closeInstruction();
    SoundManager& s = sound();
    s.playGamePlaySongs(1.0f);
    const std::string row = "/UI/Screens/PauseScreen/Window/SongRow";
    auto* panelToggle = get<ui::Toggle>(row + "/PlayPause");
    auto* widgetToggle = get<ui::Toggle>("/UI/HUD/MusicPlayer/PlayPause");
    ASSERT_NE(panelToggle, nullptr);
    // Reads and clears in one go: stopping the channel after the check means the next call can
    // only hear a click made since this one.
    auto clicked = [&] {
        const bool heard = s.sfxSource->isPlaying() && s.sfxSource->clip.name == s.buttonClick.name;
        s.sfxSource->stop();
        return heard;
    };
    run("click /UI/HUD/PauseButton");
    ASSERT_TRUE(active("/UI/Screens/PauseScreen"));
    // Called only to clear the channel, so that the click of the pause button is not counted as
    // the toggle's.
    clicked();
    EXPECT_TRUE(s.songsPaused) << "pausing the game pauses the song";
    EXPECT_FALSE(panelToggle->isOn);

    run("toggle " + row + "/PlayPause on");
    EXPECT_TRUE(clicked());
    EXPECT_FALSE(s.songsPaused);
    EXPECT_TRUE(s.gamePlaySongsSource->isPlaying());
    run("toggle " + row + "/PlayPause off");
    EXPECT_TRUE(clicked());
    EXPECT_TRUE(s.songsPaused);

    const int track = s.currentGPTrack;
    // The song is still paused from the toggle above, so skipping has to start playback as well as
    // change the index.
    run("click " + row + "/NextSong");
    EXPECT_TRUE(clicked());
    // The remainder keeps the index in the list of three: after track 2 comes (2 + 1) % 3 = 0.
    EXPECT_EQ(s.currentGPTrack, (track + 1) % 3);
    EXPECT_FALSE(s.songsPaused) << "the next song plays at once";
    EXPECT_TRUE(panelToggle->isOn) << "and the toggle says so";
    run("click " + row + "/PrevSong");
    EXPECT_TRUE(clicked());
    EXPECT_EQ(s.currentGPTrack, track);

    // The song is now paused by hand, and resuming the game below starts it all the same.
    run("toggle " + row + "/PlayPause off");
    EXPECT_TRUE(widgetToggle->isOn) << "the widget shows the song paused";
    run("click /UI/Screens/PauseScreen/Window/ResumeButton");
    EXPECT_FALSE(s.songsPaused) << "resuming the game brings the song back";
    EXPECT_FALSE(widgetToggle->isOn);
}

TEST_F(SoundTest, VolumeHandlersSetTheirChannelsAndAreStored) {
    startLevel(0);
    SoundManager& s = sound();
    // Set before the music volume and to a different value, so the 0.7 read back below shows that
    // the music handler left this channel alone.
    s.sfxVolumeChange(0.7f);
    s.BgMusicVolumeChange(0.4f);
    EXPECT_FLOAT_EQ(s.musicSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(s.gamePlaySongsSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(s.levelFail_CompleteSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(s.sfxSource->volume, 0.7f) << "the click keeps its own volume";
    EXPECT_FLOAT_EQ(game::keys::MusicVol.get(), 0.4f);
    EXPECT_FLOAT_EQ(game::keys::SFXVol.get(), 0.7f);
    // The pause panel's sliders go through the level controller.
    gm().pause->pauseGameDialoug();
    // 0.25 differs from the 0.4 stored above, so the key can only match if the slider's change was
    // written.
    run("slide /UI/Screens/PauseScreen/Window/MusicRow/Slider 0.25");
    EXPECT_FLOAT_EQ(game::keys::MusicVol.get(), 0.25f);
    // changeVolume takes no argument: the key has to be set first, because the call applies the
    // stored value to the listener.
    game::keys::ListnerVol.set(0.5f);
    s.changeVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f) << "master volume of all game audio";
}

TEST_F(SoundTest, ResultJinglesShareOneChannel) {
    startLevel(0);
    SoundManager& s = sound();
    s.playReviveSound();
    EXPECT_EQ(playing(s.levelFail_CompleteSource), "ReviveTimer");
    EXPECT_FLOAT_EQ(s.levelFail_CompleteSource->volume, 1.0f);
    // Nothing stops the revive sound first; the new clip takes over the channel, and the single
    // stop below then silences it.
    s.playLevelCompleteSound();
    EXPECT_EQ(playing(s.levelFail_CompleteSource), "LevelComplete");
    s.StoplevelFail_Complete_Revive_Sounds();
    EXPECT_FALSE(s.levelFail_CompleteSource->isPlaying());
    s.PlayLetterTypingSound();
    const double t = s.typingSfxSource->time();
    advanceReal(0.1);
    // This second call comes while the sound is playing. A restart would put the position back to
    // the start instead of leaving it about 0.1 s further on.
    s.PlayLetterTypingSound();
    EXPECT_GT(s.typingSfxSource->time(), t) << "typing is not restarted while it plays";
    s.StopLetterTypingSound();
    EXPECT_FALSE(s.typingSfxSource->isPlaying());
}

// The main menu's settings panel, opened and closed through the menu.
TEST_F(SoundTest, SettingsPanelLoadsStoresAndSetsTheQuality) {
    const std::string panel = "/MenuUI/Panels/SettingsPanel";
    const std::string window = panel + "/Safe/Window";
    run("load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/SettingsButton");
    auto* settings = get<game::SettingManager>(panel);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(active(panel)) << "opened by the main menu";
    EXPECT_FLOAT_EQ(settings->soundSlider->value, 1.0f) << "empty store";
    EXPECT_FLOAT_EQ(settings->musicSlider->value, 1.0f);
    // Nothing in this test has stored a volume yet, so a key being present shows that opening the
    // panel wrote it.
    EXPECT_TRUE(game::keys::SFXVol.present());
    EXPECT_TRUE(game::keys::MusicVol.present()) << "the applied volumes are written back";
    run("slide " + window + "/MusicRow/Slider 0.3\nclick " + window + "/SaveButton");
    EXPECT_FALSE(active(panel));
    EXPECT_FLOAT_EQ(game::keys::MusicVol.get(), 0.3f);
    // Moves only the slider, without telling its handler: the widget shows 0.9 while the store
    // keeps 0.3, so the two disagree until the panel is opened again.
    settings->musicSlider->setValueWithoutNotify(0.9f);
    run("click /MenuUI/Main/Safe/SettingsButton");
    EXPECT_FLOAT_EQ(settings->musicSlider->value, 0.3f) << "the panel re-reads the store when opened";
    // The quality is stored and applied on the click itself; the panel is then closed without
    // pressing Save.
    run("click " + window + "/QualityRow/Quality2");
    EXPECT_EQ(game::keys::Graphic_Quality.get(), 2);
    EXPECT_EQ(Platform::qualityLevel(), 2);
    EXPECT_TRUE(active(window + "/QualityRow/Quality2/Mark"));
    EXPECT_FALSE(active(window + "/QualityRow/Quality0/Mark"));
    run("click " + window + "/CloseButton");
    EXPECT_FALSE(active(panel));
}

}  // namespace
