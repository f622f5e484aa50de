// Voice behaviour that every backend must share. Each case runs on the
// simulated device and on OpenAL Soft's loopback device, whose mix advances
// only when update() renders, so both run on the same simulated clock.
#include "engine/audio/OpenALDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "tests/audio/TestClips.h"

#include <gtest/gtest.h>

#include <functional>

namespace furrow {
namespace {

using testclips::kRate;

// Positions read back from OpenAL are floats and the loopback renders whole
// frames, so allow a couple of frames.
constexpr double kPositionTolerance = 2.5 / kRate;

// The loopback device can come back null where OpenAL Soft does not provide it; SetUp turns that
// into a skip.
std::unique_ptr<AudioDevice> makeDevice(AudioBackend kind) {
    if (kind == AudioBackend::Simulated) return std::make_unique<SimulatedAudioDevice>();
    return OpenALDevice::openLoopback(kRate);
}

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of AudioBackend and does not look into an unnamed one nested there.
void PrintTo(AudioBackend b, std::ostream* os) { *os << (b == AudioBackend::Simulated ? "Simulated" : "OpenAL loopback"); }

namespace {

// Gives each test a fresh device with one voice, already holding the one-second clip but not
// started.
class AudioDeviceTest : public ::testing::TestWithParam<AudioBackend> {
protected:
    void SetUp() override {
        device = makeDevice(GetParam());
        // Skipping in SetUp returns from it and keeps the test body from running, so no test
        // touches a null device.
        if (!device) GTEST_SKIP() << "OpenAL Soft loopback device unavailable";
        voice = device->createVoice();
        device->setClip(voice, oneSecond);
    }

    // State is compared exactly, position within the tolerance. Stopped and finished voices are
    // expected to report 0, not the place where they ended.
    void expectVoice(VoiceState state, double position) const {
        EXPECT_EQ(device->state(voice), state);
        EXPECT_NEAR(device->playPosition(voice), position, kPositionTolerance);
    }

    AudioClipPtr oneSecond = testclips::sine(1.0);
    std::unique_ptr<AudioDevice> device;
    VoiceId voice;
};

// One step of a voice script and what the voice reports after it.
struct Step {
    // Text for the failure trace; act does the work, then state and position say what the voice
    // must report right after it.
    std::string what;
    std::function<void(AudioDevice&, VoiceId)> act;
    VoiceState state;
    double position;
};

// Steps run in order on one voice, each starting from what the previous one left. Looping is fixed
// for the whole script, as no step changes it.
struct Script {
    std::string name;
    bool loop;
    std::vector<Step> steps;
};

// These helpers pair a device call with the state and position expected once it has returned, so a
// script reads as a timeline.
Step play(VoiceState s, double p) { return {"play", [](AudioDevice& d, VoiceId v) { d.play(v); }, s, p}; }
Step pause(VoiceState s, double p) { return {"pause", [](AudioDevice& d, VoiceId v) { d.pause(v); }, s, p}; }
Step resume(VoiceState s, double p) { return {"resume", [](AudioDevice& d, VoiceId v) { d.resume(v); }, s, p}; }
Step stop(VoiceState s, double p) { return {"stop", [](AudioDevice& d, VoiceId v) { d.stop(v); }, s, p}; }
// Moves the whole device on, so the voice id goes unused. The time is captured by value because
// the step is run long after this function has returned.
Step update(double dt, VoiceState s, double p) {
    return {"update " + std::to_string(dt), [dt](AudioDevice& d, VoiceId) { d.update(dt); }, s, p};
}
Step seek(double t, VoiceState s, double p) {
    return {"seek " + std::to_string(t), [t](AudioDevice& d, VoiceId v) { d.setPlayPosition(v, t); }, s, p};
}
// A pitch change must not move the position by itself; it shows only in later updates.
Step pitch(float f, VoiceState s, double p) {
    return {"pitch " + std::to_string(f), [f](AudioDevice& d, VoiceId v) { d.setPitch(v, f); }, s, p};
}

using S = VoiceState;

const std::vector<Script> kScripts = {
    {"NothingMovesWithoutUpdate", false,
     {play(S::Playing, 0.0), play(S::Playing, 0.0), update(0.25, S::Playing, 0.25), update(0.0, S::Playing, 0.25)}},
    {"PauseAndResumeKeepThePosition", false,
     {play(S::Playing, 0.0), update(0.3, S::Playing, 0.3), pause(S::Paused, 0.3), update(0.5, S::Paused, 0.3),
      pause(S::Paused, 0.3), resume(S::Playing, 0.3), update(0.2, S::Playing, 0.5)}},
    {"ResumeOnlyActsOnAPausedVoice", false,
     {resume(S::Stopped, 0.0), update(0.2, S::Stopped, 0.0), play(S::Playing, 0.0), update(0.2, S::Playing, 0.2),
      resume(S::Playing, 0.2), stop(S::Stopped, 0.0), resume(S::Stopped, 0.0), pause(S::Stopped, 0.0)}},
    {"StopRewindsAndPlayRestarts", false,
     {play(S::Playing, 0.0), update(0.4, S::Playing, 0.4), stop(S::Stopped, 0.0), update(0.3, S::Stopped, 0.0),
      play(S::Playing, 0.0), update(0.1, S::Playing, 0.1), pause(S::Paused, 0.1), play(S::Playing, 0.0)}},
    {"OneShotFinishesAtTheEnd", false,
     {play(S::Playing, 0.0), update(0.75, S::Playing, 0.75), update(0.5, S::Finished, 0.0),
      resume(S::Finished, 0.0), update(0.5, S::Finished, 0.0), play(S::Playing, 0.0), update(0.5, S::Playing, 0.5)}},
    {"LoopWrapsThePosition", true,
     {play(S::Playing, 0.0), update(0.75, S::Playing, 0.75), update(0.5, S::Playing, 0.25),
      update(2.0, S::Playing, 0.25)}},
    {"PitchScalesClipTime", true,
     {play(S::Playing, 0.0), pitch(2.0f, S::Playing, 0.0), update(0.2, S::Playing, 0.4),
      pitch(0.5f, S::Playing, 0.4), update(0.2, S::Playing, 0.5), pitch(100.0f, S::Playing, 0.5),
      update(0.02, S::Playing, 0.5 + 0.02 * AudioDevice::kMaxPitch)}},
    {"SeekMovesAPlayingOrPausedOneShot", false,
     {seek(0.5, S::Stopped, 0.0), play(S::Playing, 0.0), seek(0.6, S::Playing, 0.6), update(0.1, S::Playing, 0.7),
      pause(S::Paused, 0.7), seek(0.2, S::Paused, 0.2), seek(-1.0, S::Paused, 0.0), resume(S::Playing, 0.0),
      seek(1.5, S::Finished, 0.0)}},
    {"SeekWrapsALoop", true, {play(S::Playing, 0.0), seek(2.25, S::Playing, 0.25), update(0.5, S::Playing, 0.75)}},
};

TEST_P(AudioDeviceTest, VoiceScripts) {
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        // Setting even the same clip must stop and rewind the voice: the script before
        // ResumeOnlyActsOnAPausedVoice ends playing at 0.5, yet that one expects Stopped at 0 from
        // its first step.
        device->setClip(voice, oneSecond);
        // Pitch and looping stay with the voice between scripts, so both are set anew;
        // PitchScalesClipTime would otherwise leave its top pitch to the scripts after it.
        device->setPitch(voice, 1.0f);
        device->setLoop(voice, script.loop);
        for (const Step& step : script.steps) {
            SCOPED_TRACE(step.what);
            step.act(*device, voice);
            expectVoice(step.state, step.position);
            // Paused and finished voices must both answer no here.
            EXPECT_EQ(device->isPlaying(voice), step.state == VoiceState::Playing);
        }
    }
}

TEST_P(AudioDeviceTest, SetClipStopsTheVoiceAndSwapsTheClip) {
    // With looping on, the old one-second clip would be at 0.5 after the 1.5 s update below; a
    // reading of 1.5 shows the new clip's length is in use.
    device->setLoop(voice, true);
    device->play(voice);
    device->update(0.3);
    const AudioClipPtr other = testclips::sine(2.0, 882.0);
    device->setClip(voice, other);
    EXPECT_EQ(device->clip(voice), other);
    expectVoice(VoiceState::Stopped, 0.0);
    device->play(voice);
    device->update(1.5);
    expectVoice(VoiceState::Playing, 1.5);  // the longer clip: no wrap at 1 s

    // Paused first, so that taking the clip away is seen to reset a paused voice too, not only a
    // playing one.
    device->pause(voice);
    device->setClip(voice, nullptr);
    EXPECT_EQ(device->clip(voice), nullptr);
    // Without a clip there is nothing to start, so play leaves the voice stopped.
    device->play(voice);
    expectVoice(VoiceState::Stopped, 0.0);
}

TEST_P(AudioDeviceTest, VolumesAndPitchAreClamped) {
    // Pairs of the value asked for and the value kept: volumes are held to 0..1, and the same
    // limits apply to a voice and to the master.
    const std::vector<std::pair<float, float>> cases = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& [asked, kept] : cases) {
        device->setVolume(voice, asked);
        device->setMasterVolume(asked);
        EXPECT_FLOAT_EQ(device->volume(voice), kept) << asked;
        EXPECT_FLOAT_EQ(device->masterVolume(), kept) << asked;
    }
    // The lower pitch limit; the upper one is covered by the pitch step of 100 in kScripts.
    device->setPitch(voice, 0.0f);
    EXPECT_FLOAT_EQ(device->pitch(voice), AudioDevice::kMinPitch);
}

TEST_P(AudioDeviceTest, DestroyedVoiceNamesNothing) {
    const VoiceId other = device->createVoice();
    EXPECT_NE(other, voice);
    device->destroyVoice(voice);
    EXPECT_FALSE(device->hasVoice(voice));
    EXPECT_TRUE(device->hasVoice(other));
    // Calls on a destroyed voice must do nothing, and queries must answer as for an empty one:
    // stopped, at 0, without a clip.
    device->setClip(voice, oneSecond);
    device->play(voice);
    device->update(0.1);
    expectVoice(VoiceState::Stopped, 0.0);
    EXPECT_EQ(device->clip(voice), nullptr);
    // A stale id held by a caller can therefore never reach a newer voice.
    EXPECT_NE(device->createVoice(), voice);  // ids are not reused
}

TEST_P(AudioDeviceTest, VoicesKeepTheirOwnSettings) {
    const VoiceId other = device->createVoice();
    device->setClip(other, oneSecond);
    device->setVolume(voice, 0.3f);
    device->setVolume(other, 0.8f);
    device->setLoop(other, true);
    device->play(voice);
    device->play(other);
    // One update serves both voices: 1.25 s ends the one-shot and brings the loop round to 0.25.
    device->update(1.25);
    EXPECT_FLOAT_EQ(device->volume(voice), 0.3f);
    EXPECT_FLOAT_EQ(device->volume(other), 0.8f);
    EXPECT_EQ(device->state(voice), VoiceState::Finished);
    EXPECT_EQ(device->state(other), VoiceState::Playing);
    EXPECT_NEAR(device->playPosition(other), 0.25, kPositionTolerance);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioDeviceTest, ::testing::Values(AudioBackend::Simulated, AudioBackend::OpenAL),
                         [](const auto& info) {
                             // Test names may not contain spaces, so this spelling differs from
                             // the one PrintTo gives.
                             return info.param == AudioBackend::Simulated ? std::string("Simulated")
                                                                          : std::string("OpenALLoopback");
                         });

}  // namespace
}  // namespace furrow
