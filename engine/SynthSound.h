#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The synthesiser's one sound: every note, every channel (channel 0 included, which the
// ribbon gate plays on).
class SynthSound : public juce::SynthesiserSound
{
public:
    ~SynthSound() override = default;

    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
