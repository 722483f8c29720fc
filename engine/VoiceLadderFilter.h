#pragma once

#include <juce_dsp/juce_dsp.h>

// JUCE's ladder filter, run one sample at a time: makes its per-sample smoother step and
// single-channel process reachable, and adds no state of its own.
class VoiceLadderFilter : public juce::dsp::LadderFilter<float>
{
public:
    using juce::dsp::LadderFilter<float>::updateSmoothers;
    using juce::dsp::LadderFilter<float>::processSample;
};
