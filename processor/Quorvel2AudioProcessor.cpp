#include "Quorvel2AudioProcessor.h"

Quorvel2AudioProcessor::Quorvel2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Quorvel2AudioProcessor();
}
