#include "FuzzChecks.h"
#include "FuzzEntryPoints.h"
#include "FuzzEnvironment.h"
#include "HostCallPlayer.h"
#include "SavedStateChecks.h"

#include <cstdlib>

// A host driving one headless instance: the input is a sequence of parameter changes (as numbers
// and as typed text), blocks with MIDI, changes of sample rate and block size, resets, saves and
// restores and ribbon gates (HostCallPlayer). Set QUORVEL2_FUZZ_TRACE to print the calls an input
// makes, e.g. when replaying a finding.

namespace
{
bool& tracing()
{
    static bool enabled = false;
    return enabled;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tracing() = std::getenv ("QUORVEL2_FUZZ_TRACE") != nullptr;

    FuzzEnvironment::setUp ([]
    {
        Quorvel2AudioProcessor processor;
        processor.setGate (true);
        processor.setGate (false);
        processor.getParameters()[0]->getValueForText ("0.5");
        fuzzcheck::saveAndRestoreKeepsValues (processor, "the warm-up");
        fuzzcheck::rendersFiniteAndBounded (processor, "the warm-up");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    {
        Quorvel2AudioProcessor processor;
        HostCallPlayer (processor, data, size, tracing()).play();
    }

    FuzzEnvironment::drainMessages();
    return 0;
}
