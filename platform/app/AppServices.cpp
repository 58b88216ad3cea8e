#include "platform/app/AppServices.h"

namespace Platform {

const char* RuntimePlatformName(RuntimePlatform platform)
{
    switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::Desktop: return "desktop";
    }
    return "?";
}

} // namespace Platform
