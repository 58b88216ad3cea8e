/*
 * Hands the program one desktop target with default tuning, made on first use.
 */
#include "targets/desktop/DesktopTarget.h"

namespace Platform {

const Target& ShippedTarget()
{
    static const DesktopTarget desktop;
    return desktop;
}

} // namespace Platform
