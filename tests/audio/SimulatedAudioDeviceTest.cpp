/*
 * Checks the gain the simulated device reports from its settings alone, with no clip set and
 * nothing played or updated. Each test changes a volume, a position or the listener and asks for
 * effectiveGain() again, so the answer has to follow the latest settings. The first test mutes and
 * restores the master to show that voice volumes survive it. The second leaves both volumes at
 * their defaults, so the gain it reads is the distance factor alone.
 */
#include "engine/audio/DistanceAttenuation.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "tests/audio/TestClips.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

TEST(SimulatedAudioDeviceTest, EffectiveGainIsVoiceVolumeTimesMaster) {
    SimulatedAudioDevice device;
    const VoiceId music = device.createVoice();
    const VoiceId click = device.createVoice();
    device.setVolume(music, 0.4f);
    device.setVolume(click, 0.9f);
    device.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device.effectiveGain(music), 0.2f);
    EXPECT_FLOAT_EQ(device.effectiveGain(click), 0.45f);
    device.setMasterVolume(0.0f);  // muted behind an advert
    EXPECT_FLOAT_EQ(device.effectiveGain(music), 0.0f);
    device.setMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(device.effectiveGain(music), 0.4f);
    EXPECT_EQ(device.voiceCount(), 2u);
}

TEST(SimulatedAudioDeviceTest, SpatialVoicesFadeWithDistanceFromTheListener) {
    SimulatedAudioDevice device;
    const VoiceId hum = device.createVoice();
    device.setPosition(hum, {10.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(device.effectiveGain(hum), 1.0f);  // not spatial yet: position ignored
    device.setSpatial(hum, true);
    device.setListener({2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(device.effectiveGain(hum), 0.5f);  // 8 m: twice the reference distance
    device.setListener({9.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(device.effectiveGain(hum), 1.0f);  // inside the reference distance
    // The fade stops at kMaxDistance, and a voice farther away keeps the gain it has there.
    EXPECT_FLOAT_EQ(DistanceAttenuation::gainAt(1000.0f), DistanceAttenuation::gainAt(DistanceAttenuation::kMaxDistance));
}

}  // namespace
}  // namespace furrow
