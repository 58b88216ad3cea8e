#include "platform/backends/sdl/SdlAudioDevice.h"

#include "platform/backends/sdl/QuietStderr.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Log.h"

namespace Platform {

namespace {

constexpr int Frequency = 44100;
constexpr int FirstChannelCount = 16;
constexpr int MaxChannelCount = 128;
// A scene length further off than this from the decoded one makes the headless clock and
// the speakers disagree audibly.
constexpr double LengthTolerance = 0.05;
// A source's own clip at least this long (music) is streamed from its file rather than decoded
// whole before it starts: a track would cost its whole length in decoding and in memory.
constexpr double StreamedLength = 4;
// Frames per mixing buffer. Small, because closing the output waits for the mixing thread's
// current buffer to end: 512 frames keep that under 12 ms at quit.
constexpr int BufferFrames = 512;

int MixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

struct SdlAudioDevice::Impl {
    struct Channel {
        Handle owner = 0; // 0: nobody
        bool oneShot = false;
    };

    std::string contentDir;
    std::string error;
    bool open = false;
    bool audioStarted = false;
    int frequency = Frequency;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int outputChannels = 2;
    std::map<std::string, Mix_Chunk*> chunks; // by path; null for files that did not load
    std::map<std::string, Mix_Music*> tracks; // streamed clips by path; null for files that did not open
    Handle musicOwner = 0;                      // the source whose clip the stream plays
    bool musicPaused = false;
    bool leaveOpen = false;
    // What we last started on each mixer channel. A finished channel keeps its entry until it
    // is used again, which is harmless: halting or pausing an idle channel does nothing.
    std::vector<Channel> channels;

    Mix_Chunk* Chunk(const AudioClip& clip)
    {
        auto it = chunks.find(clip.path);
        if (it != chunks.end()) return it->second;
        std::string file = contentDir + "/" + clip.path;
        // Opened here rather than by Mix_LoadWAV, whose message for a missing file names none.
        SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
        if (!chunk) {
            Log::Error("clip \"" + clip.name + "\": cannot load " + file + ": " + SDL_GetError());
        } else {
            int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels;
            double seconds = bytesPerFrame > 0 ? double(chunk->alen) / (double(bytesPerFrame) * frequency) : 0;
            if (std::abs(seconds - clip.length) > LengthTolerance)
                Log::Warning("clip \"" + clip.name + "\": " + clip.path + " lasts " + std::to_string(seconds) +
                             " s, the scene says " + std::to_string(clip.length) + " s");
        }
        chunks[clip.path] = chunk; // a failed file is reported once
        return chunk;
    }

    Mix_Music* Track(const AudioClip& clip)
    {
        auto it = tracks.find(clip.path);
        if (it != tracks.end()) return it->second;
        std::string file = contentDir + "/" + clip.path;
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (!music) {
            Log::Error("clip \"" + clip.name + "\": cannot load " + file + ": " + Mix_GetError());
        } else if (double seconds = Mix_MusicDuration(music); seconds > 0 && std::abs(seconds - clip.length) > LengthTolerance) {
            Log::Warning("clip \"" + clip.name + "\": " + clip.path + " lasts " + std::to_string(seconds) + " s, the scene says " +
                         std::to_string(clip.length) + " s");
        }
        tracks[clip.path] = music;
        return music;
    }

    // The stream plays one clip at a time: a second long clip while it is busy is decoded.
    bool Streams(Handle source, const AudioClip& clip) const
    {
        return clip.length >= StreamedLength && (musicOwner == 0 || musicOwner == source);
    }

    bool StartTrack(Handle source, const AudioClip& clip, bool loop, float volume)
    {
        if (!open || source == 0) return false;
        Mix_Music* music = Track(clip);
        if (!music) return false;
        Mix_VolumeMusic(MixerVolume(volume));
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) return false;
        musicOwner = source;
        musicPaused = false;
        return true;
    }

    void HaltTrack(Handle source)
    {
        if (musicOwner != source || source == 0) return;
        Mix_HaltMusic();
        musicOwner = 0;
        musicPaused = false;
    }

    // A free mixer channel, growing the mixer when all are busy; -1 when there is none.
    int FreeChannel()
    {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) return channel;
        int count = int(channels.size());
        if (count >= MaxChannelCount) return -1;
        Resize(std::min(count * 2, MaxChannelCount));
        return Mix_GroupAvailable(-1);
    }

    void Resize(int count)
    {
        Mix_AllocateChannels(count);
        channels.resize(size_t(count));
    }

    int Start(Handle source, const AudioClip& clip, bool loop, float volume, bool oneShot)
    {
        if (!open || source == 0) return -1;
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return -1;
        int channel = FreeChannel();
        if (channel < 0) return -1; // every channel busy: this sound is dropped
        // The volume first, so that the first samples are not heard at the channel's last one.
        Mix_Volume(channel, MixerVolume(volume));
        channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;
        channels[size_t(channel)] = {source, oneShot};
        return channel;
    }

    template <class Action>
    void ForEachChannel(Handle source, bool includeOneShots, const Action& action)
    {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].owner == source && (includeOneShots || !channels[i].oneShot)) action(int(i));
    }

    void Halt(Handle source, bool includeOneShots)
    {
        ForEachChannel(source, includeOneShots, [&](int channel) {
            Mix_HaltChannel(channel);
            channels[size_t(channel)].owner = 0;
        });
    }
};

SdlAudioDevice::SdlAudioDevice(std::string contentDir) : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    d.contentDir = std::move(contentDir);
    // Without a sound card ALSA prints its probing to standard error; the caller reports
    // the failure once, from SDL's own error text.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        d.error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return;
    }
    d.audioStarted = true;
    // Vorbis may come built into the mixer rather than as a loadable decoder.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, BufferFrames) != 0) {
        d.error = std::string("cannot open the audio output: ") + Mix_GetError();
        return;
    }
    Mix_QuerySpec(&d.frequency, &d.format, &d.outputChannels);
    d.Resize(FirstChannelCount);
    d.open = true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    Impl& d = *impl_;
    if (d.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : d.chunks)
            if (chunk) Mix_FreeChunk(chunk);
        for (auto& [path, music] : d.tracks)
            if (music) Mix_FreeMusic(music);
        // Halted under the mixer's lock: the thread mixes silence until the process ends.
        if (d.leaveOpen) return;
        Mix_CloseAudio();
    }
    if (d.audioStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioDevice::IsOpen() const { return impl_->open; }

const std::string& SdlAudioDevice::Error() const { return impl_->error; }

void SdlAudioDevice::Play(Handle source, const AudioClip& clip, bool loop, float volume)
{
    Impl& d = *impl_;
    if (!d.open) return;
    d.Halt(source, false);
    d.HaltTrack(source);
    if (d.Streams(source, clip)) {
        if (d.StartTrack(source, clip, loop, volume)) return;
        if (d.tracks.count(clip.path) && !d.tracks[clip.path]) return; // reported once
    }
    d.Start(source, clip, loop, volume, false);
}

void SdlAudioDevice::PlayOneShot(Handle source, const AudioClip& clip, float volume)
{
    impl_->Start(source, clip, false, volume, true);
}

void SdlAudioDevice::Stop(Handle source)
{
    if (!impl_->open) return;
    impl_->Halt(source, true);
    impl_->HaltTrack(source);
}

void SdlAudioDevice::SetPaused(Handle source, bool paused)
{
    if (!impl_->open) return;
    impl_->ForEachChannel(source, true, [&](int channel) {
        if (paused) Mix_Pause(channel);
        else Mix_Resume(channel);
    });
    Impl& d = *impl_;
    if (d.musicOwner == source && d.musicPaused != paused) {
        if (paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
        d.musicPaused = paused;
    }
}

void SdlAudioDevice::SetVolume(Handle source, float volume)
{
    if (!impl_->open) return;
    impl_->ForEachChannel(source, false, [&](int channel) { Mix_Volume(channel, MixerVolume(volume)); });
    if (impl_->musicOwner == source) Mix_VolumeMusic(MixerVolume(volume));
}

void SdlAudioDevice::Release(Handle source) { Stop(source); }

void SdlAudioDevice::LeaveOutputToProcessExit() { impl_->leaveOpen = true; }

bool SdlAudioDevice::IsStreaming(Handle source) const
{
    return impl_->open && source != 0 && impl_->musicOwner == source && Mix_PlayingMusic();
}

} // namespace Platform
