#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <utility>

// A JUCE parameter (float, int or bool) that never holds a value that is not finite.
//
// A host may call setValue with NaN or infinity (an automation lane, a bad script), and JUCE's
// parameters store it as it comes: a float keeps NaN, a switch keeps NaN or infinity. Left alone,
// the parameter tree would copy it into its value, every later state block and preset would
// store "nan", the snapshot would convert it to int, and each reader would make something else of
// it (a NaN "A Button" reads as off in one place, on in another).
//
// JUCE's setValue is private to each parameter class, so it cannot be wrapped; but every one of
// them calls valueChanged right after storing the value, before any listener (the parameter tree,
// the editor's attachments, the host) is told. That is where a value that is not finite is
// replaced by the parameter's default, through the same setValue, so the parameter reports its
// default until the host sets a real value. One template serves all three kinds, so they cannot
// drift apart.
//
// A switch also stores a normalised value outside 0..1 as it comes (-3, 1.9e31), and the preset
// snapshot would take it from there; it holds the nearer end instead. Within 0..1 it keeps what it
// was told, as JUCE's switch does. (JUCE's float and int map every finite value into their range
// themselves.) Telling the host the value now held is HostValueAnnouncer's part.
template <typename Parameter>
class FiniteParameter : public Parameter
{
public:
    using Parameter::Parameter;

protected:
    // float for AudioParameterFloat, int for AudioParameterInt, bool for AudioParameterBool.
    using ValueType = decltype (std::declval<const Parameter&>().get());

    void valueChanged (ValueType newValue) override
    {
        auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);

        const auto held = parameter.getValue();

        if (! std::isfinite (held))
        {
            parameter.setValue (parameter.getDefaultValue());
            return;
        }

        if (held < 0.0f || held > 1.0f)
        {
            parameter.setValue (juce::jlimit (0.0f, 1.0f, held));
            return;
        }

        Parameter::valueChanged (newValue);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteParameter)
};
