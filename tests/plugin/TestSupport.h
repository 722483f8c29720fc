#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>

// Points HOME (and with it JUCE's user application-data folder, and so the presets root) at a
// fresh temporary folder for the lifetime of the object, then restores it and deletes the folder.
// Tests construct one before any processor or preset manager, so the real user folder is never
// touched.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("quorvel2-home", {}, false))
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    // The presets root as the product computes it under this HOME.
    juce::File getPresetsRoot() const
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Audio/Presets/Marrowick/Quorvel2");
    }

private:
    juce::String previousHome;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
