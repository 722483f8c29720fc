#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <unistd.h>

// Points HOME (and with it JUCE's user application-data folder, and so the presets root) at a
// fresh temporary folder for the lifetime of the object, then restores it and deletes the folder.
// Tests construct one before any processor or preset manager, so the real user folder is never
// touched.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (makeUniqueFolder())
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
    // Unique across processes too: ctest may run several test binaries at once, and two of them
    // sharing (then deleting) one home would pull the presets root from under each other.
    static juce::File makeUniqueFolder()
    {
        const auto tmp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        for (;;)
        {
            auto candidate = tmp.getChildFile ("quorvel2-home-" + juce::String (::getpid()) + "-"
                                               + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
            if (! candidate.exists())
                return candidate;
        }
    }

    juce::String previousHome;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
