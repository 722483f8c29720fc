#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "ScopedTemporaryHome.h"

// The hosted plug-in reads and writes its presets below HOME: point HOME at a temporary folder
// before any instance exists, so the real user's library is never touched.
int main (int argc, char** argv)
{
    ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
