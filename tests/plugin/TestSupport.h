#pragma once

// The plug-in tests' shared support: ScopedTemporaryHome (shared with the host test).
#include "ScopedTemporaryHome.h"
