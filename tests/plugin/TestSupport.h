#pragma once

// The plug-in tests' shared support: ScopedTemporaryHome (shared with the host test).
#include "ScopedTemporaryHome.h"

namespace juce
{
// JUCE's own per-platform message dispatch (juce_events); the tests run no message loop of their
// own, so they pump the queue with it to let timers, async notifications and dialogs' callbacks run.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
