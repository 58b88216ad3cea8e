/*
 * Hands the program one browser target, made on first use.
 */
#include "targets/web/WebTarget.h"

namespace Platform {

const Target& ShippedTarget()
{
    static const WebTarget page;
    return page;
}

} // namespace Platform
