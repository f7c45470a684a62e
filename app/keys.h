// The key mask now lives with the controller that reads it.
#pragma once

#include "core/keys.h"
