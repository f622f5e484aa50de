// Audio channels as game code sees them: AudioSource on an object, driven by
// the engine's frames on the simulated device, whose play positions advance
// with the engine's real frame time.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DistanceAttenuation.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "tests/audio/TestClips.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace furrow {
namespace {

// Most cases run on a fixture that installs a simulated audio system over a small clip library,
// make sources through one helper, let real or frame time pass, and then read the state back from
// the source, the listener or the device. Calls such as play and pause are checked straight away,
// while values written directly to a source's fields are checked after a frame has run. The last
// two tests build their own engine: one has no audio system at all, the other loads its sources
// from scene files.
constexpr double kFrame = 1.0 / 60.0;
// In seconds for play positions: a tenth of a millisecond, far less than a 16.7 ms frame, so a
// position that is one frame off fails.
constexpr double kTolerance = 1e-4;

// The library finds clips by name, so the test tone's samples are copied into a new clip that
// carries the wanted name.
AudioClipPtr namedTone(std::string name, double seconds) {
    const auto tone = testclips::sine(seconds);
    std::vector<float> samples(tone->floatSamples().begin(), tone->floatSamples().end());
    return AudioClip::fromFloat(std::move(name), testclips::kRate, 1, std::move(samples));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clips.add(namedTone("TwoSeconds", 2.0));
        clips.add(namedTone("Short", 0.5));
        audio = &AudioSystem::install(engine, AudioBackend::Simulated, clips);
    }

    // The cast holds because SetUp asks for the simulated backend; with another backend it would
    // be undefined behaviour.
    SimulatedAudioDevice& device() { return static_cast<SimulatedAudioDevice&>(audio->device()); }

    // Play on awake is on by default, so it is switched off before the clip is set; a source from
    // here stays silent until the test calls play.
    AudioSource& makeSource(const std::string& clip, bool loop = false, Object* parent = nullptr) {
        Object& o = engine.createObject("Speaker", parent);
        auto* s = o.addComponent<AudioSource>();
        s->playOnAwake = false;
        s->setClip(clip);
        s->setLoop(loop);
        return *s;
    }

    // Real seconds pass while the game clock stands still, as behind a pause menu.
    void passReal(double seconds) { engine.advance(seconds, true, kFrame); }

    Engine engine;
    ClipLibrary clips;
    // Set in SetUp and not owned here; the fixture never deletes it.
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseResumeAndStopOnTheRealClock) {
    // With the game clock at zero, any movement of the play position must come from real time.
    engine.clock().setBaseSpeed(0.0f);
    AudioSource& s = makeSource("TwoSeconds");
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    passReal(0.5);
    EXPECT_NEAR(s.time(), 0.5, kTolerance) << "audio runs on while the game clock is stopped";
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    passReal(0.3);
    // The 0.3 s spent paused add nothing, so after resuming for 0.25 s the position is 0.5 + 0.25
    // = 0.75.
    EXPECT_NEAR(s.time(), 0.5, kTolerance);
    s.unPause();
    passReal(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.75, kTolerance);
    s.play();  // play again starts over
    EXPECT_NEAR(s.time(), 0.0, kTolerance);
    passReal(0.1);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.state(), VoiceState::Stopped);
    // Compared exactly, since stopping must rewind to zero and not just close to it.
    EXPECT_EQ(s.time(), 0.0);
    s.unPause();  // nothing to resume
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PositionFollowsRealTimeWhateverTheGameSpeed) {
    struct Case {
        float speed;
        float pitch;
        double expected;
    };
    // The expected position is 0.8 s times the pitch, whatever the speed: pitch 2 gives 1.6 and
    // pitch 0.5 gives 0.4. Both stay inside the two-second clip, so no case reaches its end.
    for (const Case c : {Case{1.0f, 1.0f, 0.8}, Case{0.01f, 1.0f, 0.8}, Case{0.0f, 1.0f, 0.8}, Case{0.0f, 2.0f, 1.6},
                         Case{1.0f, 0.5f, 0.4}}) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " pitch " << c.pitch);
        engine.clock().setBaseSpeed(c.speed);
        AudioSource& s = makeSource("TwoSeconds");
        s.setPitch(c.pitch);
        s.play();
        passReal(0.8);
        EXPECT_NEAR(s.time(), c.expected, kTolerance);
        // Each turn makes a new source, so the old one is removed before the next speed and pitch
        // are tried.
        engine.destroy(s.object());
    }
}

TEST_F(AudioSourceTest, LoopWrapsAndOneShotFinishes) {
    AudioSource& looped = makeSource("Short", true);
    AudioSource& once = makeSource("Short", false);
    looped.play();
    once.play();
    passReal(0.7);
    EXPECT_TRUE(looped.isPlaying());
    // 0.7 s into a 0.5 s loop is 0.2 s into its second turn.
    EXPECT_NEAR(looped.time(), 0.2, kTolerance);
    EXPECT_FALSE(once.isPlaying());
    // Running out is told apart from being stopped by the state, but the position reads zero in
    // both cases, not the clip's length.
    EXPECT_EQ(once.state(), VoiceState::Finished);
    EXPECT_EQ(once.time(), 0.0);
    passReal(1.0);
    EXPECT_NEAR(looped.time(), 0.2, kTolerance) << "two more turns of the half-second loop";
}

TEST_F(AudioSourceTest, MasterVolumeScalesEverySource) {
    AudioSource& a = makeSource("TwoSeconds");
    AudioSource& b = makeSource("Short");
    a.setVolume(0.5f);
    a.play();
    b.play();
    AudioListener::setBaseVolume(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.4f);
    // The gain is source volume times master: 0.5 * 0.4 = 0.2. The second source keeps its full
    // default volume and gets 0.4.
    EXPECT_FLOAT_EQ(device().effectiveGain(a.voice()), 0.2f);
    EXPECT_FLOAT_EQ(device().effectiveGain(b.voice()), 0.4f);
    // A plain field with no setter call, so a frame runs before the device's gain is read.
    b.mute = true;
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(device().effectiveGain(b.voice()), 0.0f);
    AudioListener::setBaseVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "clamped";
}

// The quietest hold wins over the listener's own volume; each holder gives
// back only its own hold, so an advert ending does not unmute a muted game.
TEST_F(AudioSourceTest, VolumeHoldsKeepTheQuietestAndGiveBackOnlyTheirOwn) {
    AudioSource& a = makeSource("TwoSeconds");
    a.play();
    AudioListener::setBaseVolume(0.8f);
    // Kept in an optional so that the test can end the hold with reset, in an order of its
    // choosing, instead of at the end of the scope.
    std::optional<Hold> soundOff = AudioListener::hold(VolumeHold::SoundOff, 0.0f);
    std::optional<Hold> half = AudioListener::hold(VolumeHold::Ad, 0.5f);
    // The lowest of 0.8, 0 and 0.5 applies. Ending the 0.5 hold first therefore changes nothing,
    // and 0.8 returns once the zero hold is gone too.
    EXPECT_FLOAT_EQ(device().effectiveGain(a.voice()), 0.0f);
    EXPECT_TRUE(AudioListener::held(VolumeHold::SoundOff));
    half.reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << "still switched off";
    soundOff.reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f) << "back to the listener's own volume";
    EXPECT_FLOAT_EQ(device().effectiveGain(a.voice()), 0.8f);
    const Hold louder = AudioListener::hold(VolumeHold::Unfocused, 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f) << "a hold never raises the volume";
    EXPECT_FALSE(AudioListener::held(VolumeHold::SoundOff));
}

TEST_F(AudioSourceTest, DeactivationPausesAndReactivationResumes) {
    Object& panel = engine.createObject("Panel");
    // Both sources are children of the panel, so hiding the panel has to reach them through their
    // parent.
    AudioSource& music = makeSource("TwoSeconds", true, &panel);
    AudioSource& heldBack = makeSource("Short", true, &panel);
    music.play();
    heldBack.play();
    passReal(0.25);
    heldBack.pause();  // paused by the game: stays paused through a hide and show
    panel.setActive(false);
    EXPECT_TRUE(music.isPaused());
    passReal(0.5);
    EXPECT_NEAR(music.time(), 0.25, kTolerance);
    {
        // The capture lives in its own block, so the count covers just the refused play call.
        test::LogCapture log;
        music.play();
        EXPECT_EQ(log.errors().size(), 1u) << "an inactive source refuses to play";
    }
    panel.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(heldBack.isPaused());
    // The half second spent hidden is not counted, and the refused play did not rewind: 0.25 +
    // 0.25 = 0.5.
    passReal(0.25);
    EXPECT_NEAR(music.time(), 0.5, kTolerance) << "resumed where it was";
    panel.setActive(false);
    // Stopping while hidden must also cancel the pending resume, or showing the panel would start
    // the music again.
    music.stop();
    panel.setActive(true);
    EXPECT_FALSE(music.isPlaying()) << "stopped while hidden stays stopped";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    Object& o = engine.createObject("Hum");
    // Hidden before the component is added, so the source cannot start before its clip and loop
    // fields are filled in.
    o.setActive(false);
    auto* s = o.addComponent<AudioSource>();
    s->clip = {"Short"};
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, FieldChangesApplyByTheNextFrameAndANewClipStops) {
    AudioSource& s = makeSource("TwoSeconds", true);
    s.play();
    // Written straight to the fields, so the device is checked after a frame has carried the
    // values over.
    s.volume = 0.3f;
    s.pitch = 1.5f;
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(device().volume(s.voice()), 0.3f);
    EXPECT_FLOAT_EQ(device().pitch(s.voice()), 1.5f);
    s.setClip("TwoSeconds");
    EXPECT_TRUE(s.isPlaying()) << "the same clip again changes nothing";
    // Through the setter a different clip stops the voice and reaches the device at once; the
    // field assignment further down is given a frame first.
    s.setClip("Short");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device().clip(s.voice())->name(), "Short");
    s.clip = {"TwoSeconds"};
    engine.runFrames(1);
    EXPECT_EQ(device().clip(s.voice())->name(), "TwoSeconds");
}

TEST_F(AudioSourceTest, SpatialBlendFadesWithDistanceFromTheListener) {
    Object& camera = engine.createObject("Camera");
    camera.addComponent<AudioListener>();
    camera.transform().setPosition({0, 0, 0});
    // Taken from the engine's own distance curve, so this test checks how the blend is applied and
    // not the curve's values.
    const float atEight = DistanceAttenuation::gainAt(8.0f);
    struct Case {
        float blend;
        float expected;
    };
    // The blend mixes full gain with the distance gain: at 0.5, half of the result ignores
    // distance and the other half is the gain at 8 units.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f + 0.5f * atEight}, Case{1.0f, atEight}}) {
        SCOPED_TRACE(c.blend);
        AudioSource& s = makeSource("Short", true);
        s.transform().setPosition({0, 0, 8});
        s.spatialBlend = c.blend;
        s.play();
        engine.runFrames(1);
        EXPECT_NEAR(device().effectiveGain(s.voice()), c.expected, 1e-5);
        engine.destroy(s.object());
    }
}

// Headless, nothing is synthesised: the simulated device plays a silent
// stand-in that keeps the clip's length, so positions, loops and endings
// come out as with the real sound.
TEST_F(AudioSourceTest, TheSimulatedDeviceKeepsTimeWithoutBuildingTheClip) {
    int builds = 0;
    // The shape counts frames, so one and a half times the sample rate on one channel is 1.5 s.
    const ClipShape shape{testclips::kRate, 1, testclips::kRate * 3 / 2};  // 1.5 s
    // The builder counts its calls through a reference to a local variable, so it must not be run
    // once the test body has ended.
    clips.add(
        "Expensive",
        [&] {
            ++builds;
            return namedTone("Expensive", 1.5);
        },
        false, shape);
    AudioSource& once = makeSource("Expensive");
    AudioSource& looped = makeSource("Expensive", true);
    once.play();
    looped.play();
    passReal(1.0);
    EXPECT_NEAR(once.time(), 1.0, kTolerance);
    EXPECT_DOUBLE_EQ(once.clipData()->length(), 1.5);
    EXPECT_EQ(device().clip(once.voice())->name(), "Expensive");
    // Two seconds have now passed in all: the one-shot is beyond its 1.5 s and has finished, and
    // the loop stands at 2.0 - 1.5 = 0.5.
    passReal(1.0);
    EXPECT_EQ(once.state(), VoiceState::Finished);
    EXPECT_NEAR(looped.time(), 0.5, kTolerance);
    // Checked last, so that playing, looping, ending and reading the clip's length are all shown
    // to need no build.
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(clips.isBuilt("Expensive"));
}

TEST_F(AudioSourceTest, UnknownClipAndMissingSystemPlayNothing) {
    // Started before the source is made, so an error counts whether setting the clip or playing it
    // logs it.
    test::LogCapture log;
    AudioSource& s = makeSource("NoSuchClip");
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(log.errors().empty());
}

// A plain test and not a fixture one, because the fixture's SetUp would install the very system
// that has to be absent here.
TEST(AudioSourceWithoutSystem, IsSilentAndHarmless) {
    Engine engine;
    auto* s = engine.createObject("Speaker").addComponent<AudioSource>();
    s->clip = {"ButtonClick"};
    s->play();
    engine.runFrames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioSourceSceneData, LoadsFromSceneDataAndRefusesUnknownClips) {
    namespace fs = std::filesystem;
    // The scene files name their component by type, so the audio types are registered before
    // anything is loaded.
    registerAudioTypes(TypeRegistry::global());
    Engine engine;
    AudioSystem::install(engine, AudioBackend::Simulated);
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("furrow-audio-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SceneLoader loader(engine, dir.string());
    std::ofstream(dir / "good.json") << R"({ "objects": [ { "name": "Sfx", "components": [
        { "type": "AudioSource", "clip": "ButtonClick", "volume": 0.6, "loop": true, "playOnAwake": true } ] } ] })";
    std::ofstream(dir / "bad.json") << R"({ "objects": [ { "name": "Sfx", "components": [
        { "type": "AudioSource", "clip": "NoSuchClip" } ] } ] })";

    auto bad = engine.makeScene("Bad", 1);
    // The loader returns an error text on failure and nothing on success, so a true result is the
    // expected one here and a false one for the good scene.
    const auto error = loader.loadScene("bad.json", *bad);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("NoSuchClip"), std::string::npos) << *error;

    auto good = engine.makeScene("Good", 0);
    ASSERT_FALSE(loader.loadScene("good.json", *good));
    // Loading alone does not put the scene in play; the source is looked up, and expected to
    // sound, after the engine has switched to it.
    engine.switchScene(std::move(good));
    auto* s = engine.find("/Sfx")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying()) << "play on awake when the scene starts";
    EXPECT_FLOAT_EQ(s->volume, 0.6f);
    ASSERT_TRUE(engine.find("/Sfx")->getComponent<AudioSource>()->typeInfo().hasOp("UnPause"));
    // Operations can also be called by their registered name, and the effect must match a direct
    // call to pause.
    EXPECT_TRUE(s->call("Pause"));
    EXPECT_TRUE(s->isPaused());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace furrow
