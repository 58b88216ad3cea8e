/*
 * Turns the system time into the device's local calendar date and time.
 */
#include "platform/app/LocalClock.h"

#include <ctime>

namespace Platform {

LocalDateTime LocalClock::Now() const
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

const LocalClock& LocalClock::System()
{
    static const LocalClock clock;
    return clock;
}

} // namespace Platform
