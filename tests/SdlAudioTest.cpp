// The speakers: our mixer summing decoded clips and one stream into the output buffer, checked
// sample by sample without a device; the Ogg Vorbis files decoded whole and a piece at a time;
// and the device on SDL's dummy output: music is streamed from its file, one track at a time,
// and everything else is decoded whole and mixed on voices.
#include <cmath>
#include <cstdlib>
#include <functional>

#include <SDL.h>

#include "TestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/sdl/AudioMixer.h"
#include "platform/backends/sdl/OggFile.h"
#include "platform/backends/sdl/SdlAudioDevice.h"

namespace {

using Platform::AudioClip;
using Platform::AudioMixer;
using Platform::DecodedClip;
using Platform::SoundStream;

// The samples are interleaved, so a clip of `frames` frames holds frames * channels values:
// Constant(1000, 2) is two mono samples, while two channels would give four.
DecodedClip Constant(int16_t value, size_t frames, int channels = 1)
{
    DecodedClip clip;
    clip.channels = channels;
    clip.samples.assign(frames * size_t(channels), value);
    return clip;
}

// Frame i holds i % 1000 + 1: a position shows in every sample.
DecodedClip Ramp(size_t frames)
{
    // The channel count stays at DecodedClip's default. The looping case needs that to be one, as
    // it expects the 100 samples to last 100 frames.
    DecodedClip clip;
    for (size_t i = 0; i < frames; ++i) clip.samples.push_back(int16_t(i % 1000 + 1));
    return clip;
}

// A mono stream of `frames` frames, frame i holding i + 1, given in pieces of at most `piece`.
class RampStream final : public SoundStream {
public:
    // `rewinds`, when given, points at a counter owned by the test, which must outlive the mixing
    // that may rewind the stream.
    RampStream(size_t frames, size_t piece, int* rewinds = nullptr) : frames_(frames), piece_(piece), rewinds_(rewinds) {}
    int Channels() const override { return 1; }
    size_t Read(int16_t* out, size_t frames) override
    {
        // A read may give fewer frames than asked for without being at the end; zero means the
        // end. With 37 frames in pieces of 5 there are seven reads of 5, one of 2, then 0. Since
        // at_ never passes frames_, the unsigned subtraction cannot wrap.
        size_t n = std::min({frames, piece_, frames_ - at_});
        for (size_t i = 0; i < n; ++i) out[i] = int16_t(at_ + i + 1);
        at_ += n;
        return n;
    }
    bool Rewind() override
    {
        // Counted even when the stream is empty, which lets a test tell one failed retry from
        // endless ones.
        if (rewinds_) ++*rewinds_;
        at_ = 0;
        return true;
    }

private:
    size_t frames_, piece_, at_ = 0;
    int* rewinds_;
};

// The left channel of `frames` frames mixed now.
std::vector<int> Left(AudioMixer& mixer, size_t frames)
{
    // Mix writes stereo, two samples a frame. The buffer starts at 12345 so that a sample Mix
    // leaves untouched shows up as wrong instead of passing for silence. Mixing moves the voices
    // and the stream on, so a second call to Left continues where the first one stopped.
    std::vector<int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
}

// Output samples are input samples scaled by 32767/32768 and rounded: equal within one.
void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, const std::string& what)
{
    // The sizes must match before the loop indexes both. A failed ASSERT here leaves this helper
    // but not the test that called it.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], want[i], 1) << what << ": frame " << i;
}

// The expected output of a constant clip, or of silence when the value is 0.
std::vector<int> Repeat(int value, size_t frames) { return std::vector<int>(frames, value); }

// `a` is taken by value, so it can be extended and returned without touching the caller's vector.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Table-driven: `play` sets up a mixer, then `frames` frames are mixed in one call and the left
// channel is compared with `left`. In the calls to Play the arguments are the source, the clip,
// whether it loops, the volume and whether it is a one-shot.
TEST(AudioMixerTest, MixesVoicesAndTheStream)
{
    // Far longer than the few frames a case mixes, so this clip never ends by itself; the
    // ten-frame one below is there for cases where an end matters.
    const DecodedClip thousand = Constant(1000, 100000);
    const DecodedClip twoThousandShort = Constant(2000, 10);
    const DecodedClip ramp = Ramp(100);
    struct Case {
        const char* what;
        std::function<void(AudioMixer&)> play;
        size_t frames;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"nothing playing is silence", [](AudioMixer&) {}, 8, Repeat(0, 8)},
        {"a one-shot over the source's stream, then the stream alone",
         [&](AudioMixer& m) {
             // Pieces of 7 make the mixer read at least twice to fill 14 frames. The first frame
             // is 2000 + 1 and the tenth 2000 + 10; from the eleventh the one-shot is over and the
             // stream's own 11 to 14 remain.
             m.PlayStream(1, std::make_unique<RampStream>(1000, 7), false, 1);
             m.Play(1, twoThousandShort, false, 1, true);
         },
         14,
         {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 11, 12, 13, 14}},
        {"two sources add up",
         [&](AudioMixer& m) {
             // 1000 * 1 + 1000 * 0.5 = 1500.
             m.Play(1, thousand, true, 1, false);
             m.Play(2, thousand, true, 0.5f, false);
         },
         4, Repeat(1500, 4)},
        {"the volume is the source's own clip's, not its one-shots'",
         [&](AudioMixer& m) {
             m.Play(1, thousand, true, 1, false);
             m.Play(1, thousand, false, 1, true);
             // Only the source's own clip is turned down: 1000 * 0.25 + 1000 = 1250. Were the
             // one-shot scaled as well, the sum would be 500.
             m.SetVolume(1, 0.25f);
         },
         4, Repeat(1250, 4)},
        {"the volume of a stream",
         [&](AudioMixer& m) {
             m.PlayStream(1, std::make_unique<RampStream>(1000, 1000), true, 1);
             // Half of 1, 2, 3, 4 is 0.5, 1, 1.5, 2. The tolerance of one accepts either way of
             // rounding the halves.
             m.SetVolume(1, 0.5f);
         },
         4, {0, 1, 1, 2}},
        {"a volume out of range, or NaN, is held to 0..1",
         [&](AudioMixer& m) {
             // 7 is held to 1 and gives the whole 1000. The volumes -1 and NaN count as 0, and
             // 1e-30 is in range but too small to add anything, so the sum stays 1000.
             m.Play(1, thousand, true, 7, false);
             m.Play(2, thousand, true, -1, false);
             m.Play(3, thousand, true, std::nanf(""), false);
             m.Play(4, thousand, true, 1e-30f, false);
         },
         4, Repeat(1000, 4)},
        {"pausing a source silences its clip, one-shots and stream, and leaves others playing",
         [&](AudioMixer& m) {
             m.Play(1, thousand, true, 1, false);
             m.Play(1, thousand, false, 1, true);
             m.PlayStream(1, std::make_unique<RampStream>(1000, 1000), true, 1);
             m.Play(2, twoThousandShort, false, 1, false);
             // The pause comes after the three sounds of source 1 have started and must reach all
             // three; what is left is the 2000 of source 2.
             m.SetPaused(1, true);
         },
         4, Repeat(2000, 4)},
        {"stopping a source's own clip leaves its one-shots",
         [&](AudioMixer& m) {
             m.Play(1, thousand, true, 1, false);
             m.Play(1, twoThousandShort, false, 1, true);
             // False spares the one-shots: the looping 1000 goes and the 2000 stays.
             m.Stop(1, false);
         },
         4, Repeat(2000, 4)},
        {"stopping a source with its one-shots leaves the other sources",
         [&](AudioMixer& m) {
             m.Play(1, thousand, true, 1, false);
             m.Play(1, twoThousandShort, false, 1, true);
             m.PlayStream(1, std::make_unique<RampStream>(1000, 1000), true, 1);
             m.Play(2, thousand, true, 1, false);
             // True takes the one-shots too, and the stream goes with them, leaving the 1000 of
             // source 2.
             m.Stop(1, true);
         },
         4, Repeat(1000, 4)},
        {"a clip that ends gives silence after its last frame", [&](AudioMixer& m) { m.Play(1, twoThousandShort, false, 1, true); },
         12, Join(Repeat(2000, 10), Repeat(0, 2))},
        {"a looping clip goes on from its first frame at once", [&](AudioMixer& m) { m.Play(1, ramp, true, 1, false); }, 203,
         [] {
             // 203 frames are two whole passes of the 100-frame ramp and three frames more, so the
             // expected values end in 1, 2, 3. A gap at the seam would shift everything after it.
             std::vector<int> v;
             for (int i = 0; i < 203; ++i) v.push_back(i % 100 + 1);
             return v;
         }()},
        {"a looping stream goes on from its first frame at once, pieces and seams anywhere in the buffer",
         [&](AudioMixer& m) { m.PlayStream(1, std::make_unique<RampStream>(37, 5), true, 1); }, 100,
         [] {
             // 100 frames are 37 + 37 + 26, so the loop seam falls twice inside one buffer, and
             // the last value is 26.
             std::vector<int> v;
             for (int i = 0; i < 100; ++i) v.push_back(i % 37 + 1);
             return v;
         }()},
        {"a stream that ends gives silence after its last frame",
         [&](AudioMixer& m) { m.PlayStream(1, std::make_unique<RampStream>(3, 2), false, 1); }, 5, {1, 2, 3, 0, 0}},
        {"sums beyond full scale are clipped, not wrapped",
         [&](AudioMixer& m) {
             // Static, so the clips still exist when Left mixes after this lambda has returned.
             static const DecodedClip loud = Constant(30000, 10), quiet = Constant(-30000, 10);
             m.Play(1, loud, false, 1, false);
             m.Play(2, loud, false, 1, false);
             // Four one-shots of -30000 sum to -120000, far below the 16-bit range. Wrapped, that
             // would come out as +11072; clipped, it stays at the negative limit.
             m.Play(3, quiet, false, 1, true);
             m.Play(3, quiet, false, 1, true);
             m.Play(3, quiet, false, 1, true);
             m.Play(3, quiet, false, 1, true);
             // The two loud clips are stopped before anything is mixed; otherwise their 60000
             // would raise the sum to -60000.
             m.Stop(1, true);
             m.Stop(2, true);
         },
         2, {-32767, -32767}},
    };
    for (const Case& c : cases) {
        // A new mixer for each case, so no voice, volume or pause carries over from the one
        // before.
        AudioMixer mixer;
        c.play(mixer);
        ExpectNear(Left(mixer, c.frames), c.left, c.what);
    }
}

TEST(AudioMixerTest, AMonoClipIsHeardOnBothSidesAndAStereoOneKeepsItsSides)
{
    // Frame 0 is 100 + 1000 on the left and -200 + 1000 on the right, frame 1 is 1300 and 600.
    // Both clips have two frames, so the third is silence, which Mix must write over the 1s the
    // buffer starts with. The scaling loses less than half a step at these sizes, so the
    // comparison can be exact.
    AudioMixer mixer;
    DecodedClip stereo;
    stereo.channels = 2;
    stereo.samples = {100, -200, 300, -400};
    const DecodedClip mono = Constant(1000, 2);
    mixer.Play(1, stereo, false, 1, false);
    mixer.Play(2, mono, false, 1, false);
    std::vector<int16_t> out(6, 1);
    mixer.Mix(out.data(), 3);
    EXPECT_EQ(out, (std::vector<int16_t>{1100, 800, 1300, 600, 0, 0}));
}

TEST(AudioMixerTest, WhenEveryVoiceIsBusyTheNewestSoundIsDropped)
{
    AudioMixer mixer;
    // The three values tell the sounds apart in the sum: each filler adds 100, the short clip 1
    // for a single frame, and the dropped sound would add 10000.
    const DecodedClip one = Constant(100, 1000), last = Constant(10000, 1000), shortClip = Constant(1, 1);
    for (size_t i = 0; i < AudioMixer::MaxVoices - 1; ++i) ASSERT_TRUE(mixer.Play(1, one, false, 1, true)) << i;
    ASSERT_TRUE(mixer.Play(2, shortClip, false, 1, true));
    EXPECT_FALSE(mixer.Play(3, last, false, 1, true)) << "all voices busy";
    EXPECT_EQ(mixer.VoicesPlaying(), AudioMixer::MaxVoices);
    // The stream is not a voice: it still plays.
    mixer.PlayStream(4, std::make_unique<RampStream>(10, 10), false, 1);
    // 127 voices of 100, the short one and the stream; the short one ends and frees its voice.
    ExpectNear(Left(mixer, 2), {12702, 12702}, "every voice and the stream");
    // The one-frame clip ended within the two frames just mixed, which leaves room for the next
    // Play.
    EXPECT_EQ(mixer.VoicesPlaying(), AudioMixer::MaxVoices - 1);
    EXPECT_TRUE(mixer.Play(3, last, false, 1, true));
    // A source that stops frees its voices at once.
    mixer.Stop(1, true);
    // The stream has already given its frames 1 and 2, so it goes on with 3 and 4 over the 10000.
    // Any filler left after Stop would add to that.
    ExpectNear(Left(mixer, 2), {10003, 10004}, "the newest sound and the stream");
}

TEST(AudioMixerTest, TheStreamBelongsToOneSourceUntilItEndsOrStops)
{
    AudioMixer mixer;
    int rewinds = 0;
    // No stream was held before, so there is none to hand back to the caller.
    EXPECT_EQ(mixer.PlayStream(1, std::make_unique<RampStream>(4, 4, &rewinds), false, 1), nullptr);
    EXPECT_EQ(mixer.StreamOwner(), 1u);
    mixer.SetPaused(1, true);
    // Ten frames are more than the stream's four. If it advanced while paused it would end here,
    // and the check after resuming would not find 1, 2.
    Left(mixer, 10);
    EXPECT_EQ(mixer.StreamOwner(), 1u) << "a paused stream is still the source's";
    mixer.SetPaused(1, false);
    ExpectNear(Left(mixer, 2), {1, 2}, "resumed where it paused");
    mixer.Stop(2, true);
    EXPECT_EQ(mixer.StreamOwner(), 1u) << "another source's stop";
    Left(mixer, 10);
    // Two frames were left, so this mix runs past the end. An owner of 0 means that no source
    // holds the stream.
    EXPECT_EQ(mixer.StreamOwner(), 0u) << "ended";
    EXPECT_EQ(rewinds, 0) << "a stream that does not loop never rewinds";
    // The ended stream comes back to the frame thread to close, not freed while mixing.
    EXPECT_NE(mixer.Stop(1, false), nullptr);
    // A looping stream that cannot give anything after rewinding ends rather than spinning.
    mixer.PlayStream(1, std::make_unique<RampStream>(0, 4, &rewinds), true, 1);
    // The stream gives nothing, is rewound once, gives nothing again and is dropped, hence exactly
    // one rewind although it was asked to loop.
    ExpectNear(Left(mixer, 3), {0, 0, 0}, "an empty stream");
    EXPECT_EQ(mixer.StreamOwner(), 0u);
    EXPECT_EQ(rewinds, 1);
}

class OggFileTest : public ::testing::Test {
protected:
    static std::string Content(const std::string& path) { return std::string(DRESSUP_CONTENT_DIR) + "/" + path; }
};

TEST_F(OggFileTest, AStreamGivesTheSameSamplesAsTheWholeDecodeAndLoopsBackToTheFirst)
{
    DecodedClip whole;
    std::string why;
    ASSERT_TRUE(Platform::DecodeOggFile(Content("audio/music_bright.ogg"), 44100, whole, why)) << why;
    // One channel means that frames and samples are the same number, which the comparisons below
    // rely on when they slice by what Read returns.
    EXPECT_EQ(whole.channels, 1);
    EXPECT_NEAR(double(whole.Frames()) / 44100, 12.8, 0.05);
    double seconds = 0;
    std::unique_ptr<SoundStream> stream = Platform::OpenOggStream(Content("audio/music_bright.ogg"), 44100, seconds, why);
    ASSERT_NE(stream, nullptr) << why;
    EXPECT_NEAR(seconds, double(whole.Frames()) / 44100, 0.001);
    // Vorbis block sizes are powers of two, so reads of 777 frames end in the middle of blocks,
    // where a stream could lose or repeat samples.
    std::vector<int16_t> streamed, piece(777);
    while (size_t n = stream->Read(piece.data(), piece.size())) streamed.insert(streamed.end(), piece.begin(), piece.begin() + long(n));
    // Compared inside EXPECT_TRUE, so a failure prints the two sizes rather than over half a
    // million samples.
    EXPECT_TRUE(streamed == whole.samples) << streamed.size() << " against " << whole.samples.size();
    ASSERT_TRUE(stream->Rewind());
    ASSERT_EQ(stream->Read(piece.data(), piece.size()), piece.size());
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.samples.begin()));
}

// Damaged data inside a file: its fourth page (0.73 s to 1.49 s of music_bright) overwritten.
std::string DamagedBright()
{
    std::string bytes = TestSupport::ReadFile(std::string(DRESSUP_CONTENT_DIR) + "/audio/music_bright.ogg");
    // 1000 bytes replace 1000 bytes, so the file's size and the places of the later pages stay the
    // same. The size check keeps replace from throwing on a file that is too short, which is
    // returned unchanged.
    if (bytes.size() > 9000) bytes.replace(8000, 1000, 1000, '\x33');
    return bytes;
}

TEST_F(OggFileTest, DamagedDataIsSkippedAndCounted)
{
    const std::string file = TestSupport::MakeTempDir() + "/damaged.ogg";
    TestSupport::WriteFile(file, DamagedBright());
    DecodedClip clip;
    std::string why;
    int skipped = 0;
    ASSERT_TRUE(Platform::DecodeOggFile(file, 44100, clip, why, &skipped)) << why;
    // One run of damage counts once, however many bytes it covers.
    EXPECT_EQ(skipped, 1);
    // The damaged page holds about 0.76 s, so some 12.04 s should remain; the limit of 12.3 s
    // leaves room for what is lost or kept at its edges.
    EXPECT_LT(double(clip.Frames()) / 44100, 12.8 - 0.5) << "the damaged page is left out";
    double seconds = 0;
    std::unique_ptr<SoundStream> stream = Platform::OpenOggStream(file, 44100, seconds, why);
    ASSERT_NE(stream, nullptr) << why;
    std::vector<int16_t> piece(1000);
    size_t frames = 0;
    while (size_t n = stream->Read(piece.data(), piece.size())) frames += n;
    // The stream has to skip the same stretch as the whole decode, and to count it without
    // treating it as a failure.
    EXPECT_EQ(frames, clip.Frames());
    EXPECT_EQ(stream->Skipped(), 1);
    EXPECT_EQ(stream->Failure(), "");
}

// The file: half a second at 22050 Hz of 440 Hz on the left and 660 Hz on the right at half
// scale (scripts/make_test_audio.cpp).
TEST_F(OggFileTest, AFileOfAnotherRateIsConvertedToTheOutputsRate)
{
    const std::string file = std::string(DRESSUP_TEST_DIR) + "/audio/tone_22050_stereo.ogg";
    DecodedClip clip;
    std::string why;
    ASSERT_TRUE(Platform::DecodeOggFile(file, 44100, clip, why)) << why;
    ASSERT_EQ(clip.channels, 2);
    // Half a second is 11025 frames at 22050 Hz and 22050 at 44100 Hz. The margin of 200 frames is
    // about 4.5 ms.
    EXPECT_NEAR(double(clip.Frames()), 22050, 200);
    // Each side keeps its own tone: count its rising zero crossings over the middle 0.2 s.
    for (int side = 0; side < 2; ++side) {
        int crossings = 0;
        int peak = 0;
        // From 0.25 s to 0.45 s, away from both ends of the tone. Reading frame i + 1 stays inside
        // the clip, since the last index, 19845, is below the 21850 frames the check above allows
        // at least.
        for (size_t i = 11025; i < 11025 + 8820; ++i) {
            int a = clip.samples[2 * i + size_t(side)], b = clip.samples[2 * (i + 1) + size_t(side)];
            // A sine rises through zero once a cycle, so 0.2 s gives 440 * 0.2 = 88 on the left
            // and 660 * 0.2 = 132 on the right. Swapped or blended sides would miss these counts.
            if (a < 0 && b >= 0) ++crossings;
            peak = std::max(peak, std::abs(a));
        }
        EXPECT_NEAR(crossings, side == 0 ? 88 : 132, 2) << "side " << side;
        // Half of full scale is 32768 / 2 = 16384; the margin allows for lossy coding and the
        // conversion of the rate.
        EXPECT_NEAR(peak, 16384, 1500) << "side " << side;
    }
    double seconds = 0;
    std::unique_ptr<SoundStream> stream = Platform::OpenOggStream(file, 44100, seconds, why);
    ASSERT_NE(stream, nullptr) << why;
    EXPECT_NEAR(seconds, 0.5, 0.01);
    // Read counts frames, not samples: 300 stereo frames need 600 values, and n frames read add 2
    // * n to the result.
    std::vector<int16_t> streamed, piece(2 * 300);
    while (size_t n = stream->Read(piece.data(), 300)) streamed.insert(streamed.end(), piece.begin(), piece.begin() + long(2 * n));
    EXPECT_NEAR(double(streamed.size()), double(clip.samples.size()), 400);
}

// Runs the real device on SDL's dummy driver, with log lines captured so that tests can count what
// is reported. `log` is declared before `device` and so is destroyed after it.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before the device is opened, because SDL picks its driver when audio is
        // initialised. The 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Log::SetStandardErrorEnabled(false);
        Open(DRESSUP_CONTENT_DIR);
    }
    void Open(const std::string& contentDir)
    {
        // The old device is destroyed first; assigning the new one directly would construct it
        // while the old one was still open.
        device.reset();
        device = std::make_unique<Platform::SdlAudioDevice>(contentDir);
        ASSERT_EQ(device->Error(), "");
        ASSERT_TRUE(device->IsOpen());
    }
    void TearDown() override
    {
        device.reset();
        Platform::Log::SetStandardErrorEnabled(true);
    }
    TestSupport::LogCapture log;
    std::unique_ptr<Platform::SdlAudioDevice> device;
    // The last value is the length the scene claims in seconds. The device compares it with the
    // file's real length and warns when they differ.
    const AudioClip calm{"music_calm", "audio/music_calm.ogg", 192}; // track 0: a whole piece
    const AudioClip bright{"music_bright", "audio/music_bright.ogg", 12.8};
    const AudioClip click{"sfx_click", "audio/sfx_click.ogg", 0.1};
};

TEST_F(SdlAudioTest, MusicIsStreamedOneTrackAtATime)
{
    device->Play(1, calm, true, 0.5f);
    EXPECT_TRUE(device->IsStreaming(1));
    // Another source's track while the stream is busy is still heard, decoded.
    device->Play(2, bright, true, 1);
    EXPECT_FALSE(device->IsStreaming(2));
    EXPECT_TRUE(device->IsStreaming(1));
    // A short clip on a source of its own is never streamed.
    device->Play(3, click, false, 1);
    EXPECT_FALSE(device->IsStreaming(3));

    device->SetPaused(1, true);
    device->SetPaused(1, false);
    EXPECT_TRUE(device->IsStreaming(1));
    // The same source switching tracks keeps the stream; stopping frees it.
    device->Play(1, bright, true, 1);
    // Source 1 already holds the stream, so its new track takes the old one's place instead of
    // being decoded as source 2's was.
    EXPECT_TRUE(device->IsStreaming(1));
    device->Stop(1);
    EXPECT_FALSE(device->IsStreaming(1));
    device->Play(2, calm, true, 1);
    // The same source was refused the stream earlier; with source 1 stopped it now gets it.
    EXPECT_TRUE(device->IsStreaming(2));
    device->Release(2);
    EXPECT_FALSE(device->IsStreaming(2));
    EXPECT_TRUE(log.Errors().empty());
    // The streamed message is evaluated only when the check fails, so [0] is not reached on an
    // empty list.
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
}

TEST_F(SdlAudioTest, AStreamedTrackThatIsMissingOrOfAnotherLengthIsReported)
{
    // The file is the 192 s track of `calm`, described here as 30 s long.
    const AudioClip wrongLength{"music_calm", "audio/music_calm.ogg", 30};
    device->Play(1, wrongLength, true, 1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("the scene says 30"), std::string::npos) << log.Warnings()[0];

    const AudioClip missing{"music_gone", "audio/no_such_track.ogg", 10};
    device->Play(2, missing, true, 1);
    device->Play(2, missing, true, 1);
    ASSERT_EQ(log.Errors().size(), 1u) << "reported once";
    EXPECT_NE(log.Errors()[0].find("no_such_track.ogg"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(device->IsStreaming(2));
}

TEST_F(SdlAudioTest, ADamagedFileIsReportedOnceAndNothingElseStops)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string chime = TestSupport::ReadFile(std::string(DRESSUP_CONTENT_DIR) + "/audio/sfx_chime.ogg");
    const std::string calmFile = TestSupport::ReadFile(std::string(DRESSUP_CONTENT_DIR) + "/audio/music_calm.ogg");
    ASSERT_GT(chime.size(), 4000u);
    // The first file lacks the "OggS" mark that starts an Ogg page; the second has it but nothing
    // valid behind it, so checking the mark alone would not be enough.
    TestSupport::WriteFile(dir + "/garbage.ogg", std::string(5000, '\x5a'));
    TestSupport::WriteFile(dir + "/garbage_too.ogg", "OggS" + std::string(70000, '\x01'));
    // 60 bytes end before the setup header, without which Vorbis audio cannot be decoded.
    TestSupport::WriteFile(dir + "/headers_cut.ogg", chime.substr(0, 60));
    const std::string dream = TestSupport::ReadFile(std::string(DRESSUP_CONTENT_DIR) + "/audio/music_dream.ogg");
    TestSupport::WriteFile(dir + "/half.ogg", dream.substr(0, dream.size() / 2));
    TestSupport::WriteFile(dir + "/music_cut.ogg", calmFile.substr(0, calmFile.size() / 4));
    TestSupport::WriteFile(dir + "/sfx_chime.ogg", chime);
    Open(dir);
    // Each played as a source's own clip (streamed when long) and as one-shots (decoded whole).
    struct Case {
        AudioClip clip;
        const char* why; // in the error; null: it plays, with a warning of its length
    };
    const std::vector<Case> cases = {
        {{"garbage", "garbage.ogg", 0.5}, "not an Ogg Vorbis file"},
        {{"headers_cut", "headers_cut.ogg", 0.5}, ""},
        {{"half", "half.ogg", 12}, nullptr},
        {{"long_garbage", "garbage_too.ogg", 30}, "not an Ogg Vorbis file"},
        {{"gone", "no_such_file.ogg", 30}, "no_such_file.ogg"},
        {{"music_cut", "music_cut.ogg", 192}, nullptr},
    };
    const AudioClip good{"sfx_chime", "sfx_chime.ogg", 0.6};
    for (const Case& c : cases) {
        // Cleared for each case, so the counts below belong to this clip alone.
        log.Clear();
        for (int i = 0; i < 3; ++i) {
            // Three rounds by two routes make six attempts at the same clip, yet one report is
            // expected. The good chime in between must add no error or warning of its own.
            device->Play(1, c.clip, true, 1);
            device->PlayOneShot(2, c.clip, 1);
            device->PlayOneShot(2, good, 1);
        }
        if (c.why) {
            ASSERT_EQ(log.Errors().size(), 1u) << c.clip.path;
            const std::string error = log.Errors()[0];
            // rfind from position 0 can match only at the start, so this checks that the error
            // begins with this text.
            EXPECT_EQ(error.rfind("clip \"" + c.clip.name + "\": cannot load " + dir + "/" + c.clip.path + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        } else {
            EXPECT_TRUE(log.Errors().empty()) << c.clip.path << ": " << log.Errors()[0];
            ASSERT_EQ(log.Warnings().size(), 1u) << c.clip.path;
            EXPECT_NE(log.Warnings()[0].find(c.clip.path + " lasts "), std::string::npos) << log.Warnings()[0];
        }
        device->Stop(1);
        device->Stop(2);
    }
    // Damaged data in the middle: decoded whole, it is said once with its length.
    TestSupport::WriteFile(dir + "/damaged.ogg", DamagedBright());
    // The damaged file was written after Open, so the device has to find it when it is played, not
    // when it is opened.
    log.Clear();
    const AudioClip damaged{"damaged", "damaged.ogg", 12.8};
    for (int i = 0; i < 3; ++i) device->PlayOneShot(2, damaged, 1);
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0], "clip \"damaged\": " + dir + "/damaged.ogg is damaged: 1 piece of it skipped");
    EXPECT_NE(log.Warnings()[1].find("damaged.ogg lasts "), std::string::npos) << log.Warnings()[1];
    device->Stop(2);

    // The streamed cut track plays to where its data ends, and then ends.
    double seconds = 0;
    std::string why;
    std::unique_ptr<SoundStream> stream = Platform::OpenOggStream(dir + "/music_cut.ogg", 44100, seconds, why);
    ASSERT_NE(stream, nullptr) << why;
    std::vector<int16_t> piece(512);
    size_t frames = 0;
    while (size_t n = stream->Read(piece.data(), piece.size())) frames += n;
    EXPECT_NEAR(double(frames) / 44100, seconds, 0.05);
    // A quarter of a 192 s track is roughly 48 s. The length must come from the data that is
    // there, not from the full piece.
    EXPECT_LT(seconds, 100);
}

// The stream meets the damage on the audio thread, which only counts it; the device says it on
// its next call from the frame thread, once.
TEST_F(SdlAudioTest, DamageTheStreamMeetsIsSaidOnTheFrameThread)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/damaged.ogg", DamagedBright());
    Open(dir);
    const AudioClip damaged{"damaged", "damaged.ogg", 12.8};
    device->Play(1, damaged, true, 1);
    ASSERT_TRUE(device->IsStreaming(1));
    EXPECT_TRUE(log.Warnings().empty()) << "its length is whole: " << log.Warnings()[0];
    // The damage is 0.73 s in, as the dummy output plays in real time.
    for (int waited = 0; waited < 5000 && log.Warnings().empty(); waited += 20) {
        // Waits at most 250 turns of 20 ms, 5 s in all, and leaves as soon as the warning appears.
        // The SetVolume call is what gives the device its chance to report; sleeping alone would
        // let the time run out.
        SDL_Delay(20);
        device->SetVolume(1, 0.5f);
    }
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "clip \"damaged\": " + dir + "/damaged.ogg is damaged: 1 piece of it skipped");
    device->SetVolume(1, 1);
    device->Stop(1);
    // Played a second time to show that a new stream of the same file does not repeat the warning.
    device->Play(1, damaged, true, 1);
    device->Stop(1);
    EXPECT_EQ(log.Warnings().size(), 1u) << "said once";
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
