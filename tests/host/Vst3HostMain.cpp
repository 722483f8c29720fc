#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <unistd.h>

// The hosted plug-in reads and writes its presets below HOME: point HOME at a temporary folder
// before any instance exists, so the real user's library is never touched.
int main (int argc, char** argv)
{
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // One per process: ctest runs the host tests in parallel processes, and one of them deleting a
    // shared home at its end would pull the presets root from under another.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quorvel2-vst3-home-" + juce::String (::getpid()), {}, false);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
    return result;
}
