// What OpenAL really mixes, read back through OpenAL Soft's loopback device,
// compared with what the simulated device reports for the same voices.
#include "engine/audio/OpenALDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "tests/audio/TestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace furrow {
namespace {

using testclips::kRate;

double rms(std::span<const float> samples) {
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0,
                                       [](double acc, float s) { return acc + double(s) * s; });
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class OpenALLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenALDevice::openLoopback(kRate);
        if (!device) GTEST_SKIP() << "OpenAL Soft loopback device unavailable";
    }

    // Plays the clip on both devices with the same settings and renders half a
    // second (a whole number of the test sine's periods).
    double playedRms(const AudioClipPtr& clip, float volume, float master, std::optional<glm::vec3> at = {}) {
        for (AudioDevice* d : {static_cast<AudioDevice*>(device.get()), static_cast<AudioDevice*>(&simulated)}) {
            const VoiceId v = d->createVoice();
            d->setClip(v, clip);
            d->setLoop(v, true);
            d->setVolume(v, volume);
            d->setMasterVolume(master);
            d->setSpatial(v, at.has_value());
            if (at) d->setPosition(v, *at);
            d->play(v);
            simulatedVoice = v;
        }
        device->update(0.5);
        return rms(device->lastMix());
    }

    std::unique_ptr<OpenALDevice> device;
    SimulatedAudioDevice simulated;
    VoiceId simulatedVoice;
};

struct GainCase {
    float volume;
    float master;
    std::optional<glm::vec3> position;
    SampleFormat format;
};

TEST_F(OpenALLoopbackTest, VoiceAndMasterGainsApplyAsTheSimulatedDeviceReports) {
    const float amplitudeToRms = 1.0f / std::sqrt(2.0f);
    const std::vector<GainCase> cases = {
        {1.0f, 1.0f, std::nullopt, SampleFormat::Float32},
        {0.5f, 0.5f, std::nullopt, SampleFormat::Float32},  // RMS 0.177
        {0.25f, 1.0f, std::nullopt, SampleFormat::Int16},
        {1.0f, 0.0f, std::nullopt, SampleFormat::Float32},
        {1.0f, 1.0f, glm::vec3(0.0f, 0.0f, -8.0f), SampleFormat::Float32},  // twice the reference distance
        {0.8f, 0.5f, glm::vec3(30.0f, 0.0f, 0.0f), SampleFormat::Int16},
        {1.0f, 1.0f, glm::vec3(500.0f, 0.0f, 0.0f), SampleFormat::Float32},  // beyond the fade's floor
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " master " << c.master << " spatial "
                                          << c.position.has_value());
        device = OpenALDevice::openLoopback(kRate);
        simulated = SimulatedAudioDevice();
        const double measured = playedRms(testclips::sine(1.0, 441.0, c.format), c.volume, c.master, c.position);
        EXPECT_NEAR(measured, simulated.effectiveGain(simulatedVoice) * amplitudeToRms, 2e-3);
    }
}

TEST_F(OpenALLoopbackTest, HalfVolumeTimesHalfMasterOnAFullScaleSine) {
    EXPECT_NEAR(playedRms(testclips::sine(1.0), 0.5f, 0.5f), 0.1768, 1e-3);
}

TEST_F(OpenALLoopbackTest, PausedAndFinishedVoicesAreSilent) {
    const VoiceId v = device->createVoice();
    device->setClip(v, testclips::sine(0.5));
    device->play(v);
    device->update(0.25);
    EXPECT_GT(rms(device->lastMix()), 0.5);
    device->pause(v);
    device->update(0.25);
    EXPECT_EQ(rms(device->lastMix()), 0.0);
    device->resume(v);
    device->update(0.5);  // 0.25 s of sine left, then silence
    const auto mix = device->lastMix();
    EXPECT_GT(rms(mix.first(mix.size() / 2)), 0.5);
    EXPECT_EQ(rms(mix.last(mix.size() / 2 - 2)), 0.0);
}

// The buffer cache is keyed by clip address; a new clip that happens to reuse
// a freed clip's address must not play the old samples.
TEST_F(OpenALLoopbackTest, ReplacedClipIsUploadedAfresh) {
    const VoiceId v = device->createVoice();
    for (int round = 0; round < 4; ++round) {
        const bool loud = round % 2 == 1;
        device->setClip(v, loud ? testclips::sine(1.0) : testclips::silence(1.0));
        device->play(v);
        device->update(0.1);
        if (loud) {
            EXPECT_GT(rms(device->lastMix()), 0.5) << round;
        } else {
            EXPECT_EQ(rms(device->lastMix()), 0.0) << round;
        }
    }
}

TEST(OpenALDeviceTest, UnknownOutputDeviceGivesNothingInsteadOfCrashing) {
    EXPECT_EQ(OpenALDevice::open("Furrow: no such output device"), nullptr);
}

// With ALSOFT_DRIVERS=null the null output opens; on a machine with no sound
// at all the factory falls back to the simulated device. Either way the game
// gets a working device.
TEST(OpenALDeviceTest, FactoryAlwaysGivesAWorkingDevice) {
    for (AudioBackend kind : {AudioBackend::OpenAL, AudioBackend::Simulated}) {
        const auto device = createAudioDevice(kind);
        ASSERT_NE(device, nullptr);
        if (kind == AudioBackend::Simulated) {
            EXPECT_EQ(device->backend(), AudioBackend::Simulated);
        }
        const VoiceId v = device->createVoice();
        device->setClip(v, testclips::sine(1.0));
        device->setLoop(v, true);
        device->play(v);
        EXPECT_TRUE(device->isPlaying(v));
        device->update(1.0 / 60.0);
        device->destroyVoice(v);
    }
}

}  // namespace
}  // namespace furrow
