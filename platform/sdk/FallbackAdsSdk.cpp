/*
 * Maps each enum value of the fallback advertising SDK to a fixed upper-case string. The functions
 * keep no state and return string literals, so callers may hold the pointers for the whole run and
 * must not free them. The overloads for errors are picked by the enum type of the argument, and a
 * value outside the enum still yields a string, not null.
 */
#include "platform/sdk/FallbackAdsSdk.h"

namespace Platform {

const char* FallbackErrorName(FallbackInitializationError error)
{
    // With no default label, compilers that check switches over enums can warn when a new
    // enumerator has no case here.
    switch (error) {
    case FallbackInitializationError::Unknown: return "UNKNOWN";
    case FallbackInitializationError::InternalError: return "INTERNAL_ERROR";
    case FallbackInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case FallbackInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

// INTERNAL_ERROR and INVALID_ARGUMENT come from all three error overloads, so the text alone does
// not tell which stage failed.
const char* FallbackErrorName(FallbackLoadError error)
{
    switch (error) {
    case FallbackLoadError::Unknown: return "UNKNOWN";
    case FallbackLoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case FallbackLoadError::InternalError: return "INTERNAL_ERROR";
    case FallbackLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case FallbackLoadError::NoFill: return "NO_FILL";
    case FallbackLoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* FallbackErrorName(FallbackShowError error)
{
    switch (error) {
    case FallbackShowError::Unknown: return "UNKNOWN";
    case FallbackShowError::NotInitialized: return "NOT_INITIALIZED";
    case FallbackShowError::NotReady: return "NOT_READY";
    case FallbackShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case FallbackShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case FallbackShowError::NoConnection: return "NO_CONNECTION";
    case FallbackShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case FallbackShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* FallbackCompletionName(FallbackShowCompletionState state)
{
    // Unknown is declared last in this enum, so a zero value reads SKIPPED, while a zero error
    // reads UNKNOWN.
    switch (state) {
    case FallbackShowCompletionState::Skipped: return "SKIPPED";
    case FallbackShowCompletionState::Completed: return "COMPLETED";
    case FallbackShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

const char* FallbackBannerPositionName(FallbackBannerPosition position)
{
    switch (position) {
    case FallbackBannerPosition::TopLeft: return "TOP_LEFT";
    case FallbackBannerPosition::TopCenter: return "TOP_CENTER";
    case FallbackBannerPosition::TopRight: return "TOP_RIGHT";
    case FallbackBannerPosition::BottomLeft: return "BOTTOM_LEFT";
    case FallbackBannerPosition::BottomCenter: return "BOTTOM_CENTER";
    case FallbackBannerPosition::BottomRight: return "BOTTOM_RIGHT";
    case FallbackBannerPosition::Center: return "CENTER";
    }
    // Positions have no Unknown, so a value past Center (6), such as 7, gets the name of a real
    // position.
    return "BOTTOM_CENTER";
}

} // namespace Platform
