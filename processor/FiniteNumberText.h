#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers read from text that came from outside: a host state block, a preset file, a value a
// player typed into the host's parameter field.
//
// juce::String::getDoubleValue accepts "nan" and "inf", and its exponent counter overflows (a
// signed-integer overflow) on a long exponent such as "1e9999999999". These read the number the
// same way (leading blanks skipped, anything after the number ignored, 0 when the text does not
// start with a number) but report a number that is not finite instead of returning it, and never
// hand JUCE an exponent it cannot count.
struct FiniteNumberText
{
    // The number, or nothing when it is not finite.
    static std::optional<double> readDouble (const juce::String& text);

    // As readDouble, for a float: a finite number beyond a float's range gives the largest float
    // of its sign (which a parameter then limits to its range), never an infinity.
    static std::optional<float> readFloat (const juce::String& text);
};
