#pragma once
// Sums the sounds playing into the speakers' buffer: voices of clips decoded whole, and one
// stream decoded a piece at a time while it plays (the music). It knows no device and no file:
// the device feeds it and holds SDL's audio lock around every call, so a test renders into a
// buffer of its own and checks samples.
//
// Mix runs on SDL's audio thread and neither allocates nor frees: every voice is a slot made
// up front, clips stay owned by the device's cache, and a stream that ends stays here until
// the frame thread takes it back (Stop, PlayStream) and closes its file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A sound decoded whole at the output's rate: interleaved frames of one channel (heard on
// both sides) or two.
struct DecodedClip {
    std::vector<int16_t> samples;
    int channels = 1;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// A sound decoded a piece at a time as it plays, at the output's rate.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // 1 or 2.
    virtual int Channels() const = 0;
    // Up to `frames` interleaved frames into `out`; 0 at the end, or when the file fails.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Back to the first frame; false when it cannot go back.
    virtual bool Rewind() = 0;
    // For the frame thread, under the lock: pieces of damaged data skipped so far, and what
    // ended it early (empty: nothing). Mixing only counts; the words are made here.
    virtual int Skipped() const { return 0; }
    virtual std::string Failure() const { return {}; }
};

class AudioMixer {
public:
    using Owner = uint64_t;
    // Voices of whole clips playing at once; a sound started while all are busy is dropped.
    static constexpr size_t MaxVoices = 128;
    // The output: interleaved stereo.
    static constexpr int OutputChannels = 2;

    AudioMixer();

    // Starts `clip` for `owner` from its beginning; false when every voice is busy. The clip
    // must outlive the voice (until Stop or the mixer's end).
    bool Play(Owner owner, const DecodedClip& clip, bool loop, float volume, bool oneShot);
    // Makes `stream` the one stream, for `owner`; hands back the stream it replaces.
    std::unique_ptr<SoundStream> PlayStream(Owner owner, std::unique_ptr<SoundStream> stream, bool loop, float volume);
    // Silences the owner's own clip and stream, and its one-shots too when asked; hands back
    // the owner's stream, which the caller closes outside the lock.
    std::unique_ptr<SoundStream> Stop(Owner owner, bool includeOneShots);
    std::unique_ptr<SoundStream> StopAll();
    void SetPaused(Owner owner, bool paused);
    // Of the owner's own clip and stream, not its one-shots.
    void SetVolume(Owner owner, float volume);

    // The owner of the stream while it plays (paused counts as playing); 0 when none.
    Owner StreamOwner() const;
    // The stream in its slot, playing or ended; null when none.
    const SoundStream* CurrentStream() const { return stream_.source.get(); }
    size_t VoicesPlaying() const;

    // Fills `frames` interleaved stereo frames; silence where nothing plays.
    void Mix(int16_t* out, size_t frames);
    // The same, unclipped, in floats of full scale 1 (what Mix rounds).
    void MixFloat(float* out, size_t frames);

private:
    struct Voice {
        Owner owner = 0; // 0: free
        const DecodedClip* clip = nullptr;
        size_t position = 0; // frames
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
    };
    struct Stream {
        Owner owner = 0; // kept after the end, until the owner stops or another stream starts
        std::unique_ptr<SoundStream> source;
        bool playing = false;
        // Decoded and not yet mixed: frames [position, available) of `pending`.
        size_t position = 0;
        size_t available = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    static constexpr size_t BlockFrames = 1024;

    void MixBlock(float* out, size_t frames);
    void MixVoice(Voice& voice, float* out, size_t frames);
    void MixStream(float* out, size_t frames);

    std::array<Voice, MaxVoices> voices_;
    Stream stream_;
    std::vector<int16_t> pending_; // the stream's decoded piece
    std::vector<float> block_;     // Mix's sums before rounding
};

} // namespace Platform
