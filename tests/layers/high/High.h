#pragma once
// A high layer that uses the one below it and a header beside itself: both allowed.
#include "Beside.h"
#include "low/Low.h"
#include <nlohmann/json.hpp>
