#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// A float parameter that never reports a value that is not a number.
//
// A host may call setValue with NaN (an automation lane, a bad script); JUCE stores it as it
// comes. Left alone, the parameter tree would copy it into its value, every later state block
// and preset would store "nan", and the editor would show it. This parameter reports its default
// while it holds such a value; the next real value replaces it.
class FiniteAudioParameterFloat : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    float getValue() const override
    {
        const auto current = get();

        if (std::isfinite (current))
            return convertTo0to1 (current);

        return static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue();
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteAudioParameterFloat)
};
