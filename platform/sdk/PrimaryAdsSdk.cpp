/*
 * Gives an adapter state its text, NotReady for anything but Ready.
 */
#include "platform/sdk/PrimaryAdsSdk.h"

namespace Platform {

const char* AdapterStateName(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

} // namespace Platform
