/*
 * Checks only that a newly built processor reports its name, Quorvel2.
 */
#include <gtest/gtest.h>
#include "Quorvel2AudioProcessor.h"

TEST (ProcessorSmoke, ReportsItsName)
{
    Quorvel2AudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Quorvel2"));
}
