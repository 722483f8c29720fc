#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "TestSupport.h"

// The editor and the processor need JUCE's message manager; the GUI initialiser sets it up
// without opening a display. The whole run gets a temporary HOME so that no test can reach the
// real user's presets; tests that need their own presets root make a nested ScopedTemporaryHome.
int main (int argc, char** argv)
{
    ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
