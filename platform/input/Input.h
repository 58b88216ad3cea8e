#pragma once
// The input state of a frame lives with the frame loop in the runtime, which fills it first
// thing each frame; this is where the kinds above find it.
#include "platform/runtime/Input.h"
