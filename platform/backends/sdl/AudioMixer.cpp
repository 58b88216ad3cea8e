#include "platform/backends/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float SampleScale = 1.0f / 32768.0f;

// NaN and anything below a millionth count as silence: a volume that small is inaudible, and
// products with it would sink into denormals, which are slow on some CPUs.
float Gain(float volume)
{
    if (!(volume > 1e-6f)) return 0;
    return std::min(volume, 1.0f);
}

// Adds `frames` frames of `samples` (one or two channels) at `gain` into stereo `out`.
void Accumulate(const int16_t* samples, int channels, size_t frames, float gain, float* out)
{
    float scale = gain * SampleScale;
    if (channels == 1) {
        for (size_t i = 0; i < frames; ++i) {
            float s = float(samples[i]) * scale;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    } else {
        for (size_t i = 0; i < 2 * frames; ++i) out[i] += float(samples[i]) * scale;
    }
}

} // namespace

AudioMixer::AudioMixer() : pending_(BlockFrames * OutputChannels), block_(BlockFrames * OutputChannels) {}

bool AudioMixer::Play(Owner owner, const DecodedClip& clip, bool loop, float volume, bool oneShot)
{
    if (owner == 0 || clip.channels < 1 || clip.channels > 2 || clip.Frames() == 0) return false;
    for (Voice& voice : voices_) {
        if (voice.owner != 0) continue;
        voice = {owner, &clip, 0, Gain(volume), loop, oneShot, false};
        return true;
    }
    return false;
}

std::unique_ptr<SoundStream> AudioMixer::PlayStream(Owner owner, std::unique_ptr<SoundStream> stream, bool loop, float volume)
{
    std::unique_ptr<SoundStream> old = std::move(stream_.source);
    stream_ = {};
    if (owner == 0 || !stream || stream->Channels() < 1 || stream->Channels() > 2) return old;
    stream_.owner = owner;
    stream_.source = std::move(stream);
    stream_.playing = true;
    stream_.volume = Gain(volume);
    stream_.loop = loop;
    return old;
}

std::unique_ptr<SoundStream> AudioMixer::Stop(Owner owner, bool includeOneShots)
{
    for (Voice& voice : voices_)
        if (voice.owner == owner && (includeOneShots || !voice.oneShot)) voice = {};
    if (owner == 0 || stream_.owner != owner) return nullptr;
    std::unique_ptr<SoundStream> old = std::move(stream_.source);
    stream_ = {};
    return old;
}

std::unique_ptr<SoundStream> AudioMixer::StopAll()
{
    voices_.fill({});
    std::unique_ptr<SoundStream> old = std::move(stream_.source);
    stream_ = {};
    return old;
}

void AudioMixer::SetPaused(Owner owner, bool paused)
{
    if (owner == 0) return;
    for (Voice& voice : voices_)
        if (voice.owner == owner) voice.paused = paused;
    if (stream_.owner == owner) stream_.paused = paused;
}

void AudioMixer::SetVolume(Owner owner, float volume)
{
    if (owner == 0) return;
    for (Voice& voice : voices_)
        if (voice.owner == owner && !voice.oneShot) voice.volume = Gain(volume);
    if (stream_.owner == owner) stream_.volume = Gain(volume);
}

AudioMixer::Owner AudioMixer::StreamOwner() const { return stream_.playing ? stream_.owner : 0; }

size_t AudioMixer::VoicesPlaying() const
{
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner != 0; }));
}

void AudioMixer::Mix(int16_t* out, size_t frames)
{
    while (frames > 0) {
        size_t n = std::min(frames, BlockFrames);
        MixBlock(block_.data(), n);
        for (size_t i = 0; i < n * OutputChannels; ++i) {
            float s = block_[i];
            // Clipped rather than wrapped; NaN (a `!(s > -1)` test) is taken for the floor.
            s = !(s > -1.0f) ? -1.0f : std::min(s, 1.0f);
            out[i] = int16_t(std::lrint(s * 32767.0f));
        }
        out += n * OutputChannels;
        frames -= n;
    }
}

void AudioMixer::MixFloat(float* out, size_t frames)
{
    while (frames > 0) {
        size_t n = std::min(frames, BlockFrames);
        MixBlock(out, n);
        out += n * OutputChannels;
        frames -= n;
    }
}

void AudioMixer::MixBlock(float* out, size_t frames)
{
    std::fill(out, out + frames * OutputChannels, 0.0f);
    for (Voice& voice : voices_)
        if (voice.owner != 0 && !voice.paused) MixVoice(voice, out, frames);
    if (stream_.playing && !stream_.paused) MixStream(out, frames);
}

void AudioMixer::MixVoice(Voice& voice, float* out, size_t frames)
{
    const DecodedClip& clip = *voice.clip;
    size_t length = clip.Frames();
    while (frames > 0) {
        if (voice.position >= length) {
            if (!voice.loop) {
                voice = {};
                return;
            }
            voice.position = 0; // the loop's seam, within this buffer: no gap
        }
        size_t n = std::min(frames, length - voice.position);
        Accumulate(clip.samples.data() + voice.position * size_t(clip.channels), clip.channels, n, voice.volume, out);
        voice.position += n;
        out += n * OutputChannels;
        frames -= n;
    }
}

// Decodes on this thread, as the stream needs it: the frame loop sleeps while the screen is
// still, so it cannot be counted on to decode ahead, and a buffer's piece of Vorbis takes a
// small fraction of the buffer's time.
void AudioMixer::MixStream(float* out, size_t frames)
{
    SoundStream& source = *stream_.source;
    int channels = source.Channels();
    size_t capacity = pending_.size() / size_t(channels);
    bool rewound = false; // a stream that gives nothing right after rewinding has ended
    while (frames > 0) {
        if (stream_.position >= stream_.available) {
            stream_.position = 0;
            stream_.available = source.Read(pending_.data(), capacity);
            if (stream_.available == 0) {
                if (stream_.loop && !rewound && source.Rewind()) {
                    rewound = true;
                    continue;
                }
                stream_.playing = false;
                return;
            }
            rewound = false;
        }
        size_t n = std::min(frames, stream_.available - stream_.position);
        Accumulate(pending_.data() + stream_.position * size_t(channels), channels, n, stream_.volume, out);
        stream_.position += n;
        out += n * OutputChannels;
        frames -= n;
    }
}

} // namespace Platform
