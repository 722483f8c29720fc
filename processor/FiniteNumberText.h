#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers read from text that came from outside: a host state block, a preset file, a value a
// player typed into the host's parameter field.
//
// juce::String::getDoubleValue accepts "nan" and "inf", its exponent counter overflows (a
// signed-integer overflow) on a long exponent such as "1e9999999999", and it calls "0e400"
// infinite. Both readings below scan the number themselves and agree on every number; JUCE's
// reading is used only for the value of a number within a double's reach, so a value we wrote
// reads back exactly as before. In both:
//  - a number whose digits are all zero is zero, whatever its exponent ("0e400", "0e9999999");
//  - one too small for a double is zero ("1e-400"), one too large for it is not finite ("1e400");
//  - "nan", "inf" and "infinity", in any letter case and with any sign, are no finite number.
struct FiniteNumberText
{
    // A value we stored (a parameter value or a snapshot value in a state block or preset file):
    // the text must be wholly one decimal number, optionally signed, with digits before or after
    // an optional point and an optional exponent of at least one digit ("-1.5", ".5", "2.",
    // "1e-05"), surrounded by nothing but white space. Anything else is no number: "", "1e",
    // "0.5;x", "1nan", "0x10", "1,5". Our own files never hold such text; a value cut short or
    // followed by junk is taken as damaged rather than guessed at.
    static std::optional<double> readStoredDouble (const juce::String& text);

    // As readStoredDouble, for a float: a finite number beyond a float's range gives the largest
    // float of its sign (which a parameter then limits to its range), never an infinity.
    static std::optional<float> readStoredFloat (const juce::String& text);

    // Text a player typed, which may carry a unit: the number the text starts with (leading white
    // space skipped, anything after the number ignored, "-6 dB" is -6), or 0 when it does not
    // start with one. Nothing when that number is not finite.
    static std::optional<double> readDouble (const juce::String& text);

    // As readDouble, limited to a float's range as readStoredFloat is.
    static std::optional<float> readFloat (const juce::String& text);
};
