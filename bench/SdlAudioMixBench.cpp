// One mixing buffer (512 frames, 11.6 ms of sound) as SDL's audio thread makes it: the music
// decoded from its file a piece at a time and summed with the one-shots playing over it. What
// a buffer costs against its own length is the share of a core the sound takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/backends/sdl/AudioMixer.h"
#include "platform/backends/sdl/OggFile.h"

namespace {

using Platform::AudioMixer;
using Platform::DecodedClip;

constexpr size_t BufferFrames = 512;

std::string Content(const std::string& path) { return std::string(DRESSUP_CONTENT_DIR) + "/" + path; }

// state.range(0): one-shots of the chime playing, looped so that they last.
void BM_MixBuffer(benchmark::State& state)
{
    DecodedClip chime;
    std::string why;
    if (!Platform::DecodeOggFile(Content("audio/sfx_chime.ogg"), 44100, chime, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    AudioMixer mixer;
    double seconds = 0;
    mixer.PlayStream(1, Platform::OpenOggStream(Content("audio/music_calm.ogg"), 44100, seconds, why), true, 1);
    for (int64_t i = 0; i < state.range(0); ++i) mixer.Play(2, chime, true, 0.5f, false);
    std::vector<int16_t> buffer(BufferFrames * 2);
    for (auto _ : state) {
        mixer.Mix(buffer.data(), BufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Seconds of processor per second of sound.
    state.counters["core_share"] = benchmark::Counter(double(state.iterations()) * BufferFrames / 44100,
                                                      benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(4)->Arg(127)->Unit(benchmark::kMicrosecond);

} // namespace
