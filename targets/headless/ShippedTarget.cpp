#include "targets/headless/HeadlessTarget.h"

namespace Platform {

namespace {
// A build without a window: only headless runs.
class HeadlessOnly : public HeadlessTarget {
public:
    std::string Refusal(const TargetSettings& settings) const override
    {
        if (settings.headless) return "";
        return "this build has no window (configured with -DDRESSUP_SDL=OFF); run with --headless";
    }
};
} // namespace

const Target& ShippedTarget()
{
    static const HeadlessOnly headless;
    return headless;
}

} // namespace Platform
