#pragma once
// A low layer that reaches up: the include check must refuse it.
#include <vector>

#include "high/High.h"
