#include "FuzzChecks.h"
#include "FuzzEntryPoints.h"
#include "FuzzEnvironment.h"
#include "SavedStateChecks.h"

#include <cstdio>
#include <cstdlib>

// A preset file as a user would receive it: the fuzzer's bytes are the first preset of a fresh
// library (so the processor's constructor loads it), next to a valid preset the plug-in wrote. The
// processor loads it, saves the project and reopens it, steps away and back, saves its state over
// the input and looks at the file written, loads that (by index) and plays.

namespace
{
const juce::String fuzzedName { "A Fuzzed" };
const juce::String validName { "B Valid" };
const juce::String folderName { "Factory" };

juce::MemoryBlock& validPreset()
{
    static juce::MemoryBlock bytes;
    return bytes;
}

void startLibrary()
{
    auto root = PresetManager::getPresetsRoot();
    root.deleteRecursively();
    PresetManager::getPresetFolder (folderName).createDirectory();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The warm-up writes the valid neighbour, as the plug-in writes it.
    FuzzEnvironment::setUp ([]
    {
        startLibrary();
        Quorvel2AudioProcessor processor;
        processor.presetManager.savePreset (validName, folderName);
        fuzzcheck::rendersFiniteAndBounded (processor, "the warm-up");
        PresetManager::getPresetFolder (folderName).getChildFile (validName + presetExtension).loadFileAsData (validPreset());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    startLibrary();
    const auto folder = PresetManager::getPresetFolder (folderName);

    if (! folder.getChildFile (fuzzedName + presetExtension).replaceWithData (data, size)
        || ! folder.getChildFile (validName + presetExtension).replaceWithData (validPreset().getData(), validPreset().getSize()))
    {
        std::fputs ("==quorvel2-fuzz== could not write the preset files into the temporary HOME\n", stderr);
        std::abort();
    }

    {
        Quorvel2AudioProcessor processor; // scans, then loads the first preset: the input
        fuzzcheck::parametersAreFinite (processor, "construction");
        fuzzcheck::saveAndRestoreKeepsValues (processor, "saving the state of the loaded input and restoring that");

        auto& presets = processor.presetManager;
        // When the input loaded, it is current and these step to the neighbour and back to it;
        // when it was refused, nothing is current and they try it once more, then the neighbour.
        presets.loadNext();
        fuzzcheck::parametersAreFinite (processor, "stepping to the next preset");
        presets.loadPrevious();
        fuzzcheck::parametersAreFinite (processor, "stepping to the previous preset");

        const auto beforeSaving = fuzzcheck::heldValues (processor);

        if (! presets.savePreset (fuzzedName, folderName))
            fuzzcheck::fail ("saving over the input", "the save failed");

        fuzzcheck::parametersAreFinite (processor, "saving over the input");
        fuzzcheck::savedPresetIsSound (processor, folder.getChildFile (fuzzedName + presetExtension), "saving over the input");

        if (! presets.loadPreset (0))
            fuzzcheck::fail ("loading what was saved over the input", "the load failed");

        fuzzcheck::parametersAreFinite (processor, "loading what was saved over the input");
        fuzzcheck::parametersAreAsBefore (processor, beforeSaving, "when saved over the input",
                                          "loading what was saved over the input");

        fuzzcheck::rendersFiniteAndBounded (processor, "loading what was saved over the input");
    }

    FuzzEnvironment::drainMessages();
    return 0;
}
