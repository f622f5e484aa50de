// An AudioSource driven by the engine's frames through OpenAL Soft's loopback
// device: what is really mixed has the loudness the source and master volume ask for.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALDevice.h"
#include "tests/audio/TestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace furrow {
namespace {

using testclips::kRate;

// 500 frames per engine frame: ten whole periods of the 441 Hz test tone.
constexpr double kFrame = 500.0 / kRate;

double rms(std::span<const float> samples) {
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0,
                                       [](double acc, float s) { return acc + double(s) * s; });
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(AudioSystemLoopback, SourceVolumeAndMasterVolumeSetTheRenderedLevel) {
    struct Case {
        float volume;
        float master;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.8f, 0.5f}, Case{0.0f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " master " << c.master);
        auto loopback = OpenALDevice::openLoopback(kRate);
        if (!loopback) GTEST_SKIP() << "OpenAL Soft loopback device unavailable";
        OpenALDevice* device = loopback.get();
        ClipLibrary clips;
        clips.add(testclips::sine(1.0));
        Engine engine;
        engine.addSystem(std::make_shared<AudioSystem>(engine, std::move(loopback), clips));
        engine.clock().setBaseSpeed(0.0f);  // the mix follows the real clock

        auto* s = engine.createObject("Speaker").addComponent<AudioSource>();
        s->setClip("sine");
        s->setLoop(true);
        s->setVolume(c.volume);
        AudioListener::setBaseVolume(c.master);
        s->play();
        const int frames = engine.advance(0.25, true, kFrame);
        EXPECT_NEAR(rms(device->lastMix()), c.volume * c.master / std::sqrt(2.0), 3e-3);
        EXPECT_NEAR(s->time(), frames * kFrame, 3.0 / kRate);
    }
}

}  // namespace
}  // namespace furrow
