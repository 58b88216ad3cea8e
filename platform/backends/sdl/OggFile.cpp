/*
 * Decodes Ogg Vorbis files through SDL's file streams into 16-bit frames at the rate the caller
 * names, in one or two channels. OggReader does the work: Decode pulls frames in the file's own
 * format, and Read hands them on directly or through an SDL converter when rate or channels
 * differ. DecodeOggFile drains a reader into a clip, while OpenOggStream wraps one for reading
 * piece by piece. A failure during reading is kept as a code and turned into words only when asked
 * for.
 */
#include "platform/backends/sdl/OggFile.h"

#include <SDL.h>

// The header's static callback sets for stdio would be unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// Failures of our own beside libvorbisfile's codes (all below 0).
constexpr long FormatChanged = 1;
constexpr long ConversionFailed = 2;

std::string VorbisError(long code)
{
    switch (code) {
    case FormatChanged: return "its channels or rate change partway";
    case ConversionFailed: return "converting it to the output's rate failed";
    case OV_EREAD: return "reading it failed";
    case OV_ENOTVORBIS: return "it is not an Ogg Vorbis file";
    case OV_EVERSION: return "its Vorbis version is unknown";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    case OV_EFAULT: return "the Vorbis decoder failed";
    case OV_EBADLINK:
    case OV_EINVAL:
    case OV_EBADPACKET: return "its sound data is damaged";
    default: return "Vorbis error " + std::to_string(code);
    }
}

// vorbisfile calls this in fread's argument order, with the source last, where SDL takes it first.
size_t ReadRw(void* ptr, size_t size, size_t count, void* rw) { return SDL_RWread(static_cast<SDL_RWops*>(rw), ptr, size, count); }

// SDL returns the new position, while vorbisfile expects fseek's 0 or -1.
int SeekRw(void* rw, ogg_int64_t offset, int whence)
{
    return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, whence) < 0 ? -1 : 0;
}

int CloseRw(void* rw) { return SDL_RWclose(static_cast<SDL_RWops*>(rw)); }

long TellRw(void* rw) { return long(SDL_RWtell(static_cast<SDL_RWops*>(rw))); }

// One open file, giving frames at the output's rate.
class OggReader {
public:
    ~OggReader()
    {
        // opened_ guards ov_clear because Open has already closed the source itself when
        // ov_open_callbacks fails. The converter has its own test, as a file in the output's
        // format has none.
        if (converter_) SDL_FreeAudioStream(converter_);
        if (opened_) ov_clear(&file_); // closes the SDL_RWops too
    }

    bool Open(const std::string& path, int rate, std::string& why)
    {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) {
            why = SDL_GetError();
            return false;
        }
        ov_callbacks callbacks{ReadRw, SeekRw, CloseRw, TellRw};
        if (int result = ov_open_callbacks(rw, &file_, nullptr, 0, callbacks); result != 0) {
            SDL_RWclose(rw); // a failed open leaves the source to us
            why = VorbisError(result);
            return false;
        }
        opened_ = true;
        vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->rate < 1) {
            why = "it holds no sound";
            return false;
        }
        rate_ = rate;
        fileChannels_ = info->channels;
        fileRate_ = info->rate;
        // One channel stays one; more than two are brought down to two by the converter.
        channels_ = std::min(fileChannels_, 2);
        if (fileRate_ != rate || fileChannels_ != channels_) {
            converter_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(fileChannels_), int(fileRate_), AUDIO_S16SYS, Uint8(channels_), rate);
            if (!converter_) {
                why = std::string("cannot convert its ") + std::to_string(fileRate_) + " Hz, " + std::to_string(fileChannels_) +
                      " channels: " + SDL_GetError();
                return false;
            }
        }
        return true;
    }

    int Channels() const { return channels_; }
    // Words only on the frame thread: mixing keeps the code.
    std::string Failure() const { return error_ != 0 ? VorbisError(error_) : std::string(); }
    int Skipped() const { return skipped_; }

    // ov_time_total gives a negative code when the length is unknown, which becomes 0 here.
    double Seconds() { return std::max(0.0, ov_time_total(&file_, -1)); }

    // What to reserve for decoding it whole: its length as its last page tells, which a
    // damaged file may overstate, so at most ten minutes.
    size_t FramesHint(int rate)
    {
        // A negative code from ov_pcm_total counts as length 0. For 441000 frames at 44100 Hz and
        // an output of 48000 Hz this gives 480000, and the 1 added below makes 480001.
        double frames = double(std::max<ogg_int64_t>(ov_pcm_total(&file_, -1), 0)) * rate / double(fileRate_);
        return size_t(std::min(frames, 600.0 * rate)) + 1;
    }

    // Up to `frames` frames; 0 at the end or on failure.
    size_t Read(int16_t* out, size_t frames)
    {
        if (!converter_) return Decode(out, frames);
        size_t frameBytes = size_t(channels_) * sizeof(int16_t);
        int want = int(frames * frameBytes);
        // Feeds the converter until it holds the whole request or the file has ended. One request
        // may take several decoded pieces, and what is left over waits in the converter for the
        // next call.
        while (SDL_AudioStreamAvailable(converter_) < want && !ended_) {
            size_t got = Decode(piece_, sizeof(piece_) / sizeof(int16_t) / size_t(fileChannels_));
            decoded_ += got;
            if (got == 0) {
                ended_ = true;
                // SDL's resampler keeps the last few frames back even when flushed: silence
                // pushes them out, and the count the file's length makes cuts it off again.
                std::memset(piece_, 0, sizeof(piece_));
                SDL_AudioStreamPut(converter_, piece_, int(sizeof(piece_)));
                SDL_AudioStreamFlush(converter_);
                // The length the output should have: 44100 frames decoded at 44100 Hz make 48000
                // at 48000 Hz. Frames beyond that come from the silence pushed in above.
                limit_ = size_t(std::llround(double(decoded_) * rate_ / double(fileRate_)));
            } else if (SDL_AudioStreamPut(converter_, piece_, int(got * size_t(fileChannels_) * sizeof(int16_t))) != 0) {
                error_ = ConversionFailed;
                ended_ = true;
                // With the limit at what was already given, nothing more comes out after a failed
                // conversion.
                limit_ = given_;
            }
        }
        // Cuts the last request at the limit: with 48000 frames due and 47000 given, a stereo
        // request for 1024 frames shrinks to 1000, or 4000 bytes. The inner min keeps the unsigned
        // subtraction from wrapping if more than the limit was given.
        if (ended_) want = int(std::min(size_t(want), (limit_ - std::min(limit_, given_)) * frameBytes));
        int bytes = want > 0 ? SDL_AudioStreamGet(converter_, out, want) : 0;
        size_t got = bytes > 0 ? size_t(bytes) / frameBytes : 0;
        given_ += got;
        return got;
    }

    bool Rewind()
    {
        // A failed stream refuses to rewind, so a looping sound ends there and its error stays
        // readable.
        if (error_ != 0 || ov_pcm_seek(&file_, 0) != 0) return false;
        ended_ = false;
        decoded_ = given_ = limit_ = 0;
        // Drops the old ending and its silence, which would otherwise be heard before the first
        // frame. The count of skipped pieces is kept across rewinds.
        if (converter_) SDL_AudioStreamClear(converter_);
        return true;
    }

private:
    // Frames of the file's own rate and channels.
    size_t Decode(int16_t* out, size_t frames)
    {
        // An error is final: frames decoded before it are still returned by the call that met it,
        // and later calls give 0.
        if (error_ != 0) return 0;
        size_t frameBytes = size_t(fileChannels_) * sizeof(int16_t);
        size_t wanted = frames * frameBytes;
        size_t done = 0;
        char* bytes = reinterpret_cast<char*>(out);
        while (done < wanted) {
            int link = 0;
            // ov_read may return fewer bytes than asked, hence the loop. It is told to write
            // signed two-byte samples in the machine's byte order, and sets link to the section of
            // the file they came from.
            long got = ov_read(&file_, bytes + done, int(std::min<size_t>(wanted - done, 1 << 20)), SDL_BYTEORDER == SDL_BIG_ENDIAN,
                               2, 1, &link);
            if (got == OV_HOLE) { // damaged data skipped: the decoder goes on after it
                ++skipped_;
                continue;
            }
            if (got < 0) {
                error_ = got;
                break;
            }
            if (got == 0) break;
            vorbis_info* info = ov_info(&file_, link);
            // A chained file may switch format between sections. The bytes just read are then left
            // out of the count, since the converter and the caller's frame size were set up for
            // the first format.
            if (!info || info->channels != fileChannels_ || info->rate != fileRate_) {
                error_ = FormatChanged;
                break;
            }
            done += size_t(got);
        }
        return done / frameBytes;
    }

    OggVorbis_File file_{};
    bool opened_ = false;
    int fileChannels_ = 0;
    long fileRate_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    SDL_AudioStream* converter_ = nullptr;
    bool ended_ = false;
    // Through the converter since the start: frames of the file, frames given, and at the
    // file's end the frames it makes at the output's rate.
    size_t decoded_ = 0, given_ = 0, limit_ = 0;
    long error_ = 0;
    int skipped_ = 0;
    // Input for the converter, interleaved in the file's channels: 2048 frames of stereo, or 682
    // of six channels.
    int16_t piece_[4096];
};

class OggStream final : public SoundStream {
public:
    OggReader reader;
    int Channels() const override { return reader.Channels(); }
    size_t Read(int16_t* out, size_t frames) override { return reader.Read(out, frames); }
    bool Rewind() override { return reader.Rewind(); }
    int Skipped() const override { return reader.Skipped(); }
    std::string Failure() const override { return reader.Failure(); }
};

} // namespace

// Fails if decoding breaks partway, even though the clip then holds the frames before the break.
// The skipped count is set once the file has opened, whether or not decoding succeeds.
bool DecodeOggFile(const std::string& file, int rate, DecodedClip& clip, std::string& why, int* skipped)
{
    OggReader reader;
    if (!reader.Open(file, rate, why)) return false;
    clip.channels = reader.Channels();
    clip.samples.clear();
    clip.samples.reserve(reader.FramesHint(rate) * size_t(clip.channels));
    constexpr size_t Piece = 4096;
    for (;;) {
        // Kept as an index because the resize may move the samples. Each round adds room for a
        // full piece, then trims it to the frames that came.
        size_t at = clip.samples.size();
        clip.samples.resize(at + Piece * size_t(clip.channels));
        size_t got = reader.Read(clip.samples.data() + at, Piece);
        clip.samples.resize(at + got * size_t(clip.channels));
        if (got == 0) break;
    }
    clip.samples.shrink_to_fit();
    if (skipped) *skipped = reader.Skipped();
    if (!reader.Failure().empty()) {
        why = reader.Failure();
        return false;
    }
    if (clip.samples.empty()) {
        why = "it holds no sound";
        return false;
    }
    return true;
}

// Gives null with the reason in why when the file cannot be opened; seconds is then left as it
// was.
std::unique_ptr<SoundStream> OpenOggStream(const std::string& file, int rate, double& seconds, std::string& why)
{
    auto stream = std::make_unique<OggStream>();
    if (!stream->reader.Open(file, rate, why)) return nullptr;
    seconds = stream->reader.Seconds();
    return stream;
}

} // namespace Platform
