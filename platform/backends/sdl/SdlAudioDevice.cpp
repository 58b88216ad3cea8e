#include "platform/backends/sdl/SdlAudioDevice.h"

#include "platform/backends/sdl/QuietStderr.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/backends/sdl/AudioMixer.h"
#include "platform/backends/sdl/OggFile.h"
#include "platform/runtime/Log.h"

namespace Platform {

namespace {

constexpr int Frequency = 44100;
// A scene length further off than this from the decoded one makes the headless clock and
// the speakers disagree audibly.
constexpr double LengthTolerance = 0.05;
// A source's own clip at least this long (music) is streamed from its file rather than decoded
// whole before it starts: a track would cost its whole length in decoding and in memory.
constexpr double StreamedLength = 4;
// Frames per mixing buffer. Small, because closing the output waits for the mixing thread's
// current buffer to end: 512 frames keep that under 12 ms at quit.
constexpr int BufferFrames = 512;

void WarnOfLength(const AudioClip& clip, double seconds)
{
    if (seconds > 0 && std::abs(seconds - clip.length) > LengthTolerance)
        Log::Warning("clip \"" + clip.name + "\": " + clip.path + " lasts " + std::to_string(seconds) + " s, the scene says " +
                     std::to_string(clip.length) + " s");
}

} // namespace

struct SdlAudioDevice::Impl {
    std::string contentDir;
    std::string error;
    bool open = false;
    bool audioStarted = false;
    bool leaveOpen = false;
    SDL_AudioDeviceID output = 0;
    AudioMixer mixer;
    std::map<std::string, std::unique_ptr<DecodedClip>> clips; // by path; null for files that did not load
    std::map<std::string, bool> tracks;                         // streamed clips by path: whether the file opens
    // Files whose trouble (failure, length) is told: once, whether streamed or decoded whole.
    std::set<std::string> reported;
    // The stream's clip, and the trouble its playing has shown, told once per file: it is met
    // on the audio thread, which counts it, and told here on the frame thread's next call.
    AudioClip streamClip;
    std::set<std::string> damageTold;
    // Found under the lock, logged after it: the audio thread waits for the lock.
    std::string troubleError, troubleWarning;

    // SDL's audio thread mixes under this lock.
    class Locked {
    public:
        explicit Locked(SDL_AudioDeviceID output) : output_(output) { SDL_LockAudioDevice(output_); }
        ~Locked() { SDL_UnlockAudioDevice(output_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        SDL_AudioDeviceID output_;
    };

    static void Fill(void* mixer, Uint8* buffer, int bytes)
    {
        static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(buffer),
                                             size_t(bytes) / (sizeof(int16_t) * AudioMixer::OutputChannels));
    }

    const DecodedClip* Clip(const AudioClip& clip)
    {
        auto it = clips.find(clip.path);
        if (it != clips.end()) return it->second.get();
        std::string file = contentDir + "/" + clip.path;
        auto decoded = std::make_unique<DecodedClip>();
        std::string why;
        int skipped = 0;
        bool first = reported.insert(clip.path).second;
        if (!DecodeOggFile(file, Frequency, *decoded, why, &skipped)) {
            if (first) Log::Error("clip \"" + clip.name + "\": cannot load " + file + ": " + why);
            decoded.reset();
        } else if (first) {
            if (skipped > 0) WarnOfDamage(clip, file, skipped);
            WarnOfLength(clip, double(decoded->Frames()) / Frequency);
        }
        return (clips[clip.path] = std::move(decoded)).get();
    }

    // The stream plays one clip at a time: a second long clip while it is busy is decoded.
    bool Streams(Handle source, const AudioClip& clip)
    {
        if (clip.length < StreamedLength) return false;
        Locked lock(output);
        AudioMixer::Owner owner = mixer.StreamOwner();
        return owner == 0 || owner == source;
    }

    // False when the file does not open (reported once).
    bool StartTrack(Handle source, const AudioClip& clip, bool loop, float volume)
    {
        auto known = tracks.find(clip.path);
        if (known != tracks.end() && !known->second) return false;
        std::string file = contentDir + "/" + clip.path;
        double seconds = 0;
        std::string why;
        std::unique_ptr<SoundStream> stream = OpenOggStream(file, Frequency, seconds, why);
        if (known == tracks.end()) {
            if (reported.insert(clip.path).second) {
                if (!stream) Log::Error("clip \"" + clip.name + "\": cannot load " + file + ": " + why);
                else WarnOfLength(clip, seconds);
            }
            tracks[clip.path] = stream != nullptr;
        }
        if (!stream) return false;
        std::unique_ptr<SoundStream> replaced;
        {
            Locked lock(output);
            if (mixer.CurrentStream()) NoteStreamTrouble(*mixer.CurrentStream());
            replaced = mixer.PlayStream(source, std::move(stream), loop, volume);
            streamClip = clip;
        }
        TellTrouble();
        return true; // `replaced` closes its file here, outside the lock
    }

    void Start(Handle source, const AudioClip& clip, bool loop, float volume, bool oneShot)
    {
        if (!open || source == 0) return;
        const DecodedClip* decoded = Clip(clip);
        if (!decoded) return;
        Locked lock(output);
        mixer.Play(source, *decoded, loop, volume, oneShot); // every voice busy: this sound is dropped
    }

    void Halt(Handle source, bool includeOneShots)
    {
        std::unique_ptr<SoundStream> stopped;
        {
            Locked lock(output);
            NoteStreamTrouble();
            stopped = mixer.Stop(source, includeOneShots);
        }
        TellTrouble();
        // `stopped` closes its file here, outside the lock.
    }

    static std::string Damage(const AudioClip& clip, const std::string& file, int skipped)
    {
        return "clip \"" + clip.name + "\": " + file + " is damaged: " + std::to_string(skipped) +
               (skipped == 1 ? " piece" : " pieces") + " of it skipped";
    }
    void WarnOfDamage(const AudioClip& clip, const std::string& file, int skipped) { Log::Warning(Damage(clip, file, skipped)); }

    // Under the lock: notes what the stream met while playing, for TellTrouble.
    void NoteStreamTrouble(const SoundStream& stream)
    {
        if (streamClip.path.empty() || damageTold.count(streamClip.path)) return;
        std::string failure = stream.Failure();
        int skipped = stream.Skipped();
        if (failure.empty() && skipped == 0) return;
        damageTold.insert(streamClip.path);
        std::string file = contentDir + "/" + streamClip.path;
        if (!failure.empty()) troubleError = "clip \"" + streamClip.name + "\": cannot load " + file + ": " + failure;
        else troubleWarning = Damage(streamClip, file, skipped);
    }
    void NoteStreamTrouble()
    {
        if (const SoundStream* stream = mixer.CurrentStream()) NoteStreamTrouble(*stream);
    }
    // After the lock.
    void TellTrouble()
    {
        if (!troubleError.empty()) Log::Error(troubleError);
        if (!troubleWarning.empty()) Log::Warning(troubleWarning);
        troubleError.clear();
        troubleWarning.clear();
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
    SDL_AudioSpec wanted{};
    wanted.freq = Frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::OutputChannels;
    wanted.samples = BufferFrames;
    wanted.callback = &Impl::Fill;
    wanted.userdata = &d.mixer;
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
    // makes 44100 Hz stereo.
    SDL_AudioSpec obtained{};
    d.output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (d.output == 0) {
        d.error = std::string("cannot open the audio output: ") + SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(d.output, 0);
    d.open = true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    Impl& d = *impl_;
    if (d.open) {
        std::unique_ptr<SoundStream> stopped;
        {
            Impl::Locked lock(d.output);
            stopped = d.mixer.StopAll();
        }
        // Paused, the thread no longer calls the mixer (SDL checks under the same lock) and
        // writes silence until the process ends; the mixer and the clips go with Impl.
        SDL_PauseAudioDevice(d.output, 1);
        if (d.leaveOpen) return;
        SDL_CloseAudioDevice(d.output);
    }
    if (d.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::IsOpen() const { return impl_->open; }

const std::string& SdlAudioDevice::Error() const { return impl_->error; }

void SdlAudioDevice::Play(Handle source, const AudioClip& clip, bool loop, float volume)
{
    Impl& d = *impl_;
    if (!d.open || source == 0) return;
    d.Halt(source, false);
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
    if (!impl_->open || source == 0) return;
    impl_->Halt(source, true);
}

void SdlAudioDevice::SetPaused(Handle source, bool paused)
{
    if (!impl_->open) return;
    {
        Impl::Locked lock(impl_->output);
        impl_->NoteStreamTrouble();
        impl_->mixer.SetPaused(source, paused);
    }
    impl_->TellTrouble();
}

void SdlAudioDevice::SetVolume(Handle source, float volume)
{
    if (!impl_->open) return;
    {
        Impl::Locked lock(impl_->output);
        impl_->NoteStreamTrouble();
        impl_->mixer.SetVolume(source, volume);
    }
    impl_->TellTrouble();
}

void SdlAudioDevice::Release(Handle source) { Stop(source); }

void SdlAudioDevice::LeaveOutputToProcessExit() { impl_->leaveOpen = true; }

bool SdlAudioDevice::IsStreaming(Handle source) const
{
    if (!impl_->open || source == 0) return false;
    Impl::Locked lock(impl_->output);
    return impl_->mixer.StreamOwner() == source;
}

} // namespace Platform
