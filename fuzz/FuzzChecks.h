#pragma once

#include "Quorvel2AudioProcessor.h"

// The properties every fuzz input must keep, whatever it held. A broken one ends the process with
// a message saying which and where, which libFuzzer records as a crash with the input that did it.
namespace fuzzcheck
{
// Ends the process with "after <after>: <what>" on stderr.
[[noreturn]] void fail (const char* after, const juce::String& what);

// Every parameter reads a finite value (normalised and in its own range), and so does every value
// of the preset snapshot, which the next state block and preset file would carry.
void parametersAreFinite (Quorvel2AudioProcessor& processor, const char* after);

// Prepares the processor as a host would and plays a note through a few blocks, its release
// included: every sample must be finite and within -1 to 1.
void rendersFiniteAndBounded (Quorvel2AudioProcessor& processor, const char* after);
} // namespace fuzzcheck
