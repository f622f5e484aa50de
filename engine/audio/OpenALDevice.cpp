/*
 * Plays each voice through its own OpenAL source, either to an output device or, in loopback, into
 * a memory buffer that update() fills. Voice operations look the voice up with Impl::find(), which
 * also makes this device's context current before any source is touched. Clips are uploaded to
 * buffers that voices share, and update() deletes the buffers whose clips have expired. Volume,
 * pitch, looping and clip are answered from stored values, while state and position are asked of
 * OpenAL itself.
 */
#include "engine/audio/OpenALDevice.h"

#include "engine/audio/DistanceAttenuation.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace furrow {

namespace {

struct LoopbackApi {
    LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

// Gives a value only when all three functions were found, so callers can use the pointers without
// checking them.
std::optional<LoopbackApi> loadLoopbackApi() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return std::nullopt;
    LoopbackApi api;
    api.openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    api.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    api.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!api.openDevice || !api.isFormatSupported || !api.render) return std::nullopt;
    return api;
}

VoiceState fromAlState(ALint state) {
    // A new or rewound source is in AL_INITIAL and takes the default branch, which is how stop()
    // and setClip() come to read as Stopped.
    switch (state) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        case AL_STOPPED: return VoiceState::Finished;  // only the mixer stops a source: stop() rewinds
        default: return VoiceState::Stopped;
    }
}

// floatSamples describes the data being uploaded, not the clip: a Float32 clip converted to 16
// bits is passed with false.
ALenum alFormat(const AudioClip& clip, bool floatSamples) {
    const bool mono = clip.channelCount() == 1;
    if (floatSamples) return mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
    return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

std::vector<std::int16_t> toInt16(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        // Clamping comes first because a value outside the 16-bit range would not survive the
        // cast: 1.2 becomes 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

}  // namespace

// Owns the OpenAL device, context, sources and buffers. A half-opened device can simply be
// dropped, as the destructor copes with a missing context or device.
struct OpenALDevice::Impl {
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        glm::vec3 position{0.0f};
    };
    // The clip is held weakly so the cache never keeps a clip alive; a voice
    // holds its clip strongly for as long as its source uses the buffer.
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::optional<LoopbackApi> loopback;
    int loopbackRate = 0;
    double pendingFrames = 0.0;  // fraction of a frame not yet rendered
    // Mono samples of the latest loopback render, one float per frame.
    std::vector<float> mix;
    bool floatBuffers = false;
    // Limits the disconnect error to one line and ends the polling after it.
    bool reportedDisconnect = false;
    std::unordered_map<std::uint32_t, Voice> voices;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers;
    // Starts at 1, so a default VoiceId, whose value is 0, names no voice.
    std::uint32_t nextId = 1;

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, a context
    // should not be current when it is destroyed, and a device can be closed only after its
    // contexts are gone.
    ~Impl() {
        bind();
        for (auto& [id, voice] : voices) alDeleteSources(1, &voice.source);
        for (auto& [clip, cached] : buffers) alDeleteBuffers(1, &cached.buffer);
        // Leaves no context current; another open device selects its own again at its next bind().
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Several devices may be open at once (a test's loopback beside the game's
    // output), and OpenAL calls go to the current context.
    void bind() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool initContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        // The context has to be current before the two calls below, since the distance model and
        // the extension query both apply to the current context.
        if (!context || !alcMakeContextCurrent(context)) return false;
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
        return true;
    }

    // The pointer stays good until the voice is erased, even if the map grows. Callers count on
    // the bind() here and make their source calls without one of their own.
    Voice* find(VoiceId id) {
        const auto it = voices.find(id.value);
        if (it == voices.end()) return nullptr;
        bind();
        return &it->second;
    }

    static ALint sourceState(const Voice& voice) {
        // Preset so that a failed query reads as a stopped voice.
        ALint state = AL_INITIAL;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        return state;
    }

    // The map is keyed by address, and an address can be used again after a clip is freed.
    // Comparing the locked weak pointer with the clip proves the entry belongs to this very
    // object.
    std::optional<ALuint> bufferFor(const AudioClipPtr& clip) {
        const auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);  // an older clip once lived at this address
            buffers.erase(it);
        }
        return upload(clip);
    }

    std::optional<ALuint> upload(const AudioClipPtr& clip) {
        // OpenAL keeps the first error until it is read, so an old one is cleared here to make the
        // check below speak for this upload alone.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // Float samples go up unchanged only where the extension takes them; elsewhere the last
        // branch converts them to 16 bits.
        const bool asFloat = clip->format() == SampleFormat::Float32 && floatBuffers;
        if (!clip->hasSamples()) {
            // A silent stand-in (meant for the simulated device) still plays for its length.
            const std::vector<std::int16_t> zeros(clip->sampleCount(), 0);
            alBufferData(buffer, alFormat(*clip, false), zeros.data(),
                         static_cast<ALsizei>(zeros.size() * sizeof(std::int16_t)), clip->sampleRate());
        } else if (clip->format() == SampleFormat::Int16 || asFloat) {
            const void* data = asFloat ? static_cast<const void*>(clip->floatSamples().data())
                                       : static_cast<const void*>(clip->int16Samples().data());
            // OpenAL wants bytes: 1000 samples are 4000 bytes as float and 2000 as 16-bit.
            const std::size_t bytes = clip->sampleCount() * (asFloat ? sizeof(float) : sizeof(std::int16_t));
            alBufferData(buffer, alFormat(*clip, asFloat), data, static_cast<ALsizei>(bytes), clip->sampleRate());
        } else {
            // alBufferData() copies what it is given, so this temporary may go at the end of the
            // branch.
            const auto samples = toInt16(clip->floatSamples());
            alBufferData(buffer, alFormat(*clip, false), samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
        }
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            spdlog::error("audio: could not upload clip '{}' (OpenAL error {:#x})", clip->name(), error);
            // A failed upload is not cached, so setting the clip again tries afresh.
            alDeleteBuffers(1, &buffer);
            return std::nullopt;
        }
        buffers.emplace(clip.get(), CachedBuffer{clip, buffer});
        return buffer;
    }

    // Drops buffers whose clips are gone; no source still refers to them.
    void purgeBuffers() {
        std::erase_if(buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
    }

    void applySpatial(const Voice& voice) {
        // A non-spatial voice sits at offset zero from the listener and moves with it, so its
        // distance is always 0 and nothing fades. Its stored position is kept for when it becomes
        // spatial again.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, voice.spatial ? AL_FALSE : AL_TRUE);
        const glm::vec3 p = voice.spatial ? voice.position : glm::vec3(0.0f);
        alSource3f(voice.source, AL_POSITION, p.x, p.y, p.z);
    }

    // Turns elapsed time into whole frames and carries the rest over, so rounding does not add up.
    // At 22050 Hz a step of 0.016 s is 352.8 frames: 352 are rendered and 0.8 is kept, so the next
    // step has 353.6 and renders 353.
    void render(double realDt) {
        pendingFrames += realDt * loopbackRate;
        // Rounding slack, so 0.02 s at 22050 Hz is 441 frames, not 440.
        constexpr double kSlack = 1e-6;
        const double whole = std::floor(pendingFrames + kSlack);
        // The slack can leave this a hair below zero, which the next step makes up.
        pendingFrames -= whole;
        // A step too short for one frame leaves the mix empty rather than repeating the previous
        // one.
        mix.assign(static_cast<std::size_t>(whole), 0.0f);
        if (!mix.empty()) loopback->render(device, mix.data(), static_cast<ALCsizei>(mix.size()));
    }

    void checkConnected() {
        if (reportedDisconnect || !alcIsExtensionPresent(device, "ALC_EXT_disconnect")) return;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            spdlog::error("audio: the output device was disconnected; the game goes on silently");
            reportedDisconnect = true;
        }
    }
};

OpenALDevice::OpenALDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting the Impl needs its full definition.
OpenALDevice::~OpenALDevice() = default;

// An empty name asks for the default output. On failure the returned null leaves nothing open, as
// dropping impl closes whatever had been opened.
std::unique_ptr<OpenALDevice> OpenALDevice::open(const std::string& deviceName) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        spdlog::error("audio: could not open the OpenAL output device '{}'",
                      deviceName.empty() ? "default" : deviceName);
        return nullptr;
    }
    // The game plays a dozen sounds at once at most; OpenAL Soft sets aside
    // mixing room for 256 by default (some megabytes of memory).
    const ALCint voices[] = {ALC_MONO_SOURCES, kMonoVoices, ALC_STEREO_SOURCES, kStereoVoices, 0};
    if (!impl->initContext(voices)) {
        spdlog::error("audio: could not create an OpenAL context (error {:#x})", alcGetError(impl->device));
        return nullptr;
    }
    spdlog::info("audio: OpenAL output on '{}'", alcGetString(impl->device, ALC_DEVICE_SPECIFIER));
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(std::move(impl)));
}

std::unique_ptr<OpenALDevice> OpenALDevice::openLoopback(int sampleRate) {
    auto impl = std::make_unique<Impl>();
    impl->loopback = loadLoopbackApi();
    if (!impl->loopback) {
        spdlog::error("audio: OpenAL has no ALC_SOFT_loopback extension");
        return nullptr;
    }
    impl->device = impl->loopback->openDevice(nullptr);
    // The format is checked before a context is made with it, and the short circuit keeps a null
    // device out of the query.
    if (!impl->device || !impl->loopback->isFormatSupported(impl->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        spdlog::error("audio: no OpenAL loopback device for mono float at {} Hz", sampleRate);
        return nullptr;
    }
    // Must match what render() expects: a mono float format, so that one element of mix is one
    // frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    if (!impl->initContext(attributes)) {
        spdlog::error("audio: could not create an OpenAL loopback context (error {:#x})",
                      alcGetError(impl->device));
        return nullptr;
    }
    impl->loopbackRate = sampleRate;
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(std::move(impl)));
}

bool OpenALDevice::isLoopback() const { return impl_->loopback.has_value(); }

// The span points into mix, which a later update() refills and may reallocate, so read or copy it
// before then.
std::span<const float> OpenALDevice::lastMix() const { return impl_->mix; }

VoiceId OpenALDevice::createVoice() {
    impl_->bind();
    alGetError();
    Impl::Voice voice;
    alGenSources(1, &voice.source);
    // The id is used up even if the source could not be made, so it can never name a later voice.
    const VoiceId id{impl_->nextId++};
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources: the id names nothing and every call on it is ignored.
        spdlog::error("audio: no OpenAL source left for a new voice");
        return id;
    }
    // The same constants as in DistanceAttenuation, to keep the device's fade in step with the
    // share blendedVolume() computes for partly placed sources.
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, DistanceAttenuation::kReferenceDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, DistanceAttenuation::kMaxDistance);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, DistanceAttenuation::kRolloff);
    // Needed from the start: a new OpenAL source is placed in the world, whereas a new voice must
    // be non-spatial.
    impl_->applySpatial(voice);
    impl_->voices.emplace(id.value, voice);
    return id;
}

void OpenALDevice::destroyVoice(VoiceId voice) {
    if (Impl::Voice* v = impl_->find(voice)) {
        alSourceStop(v->source);
        // Detaches the buffer, so that it can be deleted once its clip has gone.
        alSourcei(v->source, AL_BUFFER, 0);
        alDeleteSources(1, &v->source);
        impl_->voices.erase(voice.value);
    }
}

bool OpenALDevice::hasVoice(VoiceId voice) const { return impl_->voices.contains(voice.value); }

void OpenALDevice::setClip(VoiceId voice, AudioClipPtr clip) {
    Impl::Voice* v = impl_->find(voice);
    if (!v) return;
    // OpenAL refuses a new buffer on a playing or paused source.
    alSourceRewind(v->source);
    // A null clip and a failed upload both end up as buffer 0, which detaches the old one.
    const std::optional<ALuint> buffer = clip ? impl_->bufferFor(clip) : std::nullopt;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer.value_or(0)));
    // Replaced only after the source has let go of the old buffer, because the clip held here is
    // what keeps that buffer from being purged. After a failed upload it is null, so play() does
    // nothing.
    v->clip = buffer ? std::move(clip) : nullptr;
}

AudioClipPtr OpenALDevice::clip(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v ? v->clip : nullptr;
}

void OpenALDevice::setVolume(VoiceId voice, float volume) {
    if (Impl::Voice* v = impl_->find(voice)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(v->source, AL_GAIN, v->volume);
    }
}

float OpenALDevice::volume(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v ? v->volume : 0.0f;
}

void OpenALDevice::setPitch(VoiceId voice, float pitch) {
    if (Impl::Voice* v = impl_->find(voice)) {
        v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        alSourcef(v->source, AL_PITCH, v->pitch);
    }
}

float OpenALDevice::pitch(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v ? v->pitch : 1.0f;
}

void OpenALDevice::setLoop(VoiceId voice, bool loop) {
    if (Impl::Voice* v = impl_->find(voice)) {
        v->loop = loop;
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool OpenALDevice::isLooping(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v && v->loop;
}

void OpenALDevice::play(VoiceId voice) {
    Impl::Voice* v = impl_->find(voice);
    if (!v || !v->clip) return;
    // Play on a paused source would resume it; rewinding first always starts at 0.
    alSourceRewind(v->source);
    alSourcePlay(v->source);
}

void OpenALDevice::pause(VoiceId voice) {
    Impl::Voice* v = impl_->find(voice);
    if (v && impl_->sourceState(*v) == AL_PLAYING) alSourcePause(v->source);
}

void OpenALDevice::resume(VoiceId voice) {
    Impl::Voice* v = impl_->find(voice);
    // The check is needed because alSourcePlay() would start a stopped or rewound source from the
    // beginning.
    if (v && impl_->sourceState(*v) == AL_PAUSED) alSourcePlay(v->source);
}

void OpenALDevice::stop(VoiceId voice) {
    // Rewind rather than stop: a rewound source reads as Stopped, while
    // AL_STOPPED is left to mean a clip that ran out by itself.
    if (Impl::Voice* v = impl_->find(voice)) alSourceRewind(v->source);
}

VoiceState OpenALDevice::state(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    return v ? fromAlState(impl_->sourceState(*v)) : VoiceState::Stopped;
}

double OpenALDevice::playPosition(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    if (!v) return 0.0;
    ALfloat seconds = 0.0f;
    // OpenAL reports offset 0 for a stopped or rewound source, so a finished clip reads 0 without
    // a special case.
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALDevice::setPlayPosition(VoiceId voice, double seconds) {
    Impl::Voice* v = impl_->find(voice);
    if (!v) return;
    const ALint state = impl_->sourceState(*v);
    // Past this point v->clip is set: play() refuses a voice without a clip, and setClip() rewinds
    // the source before changing it.
    if (state != AL_PLAYING && state != AL_PAUSED) return;
    const double length = v->clip->length();
    double target = std::max(seconds, 0.0);
    // Landing exactly on the end counts as past it. For a clip of 3 s, a target of 7.5 s wraps to
    // 1.5 when looping and finishes a one-shot.
    if (target >= length) {
        if (!v->loop) {
            alSourceStop(v->source);  // as if the clip had run out
            return;
        }
        target = std::fmod(target, length);
    }
    alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(target));
}

void OpenALDevice::setSpatial(VoiceId voice, bool spatial) {
    if (Impl::Voice* v = impl_->find(voice)) {
        v->spatial = spatial;
        impl_->applySpatial(*v);
    }
}

void OpenALDevice::setPosition(VoiceId voice, glm::vec3 position) {
    if (Impl::Voice* v = impl_->find(voice)) {
        v->position = position;
        impl_->applySpatial(*v);
    }
}

void OpenALDevice::setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    impl_->bind();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    // OpenAL takes both directions as one array of six floats, forward first and then up.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALDevice::setMasterVolume(float volume) {
    impl_->bind();
    // The listener's gain scales all sources of this context, so the voices' own volumes stay
    // untouched.
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

float OpenALDevice::masterVolume() const {
    impl_->bind();
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void OpenALDevice::update(double realDt) {
    impl_->bind();
    impl_->purgeBuffers();
    if (impl_->loopback) {
        // An output device keeps its own time, so realDt matters only to loopback. A step of zero
        // renders nothing and leaves the last mix in place.
        if (realDt > 0.0) impl_->render(realDt);
    } else {
        impl_->checkConnected();
    }
}

}  // namespace furrow
