#include "FuzzChecks.h"
#include "FuzzEntryPoints.h"
#include "FuzzEnvironment.h"
#include "SavedStateChecks.h"

#include <limits>

// The host state block as a host hands it back: restore the fuzzer's bytes, save and look at what
// was written, restore that (a host reopening the project) and save again, then play a note.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp ([]
    {
        Quorvel2AudioProcessor processor;
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        fuzzcheck::rendersFiniteAndBounded (processor, "the warm-up");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Hosts pass the block's size as an int.
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return -1;

    {
        Quorvel2AudioProcessor processor;

        processor.setStateInformation (data, (int) size);
        fuzzcheck::parametersAreFinite (processor, "restoring the input");

        fuzzcheck::saveAndRestoreKeepsValues (processor, "saving the restored input and restoring that");
        fuzzcheck::rendersFiniteAndBounded (processor, "restoring the block saved from it");
    }

    FuzzEnvironment::drainMessages();
    return 0;
}
