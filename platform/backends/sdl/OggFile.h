#pragma once
// Ogg Vorbis files through libvorbisfile, read with SDL_RWops (on a phone a relative path is
// a file of the app's assets), at the output's rate: SDL converts a file of another rate, and
// a file of more than two channels comes down to stereo.

#include <memory>
#include <string>

#include "platform/backends/sdl/AudioMixer.h"

namespace Platform {

// Decodes all of `file`; false, with `why`, when it cannot. `skipped`: pieces of damaged data
// left out of `clip`.
bool DecodeOggFile(const std::string& file, int rate, DecodedClip& clip, std::string& why, int* skipped = nullptr);

// Opens `file` for playing a piece at a time; its length in `seconds` (0 when unknown). Null,
// with `why`, when it cannot.
std::unique_ptr<SoundStream> OpenOggStream(const std::string& file, int rate, double& seconds, std::string& why);

} // namespace Platform
