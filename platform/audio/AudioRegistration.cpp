/*
 * Makes audio known to a component registry: the two component descriptions, and a loader that
 * turns the "clips" section into AudioClip objects. The loader checks each value as its key is
 * read, then checks the clip as a whole; an empty string means accepted, other text is the error.
 */
#include "platform/audio/AudioRegistration.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/AssetSections.h"

namespace Platform {
namespace {

bool LoadClips(const Json& list, AssetLoadContext& context)
{
    return AssetFile::LoadList<AudioClip>(
        list, "clips", context,
        [](AudioClip& clip, const std::string& key, const Json& value) -> std::string {
            if (key == "path") return AssetFile::ReadPath(clip.path, value);
            if (key != "length") return "unknown key (expected path, length)";
            // Headless runs keep time with it, so it cannot be left to decoding.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
                return "expected seconds above 0, got " + DescribeJson(value);
            clip.length = value.get<double>();
            return "";
        },
        [](const AudioClip& clip) -> std::string {
            // Both fields are required: a key that was left out leaves its default, an empty path
            // or a length of 0.
            if (clip.path.empty()) return "expected a \"path\"";
            if (clip.length <= 0) return "expected a \"length\" in seconds";
            return "";
        });
}

} // namespace

void RegisterAudio(ComponentRegistry& registry)
{
    registry.Add(AudioSource::Description());
    registry.Add(AudioListener::Description());
    registry.AddAssetSection("clips", LoadClips);
}

} // namespace Platform
